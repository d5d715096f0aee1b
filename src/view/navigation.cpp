#include "view/navigation.h"

#include <algorithm>
#include <optional>

#include "formats/block_file.h"
#include "formats/long_fields.h"
#include "formats/packet_info.h"
#include "formats/qwk_header.h"
#include "formats/message_extras.h"
#include "formats/text.h"
#include "platform/dos_pattern.h"
#include "platform/edit_box.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"
#include "view/sync_selectors.h"
#include "view/body_split.h"

namespace lp {

namespace {

int32_t ModeCount(const AppState& s) {
    switch (s.viewMode) {
        case ViewMode::kOther: return s.totalCount;
        case ViewMode::kPersonal: return s.personalCount;
        default: return s.allCount;
    }
}

void Inform(Ui& ui, const char* text) { ui.MessageBox(text, kCaption, kBoxInformation); }

// The message file changed since it was loaded: what the index says is no
// longer there, and nothing is read beyond what is.
void ReportChangedFile(Ui& ui) {
    ui.MessageBox("\r\nThis message cannot be read: the message file has changed since it was loaded.\r\n"
                  "Open the packet or the folder again.",
                  kCaption, kBoxExclamation);
}

void FocusAfterMoving(Reading& r) {
    if (r.state.settings.colorTextView == 1)
        r.view.FocusMessageSelector();
    else
        r.view.FocusMessageEdit();
}

// The header panel's texts and the body's charset, from the message's
// HEADERS.DAT section (when it fits the header) and its top lines, as the
// packet inspector resolves them; and what the message carries beside its
// text, for the details, the date's zone and the reply.
void ReadExtras(AppState& s, const QwkHeader& raw, int64_t headerOffset) {
    s.extras = ReadMessageExtras(s.headersDat, s.AnnouncesUtf8(), raw, headerOffset, s.bodyBuffer);
    s.charset = s.extras.charset;
    s.shownHeader = s.extras.shown;
    s.kludgeBytes = std::min(s.extras.top.bodyBytes, s.bodyBuffer.size());
    s.shownToCopy = s.header().to;
    s.shownFromCopy = s.header().from;
    s.shownSubjCopy = s.header().subj;

    s.answeredNumber.clear();
    s.shownRefCopy = s.header().ref;
    s.shownTimeCopy = s.header().time;
    if (const int index = ThreadPlaceOf(s, headerOffset); index >= 0) {
        if (const int parent = s.threads.Parent(index); parent >= 0 && s.threads.NumberOf(parent) != 0)
            s.answeredNumber = DecimalText(s.threads.NumberOf(parent));
    }
}

}  // namespace

void ShowNoMessage(Reading& r) {
    AppState& s = r.state;
    {
        SystemInsertion clearing(s);
        r.edit.Clear();
    }
    s.messageOnShow = false;
    s.header() = HeaderFields{};
    s.conferenceName.clear();
    s.numBlocks = 0;
    s.bodyBuffer.clear();
    s.shownHeader = {};
    s.shownToCopy.clear();
    s.shownFromCopy.clear();
    s.shownSubjCopy.clear();
    s.charset = Charset::kCp437;
    s.kludgeBytes = 0;
    s.extras = {};
    s.answeredNumber.clear();
    s.shownRefCopy.clear();
    s.shownTimeCopy.clear();
    s.hasAtXCodes = s.hasAnsiCodes = s.hasCtrlACodes = s.hasPipeCodes = false;
    r.view.ResetScroll();
    r.view.PaintHeader();
    r.view.RenderBody();
}

void ShowMessage(Reading& r) {
    AppState& s = r.state;
    r.edit.SetVisible(false);
    {
        SystemInsertion clearing(s);
        r.edit.Clear();
    }

    std::string directory = SourceDirectory(s);
    auto name = FindFileNoCase(directory, s.settings.sourceFileName);
    BlockFile file;
    if (!name || !file.Open(JoinPath(directory, *name))) return ShowNoMessage(r);
    ParsedInt offset = ParseInt(OffsetsOfViewMode(s).At(s.settings.currentPosition - 1));
    if (!offset.ok() || offset.value < 0) {
        r.ui.MessageBox("\r\nError showing message using seek.", kCaption, kBoxStop);
        return ShowNoMessage(r);
    }
    QwkHeader raw;
    int32_t numBlocks = 0;
    std::string body;
    if (!file.Seek(offset.value) || !ReadHeader(file, raw) ||
        !IsPlausible(numBlocks = ParseNumBlocks(raw), file.size() - file.position()) ||
        !file.ReadText(body, BodyBytes(numBlocks))) {
        ReportChangedFile(r.ui);
        return ShowNoMessage(r);
    }
    file.Close();

    s.messageOnShow = true;
    FullCopy(raw, s.header());
    s.numBlocks = numBlocks;
    s.currentConference = ConferenceOf(raw);
    s.conferenceName = ConferenceNameOf(s.currentConference, s.ConferenceNumbers, s.ConferenceNames);
    s.bodyBuffer = std::move(body);
    ReadExtras(s, raw, offset.value);

    // The kludge lines the header panel shows are not body lines.
    const bool utf8 = s.charset == Charset::kUtf8;
    SplitBodyResult split = SplitBody(std::string_view(s.bodyBuffer).substr(s.kludgeBytes), utf8);
    // From here on the box holds the text; the body would only double it.
    std::string().swap(s.bodyBuffer);
    s.hasAtXCodes = split.hasAtXCodes;
    s.hasAnsiCodes = split.hasAnsiCodes;
    s.hasCtrlACodes = split.hasCtrlACodes;
    s.hasPipeCodes = split.hasPipeCodes;
    if (split.skipSoundOnce) s.skipSoundOnce = true;
    {
        SystemInsertion showing(s);
        if (utf8)
            r.edit.AppendUtf8(split.text);
        else
            r.edit.Append(split.text);
        r.edit.SetModified(false);
    }

    r.view.ResetScroll();
    r.view.PaintHeader();
    r.view.RenderBody();
    SyncSelectors(s);
    r.view.SelectorsChanged();
    PlayArrivalSound(s, r.sound);
    if (!s.settings.autoGrabOff) r.view.GrabTagline();
}

void PlayArrivalSound(AppState& s, Sound& sound) {
    if (s.skipSoundOnce) {
        s.skipSoundOnce = false;
        return;
    }
    const std::string& user = s.packetInfo().userName;
    bool later = s.settings.currentPosition != 1;
    bool other = s.viewMode == ViewMode::kOther;
    auto within = [&](const std::string& field) { return user.find(TrimTrailingBlanks(field)) != std::string::npos; };
    if (within(s.header().to) && later && other) return sound.Play(sound::kMessageToYou);
    if (within(s.header().from) && later && other) return sound.Play(sound::kMessageFromYou);
    if (s.currentConference != s.lastSoundConference && later) {
        s.lastSoundConference = s.currentConference;
        sound.Play(sound::kNewConference);
    }
}

void SetViewMode(Reading& r, ViewMode mode) {
    AppState& s = r.state;
    struct Refusal { int32_t count; const char* text; };
    Refusal refusal = mode == ViewMode::kPersonal ? Refusal{s.personalCount, "\r\n\r\nNo personal mail!"}
                      : mode == ViewMode::kAll    ? Refusal{s.allCount, "\r\n\r\nNo mail to all!"}
                                        : Refusal{s.totalCount, "\r\n\r\nNo messages to show!"};
    if (refusal.count <= 0) return Inform(r.ui, refusal.text);
    s.viewMode = mode;
    s.settings.currentPosition = 1;
    ShowMessage(r);
    r.view.CheckViewModeMenu();
}

void ShowBodyAs(Reading& r, BodyView view) {
    r.state.settings.colorTextView = view == BodyView::kColorText ? 1 : 0;
    r.view.CheckViewModeMenu();
    r.view.RenderBody();
}

void FirstMessage(Reading& r) {
    if (r.state.totalCount <= 0) return Inform(r.ui, "\r\nNo messages to show!");
    r.state.settings.currentPosition = 1;
    ShowMessage(r);
}

void LastMessage(Reading& r) {
    if (r.state.totalCount <= 0) return Inform(r.ui, "\r\nNo messages to show!");
    r.state.settings.currentPosition = ModeCount(r.state);
    ShowMessage(r);
}

void NextMessage(Reading& r) {
    AppState& s = r.state;
    if (s.viewMode == ViewMode::kOther) {
        if (s.settings.currentPosition < s.totalCount) {
            ++s.settings.currentPosition;
            ShowMessage(r);
        } else {
            r.sound.Play(sound::kUserError);
        }
        return FocusAfterMoving(r);
    }
    if (s.settings.currentPosition < ModeCount(s)) {
        ++s.settings.currentPosition;
    } else {
        const char* text =
            s.viewMode == ViewMode::kPersonal ? "\r\n\r\nEnd of personal messages." : "\r\n\r\nEnd of mail to all.";
        s.viewMode = ViewMode::kOther;
        s.settings.currentPosition = 1;
        r.sound.Play(sound::kUserError);
        Inform(r.ui, text);
    }
    ShowMessage(r);
    FocusAfterMoving(r);
}

void PreviousMessage(Reading& r) {
    if (r.state.settings.currentPosition < 2) {
        r.sound.Play(sound::kUserError);
    } else {
        --r.state.settings.currentPosition;
        ShowMessage(r);
    }
    FocusAfterMoving(r);
}

void GoToConference(Reading& r) {
    AppState& s = r.state;
    int selected = s.ConferenceSelector.GetSelIndex();
    if (selected < 0 || selected >= s.ConferenceStarts.Count()) return;
    std::optional<int> index = MessageIndexOfOffset(s, s.ConferenceStarts.At(selected));
    if (!index) return;
    s.viewMode = ViewMode::kOther;
    s.settings.currentPosition = *index + 1;
    ShowMessage(r);
}

void GoToMessage(Reading& r) {
    const int selected = r.state.MessageSelector.GetSelIndex();
    if (selected < 0) return;
    ShowMessageAt(r, ViewMode::kOther, selected + 1);
}

void ShowMessageAt(Reading& r, ViewMode mode, int32_t position) {
    r.state.viewMode = mode;
    r.state.settings.currentPosition = position;
    ShowMessage(r);
}

void OpenMessageList(Reading& r) { r.view.OpenList(534); }
void OpenConferenceList(Reading& r) { r.view.OpenList(532); }
void OpenDatabaseList(Reading& r) { r.view.OpenList(539); }

void ToggleSlideShow(Reading& r) {
    AppState& s = r.state;
    if (s.slideShowOn) {
        s.slideShowOn = false;
        return r.view.CheckSlideShowMenu();
    }
    std::optional<std::string> text =
        r.ui.InputLine(kCaption, "Enter seconds between slides:", DecimalText(s.slideSeconds), 255);
    if (!text || text->empty()) return;
    s.slideSeconds = ParseInt(*text).value;
    if (s.slideSeconds > 0) {
        s.slideShowOn = true;
        r.view.CheckSlideShowMenu();
    }
}

void SlideShowTick(Reading& r, int tickCount) {
    AppState& s = r.state;
    if (!s.slideShowOn || s.totalCount <= 0 || s.slideSeconds <= 0 || tickCount % s.slideSeconds != 0) return;
    if (++s.settings.currentPosition > s.totalCount) s.settings.currentPosition = 1;
    s.viewMode = ViewMode::kOther;
    ShowMessage(r);
}

}  // namespace lp
