#include "compose/tagline_setup.h"

#include <algorithm>

#include "compose/taglines.h"
#include "formats/text.h"
#include "formats/text_lines.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr int kMaxSearchLength = 255;

void Tell(Ui& ui, const std::string& text) { ui.MessageBox(text, kCaption, kBoxInformation); }
void Warn(Ui& ui, const std::string& text) { ui.MessageBox(text, kCaption, kBoxExclamation); }

std::string FileBytes(const StringList& entries) {
    std::string bytes;
    for (int i = 0; i < entries.Count(); ++i) {
        bytes += BreaksToBlanks(entries.At(i));
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace

const std::vector<std::string>& TaglineHelpLines() {
    static const std::vector<std::string> lines = {
        "This dialog lets you pick taglines using the drop-down list.",
        "You can create new tags and edit old ones.",
        "The pushbuttons on left pick the mode to use when sending.",
        "You can import an ASCII list of tags using the import button.",
        "Above the next and last buttons is shown the number of taglines.",
    };
    return lines;
}

TaglineSetup::TaglineSetup(AppState& state, TaglineState& tags, Ui& ui, Sound& sound)
    : state_(state), tags_(tags), ui_(ui), sound_(sound) {}

std::string TaglineSetup::Path() const { return TaglineFilePath(state_.programDirectory); }

void TaglineSetup::SetUp() {
    entries_.Clear();
    notRead_.reset();
    // A failure to create it has been told; the list then starts empty and
    // the first change tries to write the file again.
    CheckTaglineFile(state_.programDirectory, ui_);
    const std::string path = Path();
    if (FileExists(path)) {
        const TextFileRules rules = TaglineFileRules();
        std::optional<std::vector<std::string>> lines = ReadTextFile(path, rules);
        if (!lines) {
            notRead_ = "Cannot read " + path + ".";
        } else if (FileSize(path).value_or(0) > rules.maxFile) {
            notRead_ = path + " is larger than 16 MB: only its beginning is listed.";
        }
        // A rewrite from what was read would lose the rest of the file.
        if (notRead_) Warn(ui_, *notRead_ + "\r\nThe tagline file is left as it is.");
        for (const std::string& line : lines.value_or(std::vector<std::string>{})) entries_.Add(line);
    }
    tags_.tagCount = entries_.Count();
    shownCount_ = tags_.tagCount;
    SelectCurrentTagline();
}

void TaglineSetup::SelectCurrentTagline() {
    entries_.SelectPrefix(state_.settings.currentTagline);
    tags_.tagIndex = entries_.GetSelIndex();
}

bool TaglineSetup::Save(StringList candidate) {
    if (notRead_) {
        Warn(ui_, *notRead_ + "\r\nThe tagline file is not rewritten: nothing was changed.");
        return false;
    }
    const std::string path = Path();
    if (std::optional<std::string> locked = TaglineFileLocked(path)) {
        Warn(ui_, *locked + "\r\nNothing was changed.");
        return false;
    }
    Result written = ReplaceFileAtomically(path, FileBytes(candidate));
    if (!written.ok) {
        Warn(ui_, written.error + "\r\nThe taglines were not saved: nothing was changed.");
        return false;
    }
    entries_ = std::move(candidate);
    tags_.tagCount = entries_.Count();
    return true;
}

void TaglineSetup::Select(int index) {
    entries_.SetSelIndex(index);
    tags_.tagIndex = entries_.GetSelIndex();
}

void TaglineSetup::Add(std::string_view text) {
    const std::string tagline = BreaksToBlanks(text).substr(0, kMaxTaglineEditLength);
    if (tagline.empty()) return Tell(ui_, "\r\n\r\nNothing to add!");
    // Only the same tagline is refused: one that merely begins like an
    // entry is another tagline.
    if (entries_.ContainsNoCase(tagline)) return Tell(ui_, "\r\nThat tagline already exists!");
    StringList candidate = entries_;
    const int at = candidate.Add(tagline);
    candidate.SetSelIndex(at);
    if (!Save(std::move(candidate))) return;
    tags_.tagIndex = at;
    shownCount_ = tags_.tagCount;
}

void TaglineSetup::Erase(std::string_view text) {
    const std::string start = BreaksToBlanks(text).substr(0, kMaxTaglineEditLength);
    if (start.empty()) return Tell(ui_, "Nothing to erase!");
    StringList candidate = entries_;
    const int found = candidate.SelectPrefix(start);
    if (found < 0) return Tell(ui_, "That string hasn't been Added yet!");
    candidate.Delete(found);
    candidate.SetSelIndex(found - 1);
    if (!Save(std::move(candidate))) return;
    tags_.tagIndex = entries_.GetSelIndex();
    shownCount_ = tags_.tagCount;
}

void TaglineSetup::Import() {
    std::optional<std::string> chosen = ui_.OpenFileName("*.*", state_.programDirectory);
    if (!chosen) return;
    std::optional<std::vector<std::string>> lines = ReadTextFile(*chosen, TaglineFileRules());
    if (!lines) return Warn(ui_, "Cannot read " + *chosen + ".");
    StringList candidate = entries_;
    for (const std::string& line : *lines)
        if (!line.empty()) candidate.Insert(line, -1);
    // 533 keeps the count of the opening, as the dialog always showed it.
    (void)Save(std::move(candidate));
}

void TaglineSetup::Next() {
    const int last = entries_.Count() - 1;
    if (tags_.tagIndex >= last) return sound_.Play(sound::kUserError);
    tags_.tagIndex = std::max(tags_.tagIndex + 1, 0);
    entries_.SetSelIndex(tags_.tagIndex);
}

void TaglineSetup::Last() {
    if (tags_.tagIndex <= 0) return sound_.Play(sound::kUserError);
    tags_.tagIndex = std::min(tags_.tagIndex - 1, entries_.Count() - 1);
    entries_.SetSelIndex(tags_.tagIndex);
}

void TaglineSetup::Search() {
    std::optional<std::string> text = ui_.InputLine(kCaption, "Enter search text", "", kMaxSearchLength);
    if (!text) return;
    if (text->empty()) return Tell(ui_, "Nothing to search for!");
    for (int i = 0; i < entries_.Count(); ++i) {
        if (entries_.At(i).find(*text) != std::string_view::npos) return Select(i);
    }
    Warn(ui_, "Search string not found.");
}

void TaglineSetup::PickAgain() {
    PickTagline(state_, tags_, ui_);
    SelectCurrentTagline();
}

void TaglineSetup::Help() { ui_.ShowHelpLines(TaglineHelpLines()); }

void TaglineSetup::Ok(std::string_view text, const TaglineOptions& chosen) {
    Settings& s = state_.settings;
    s.currentTagline = BreaksToBlanks(text).substr(0, kMaxCurrentTaglineLength);
    s.tagDontChange = chosen.mode == TaglineMode::kDontChange;
    s.tagPickSequence = chosen.mode == TaglineMode::kSequence;
    s.tagPickRandom = chosen.mode == TaglineMode::kRandom;
    s.tagGuessBest = chosen.mode == TaglineMode::kGuessBest;
    s.autoGrabOff = chosen.autoGrab ? 0 : 1;
    s.askGrabOff = chosen.askWhenGrabbing ? 0 : 1;
    s.tagConferenceSpecific = chosen.conferenceSpecific ? 1 : 0;
}

std::string TaglineSetup::openingText() const {
    const int shown = selected();
    return shown >= 0 ? std::string(entries_.At(shown)) : state_.settings.currentTagline;
}

TaglineOptions TaglineSetup::options() const {
    const Settings& s = state_.settings;
    TaglineOptions o;
    // The radio that is checked is the mode a pick would follow.
    o.mode = s.tagPickSequence  ? TaglineMode::kSequence
             : s.tagPickRandom  ? TaglineMode::kRandom
             : s.tagGuessBest   ? TaglineMode::kGuessBest
                                : TaglineMode::kDontChange;
    o.autoGrab = s.autoGrabOff == 0;
    o.askWhenGrabbing = s.askGrabOff == 0;
    o.conferenceSpecific = s.tagConferenceSpecific != 0;
    return o;
}

}  // namespace lp
