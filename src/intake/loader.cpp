#include "intake/loader.h"

#include "formats/block_file.h"
#include "formats/packet_info.h"
#include "formats/qwk_header.h"
#include "formats/text.h"
#include "intake/twit_filter.h"
#include "intake/unique_names.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "resources/sound_events.h"
#include "state/app_state.h"

namespace lp {

namespace {


int32_t CountOf(const AppState& state, ViewMode viewMode) {
    switch (viewMode) {
        case ViewMode::kPersonal: return state.personalCount;
        case ViewMode::kAll: return state.allCount;
        default: return state.totalCount;
    }
}

// One set of boxes for a stretch of implausible headers. The scan goes on
// with the next block: a block count that is too large or runs past the end
// is damage like any other, and jumping by it would lose every message
// behind the damaged header.
void ReportSizeError(Ui& ui, Sound& sound, int64_t size, int32_t numBlocks, int64_t position) {
    sound.Play(sound::kAppError);
    ui.MessageBox("Message size error in header.\r\nSkipping this errant message!", kCaption, kBoxStop);
    if (numBlocks == 0) ui.MessageBox("NumBlocks was 0", "", kBoxOk);
    if (numBlocks > kMaxBlocks)
        ui.MessageBox("NumBlocks was > " + DecimalText(kMaxBlocks) + ".\r\nNumBlocks was " +
                          DecimalText(numBlocks),
                      "", kBoxOk);
    if (size - position < BodyBytes(numBlocks)) ui.MessageBox("Seek past EOF", "", kBoxOk);
}

}  // namespace

std::string_view SenderOfLine(std::string_view from) {
    size_t first = from.find(' ');
    size_t second = first == std::string_view::npos ? first : from.find(' ', first + 1);
    return from.substr(0, second);
}

std::string MessageLine(const HeaderFields& header) {
    std::string line(SenderOfLine(header.from));
    line.reserve(line.size() + kLineTail);
    line += " > ";
    line += header.to;
    line += " : ";
    line += header.subj;
    return line;
}

std::string_view ToFieldOfLine(std::string_view line) {
    if (line.size() < kLineTail) return {};
    return line.substr(line.size() - kLineTail + 3, kLineFieldWidth);
}

std::string_view SubjectFieldOfLine(std::string_view line) {
    if (line.size() < kLineTail) return {};
    return line.substr(line.size() - kLineFieldWidth);
}


void ResetIndexes(AppState& state) {
    state.ConferenceSelector.Clear();
    state.MessageSelector.Clear();
    state.ConferenceStarts.Clear();
    state.MessageOffsets.Clear();
    state.PersonalOffsets.Clear();
    state.scanned = {};
    state.hiddenCount = 0;
    state.settings.currentPosition = 1;
    state.totalCount = state.personalCount = state.allCount = 0;
    state.viewMode = ViewMode::kOther;
    state.messageOnShow = false;
}

void CloseConferenceRun(AppState& state, ConferenceRun& run, int64_t position) {
    // A conference seen in several runs is listed once, counted and located
    // by its first run.
    if (!run.listed[static_cast<uint16_t>(run.conference)]) {
        run.listed[static_cast<uint16_t>(run.conference)] = true;
        std::string text = ConferenceEntryOf(run.conference, state.ConferenceNumbers, state.ConferenceNames) +
                           " : " + DecimalText(run.count);
        int at = state.ConferenceSelector.Add(text);
        state.ConferenceStarts.Insert(DecimalText(run.start - kBlockSize), at);
    }
    run.count = 1;
    run.start = position;
}

namespace {

// The message's place in the run of its conference and in MessageOffsets.
void IndexPlace(AppState& state, ConferenceRun& run, int conference, int64_t position) {
    // The first run starts at its first message, which damaged blocks
    // before it may have pushed past the first header place.
    if (run.conference == -1) run.start = position;
    if (conference == run.conference || run.conference == -1)
        ++run.count;
    else
        CloseConferenceRun(state, run, position);
    run.conference = conference;
    state.MessageOffsets.Insert(DecimalText(position - kBlockSize), -1);
}

}  // namespace

void IndexLine(AppState& state, ConferenceRun& run, int conference, std::string_view line, int64_t position) {
    IndexPlace(state, run, conference, position);
    state.MessageSelector.Insert(line, -1);
}

void IndexMessage(AppState& state, ConferenceRun& run, const HeaderFields& header, int64_t position) {
    IndexPlace(state, run, state.currentConference, position);
    state.MessageSelector.Append(SenderOfLine(header.from), header.to, header.subj);
    if (!run.names || !run.subjects) return;
    run.names->Add(TrailingBlanksTrimmed(header.to));
    run.names->Add(TrailingBlanksTrimmed(header.from));
    run.subjects->Add(TrailingBlanksTrimmed(header.subj));
}

void ScanMessageFile(AppState& state, Ui& ui, Sound& sound, LoadProgress& progress) {
    std::string directory = SourceDirectory(state);
    auto name = FindFileNoCase(directory, state.settings.sourceFileName);
    BlockFile file;
    if (name && file.Open(JoinPath(directory, *name)) && file.size() > kBlockSize) {
        const int64_t size = file.size();
        state.totalCount = 0;
        ConferenceRun run;
        std::optional<UniqueNames> names, subjects;
        if (state.buildNameLists) {
            run.names = &names.emplace(state.NameList);
            run.subjects = &subjects.emplace(state.SubjectList);
        }
        bool errorShown = false;
        int64_t dataAt = 0;  // no byte before this is known to be trailing padding
        QwkHeader raw;
        HeaderFields& header = state.header();
        file.Skip(kBlockSize);  // the banner block
        // A short last message still counts: the scan goes on while a whole
        // header block remains.
        while (size - file.position() >= kBlockSize) {
            if (!ReadHeader(file, raw)) break;
            int64_t position = file.position();
            QuickCopy(raw, header);
            int32_t numBlocks = ParseNumBlocks(raw);
            if (IsPlausible(numBlocks, size - position)) {
                if (!file.Skip(BodyBytes(numBlocks))) break;  // the file shrank under us
                errorShown = false;
                state.currentConference = ConferenceOf(raw);
                IndexMessage(state, run, header, position);
                ++state.totalCount;
            } else if (IsPadding(std::string_view(reinterpret_cast<const char*>(&raw), kBlockSize)) &&
                       position >= dataAt && (dataAt = FirstDataAt(file, position)) >= size) {
                break;
            } else if (!errorShown) {
                errorShown = true;
                ReportSizeError(ui, sound, size, numBlocks, position);
            }
            if (state.totalCount % 10 == 0) progress.Show(state.totalCount, std::min(file.position(), size), size);
        }
        if (run.conference != -1) CloseConferenceRun(state, run, file.position());
        if (names) names->Flush();
        if (subjects) subjects->Flush();
        progress.Show(state.totalCount, std::min(file.position(), size), size);
    }
    state.packetInfo().messages = DecimalText(state.totalCount);
    // A load of nothing (an empty WORK, a database not made yet) leaves the
    // lists to the first load that finds mail.
    if (state.totalCount > 0) state.buildNameLists = false;
    progress.Show(state.totalCount, file.size(), file.size());
    ApplyTwitFilter(state);
}

void BuildPersonalLists(AppState& state) {
    std::string_view userName = state.packetInfo().userName;
    state.PersonalOffsets.Clear();
    state.AllOffsets.Clear();
    state.personalCount = state.allCount = 0;
    for (int i = 0; i < state.MessageSelector.Count(); ++i) {
        std::string_view to = state.MessageSelector.ToField(i);
        if (IsPersonal(to, userName)) {
            state.PersonalOffsets.Insert(state.MessageOffsets.At(i), -1);
            ++state.personalCount;
        }
        if (IsToAll(to)) {
            state.AllOffsets.Insert(state.MessageOffsets.At(i), -1);
            ++state.allCount;
        }
    }
}

void LoadMessages(AppState& state, Ui& ui, Sound& sound, LoadProgress& progress) {
    progress.Open();
    ResetIndexes(state);
    ScanMessageFile(state, ui, sound, progress);
    progress.Close();
    BuildPersonalLists(state);
    ViewMode mode = state.personalCount > 0 ? ViewMode::kPersonal
                    : state.allCount > 0    ? ViewMode::kAll
                                            : ViewMode::kOther;
    if (state.settings.messageSource == MessageSource::kDatabase) mode = ViewMode::kOther;
    state.viewMode = mode;
    if (state.settings.currentPosition > CountOf(state, mode)) state.settings.currentPosition = 1;
}

}  // namespace lp
