#include "view/twit_setup.h"

#include <algorithm>

#include "formats/text.h"
#include "intake/loader.h"
#include "intake/twit_filter.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"

namespace lp {

namespace {

void Inform(Ui& ui, const char* text) { ui.MessageBox(text, kCaption, kBoxInformation); }

int IndexOf(const OffsetList& list, std::string_view text) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.At(i) == text) return i;
    return -1;
}

}  // namespace

void FilterAgain(AppState& state) {
    std::string shown;
    const int at = state.settings.currentPosition - 1;
    if (state.messageOnShow && at >= 0 && at < OffsetsOfViewMode(state).Count()) shown = OffsetsOfViewMode(state).At(at);
    ApplyTwitFilter(state);
    BuildPersonalLists(state);
    if (OffsetsOfViewMode(state).Count() == 0) state.viewMode = ViewMode::kOther;
    const int index = shown.empty() ? -1 : IndexOf(OffsetsOfViewMode(state), shown);
    state.settings.currentPosition = index >= 0 ? index + 1 : 1;
}

std::string TwitLine(const Twit& twit) {
    switch (twit.field) {
        case TwitField::kFrom: return "From: " + twit.text;
        case TwitField::kTo: return "To: " + twit.text;
        case TwitField::kSubject: return "Subject: " + twit.text;
    }
    return twit.text;
}

TwitSetup::TwitSetup(AppState& state, Ui& ui, Sound& sound) : state_(state), ui_(ui), sound_(sound) {}

void TwitSetup::SetUp() {
    sound_.Play(sound::kTwits);
    names_.Clear();
    for (int i = 0; i < state_.NameList.Count(); ++i) names_.Add(state_.NameList.At(i));
    field_ = TwitField::kFrom;
    atSetUp_ = state_.twitFilter;
    ShowTwits(-1);
}

void TwitSetup::SetField(TwitField field) { field_ = field; }

void TwitSetup::SelectName(int index) { names_.SetSelIndex(index); }

void TwitSetup::SelectTwit(int index) { twits_.SetSelIndex(index); }

void TwitSetup::SetSubjectWords(std::string_view text) { subjectWords_ = std::string(text.substr(0, kMaxTwitText)); }

void TwitSetup::Add() {
    Twit twit{field_, {}};
    if (field_ == TwitField::kSubject) {
        twit.text = BlanksTrimmed(subjectWords_);
    } else if (names_.GetSelIndex() >= 0) {
        twit.text = names_.At(names_.GetSelIndex());
    }
    if (twit.text.empty())
        return Inform(ui_, field_ == TwitField::kSubject ? "\r\nType the subject words to add first."
                                                         : "\r\nPick a name in the list to add first.");
    std::vector<Twit>& twits = state_.twitFilter.twits;
    auto same = [&twit](const Twit& t) { return t.field == twit.field && EqualsNoCase(t.text, twit.text); };
    if (std::any_of(twits.begin(), twits.end(), same)) return Inform(ui_, "\r\nThat twit is in the list already!");
    const TwitFilter before = state_.twitFilter;
    twits.push_back(std::move(twit));
    Rewrite(before, static_cast<int>(twits.size()) - 1);
}

void TwitSetup::Erase() {
    const int selected = twits_.GetSelIndex();
    std::vector<Twit>& twits = state_.twitFilter.twits;
    if (selected < 0 || selected >= static_cast<int>(twits.size()))
        return Inform(ui_, "\r\nPick the twit to erase first.");
    const TwitFilter before = state_.twitFilter;
    twits.erase(twits.begin() + selected);
    Rewrite(before, std::min(selected, static_cast<int>(twits.size()) - 1));
}

void TwitSetup::SetFilterOn(bool on) {
    if (state_.twitFilter.on == on) return;
    const TwitFilter before = state_.twitFilter;
    state_.twitFilter.on = on;
    Rewrite(before, twits_.GetSelIndex());
}

void TwitSetup::Help() {
    ui_.ShowHelpLines({
        "Use this dialog sparingly to exclude the viewing of messages",
        "to or from certain users, or on certain subjects.",
        "To switch filtering on or off click on the checkbox.",
        "Use new to add a new item, erase to delete the selected one.",
        "Try to make friends with people instead of using this foul device.",
    });
}

bool TwitSetup::Close() const {
    const TwitFilter& now = state_.twitFilter;
    return now.on != atSetUp_.on || now.twits != atSetUp_.twits;
}

bool TwitSetup::filterOn() const { return state_.twitFilter.on; }

void TwitSetup::ShowTwits(int selected) {
    twits_.Clear();
    for (const Twit& twit : state_.twitFilter.twits) twits_.Insert(TwitLine(twit), -1);
    twits_.SetSelIndex(selected);
}

bool TwitSetup::Rewrite(const TwitFilter& before, int selected) {
    Result written = WriteTwitFile(state_.programDirectory, state_.twitFilter);
    if (!written.ok) {
        const int kept = twits_.GetSelIndex();
        state_.twitFilter = before;
        ShowTwits(kept);
        ui_.MessageBox(written.error + "\r\nThe twit list was not changed.", kCaption, kBoxExclamation);
        return false;
    }
    ShowTwits(selected);
    return true;
}

}  // namespace lp
