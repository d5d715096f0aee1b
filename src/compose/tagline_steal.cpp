#include "compose/tagline_steal.h"

#include <optional>
#include <string_view>

#include "compose/compose_dialogs.h"
#include "compose/taglines.h"
#include "formats/text.h"
#include "platform/edit_box.h"
#include "platform/ui.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr char kTaglineSeparator = '\xFE';

// Byte 254 where the text has one, else "*".
size_t SeparatorIn(std::string_view text) {
    size_t at = text.find(kTaglineSeparator);
    return at != std::string_view::npos ? at : text.find('*');
}

bool IsTearline(std::string_view line) { return line.size() > 2 && line.starts_with("---"); }

// The tagline as STEALTAG left it: one line, within what OK takes.
std::string StolenText(const std::string& edited) {
    return BreaksToBlanks(edited).substr(0, kMaxStolenLength);
}

// OK stores both check boxes, whatever became of the text.
void KeepGrabChoices(AppState& state, const StealTagline& chosen) {
    state.settings.autoGrabOff = chosen.stopStealing ? 1 : 0;
    state.settings.askGrabOff = chosen.stopAsking ? 1 : 0;
}

bool AppendStolen(AppState& state, const std::string& tagline, Ui& ui) {
    Result appended = AppendToTaglineFile(state.programDirectory, tagline);
    if (!appended.ok) ui.MessageBox(appended.error + "\r\nThe tagline was not added to lp.tag.", kCaption, kBoxExclamation);
    return appended.ok;
}

}  // namespace

std::string TaglineUnderTearline(const EditBox& edit) {
    const int lines = edit.LineCount();
    int tearline = lines - 1;
    while (tearline >= 0 && !IsTearline(edit.LineText(tearline))) --tearline;
    if (tearline < 0 || tearline == lines - 1) return {};

    const std::string line = edit.LineText(tearline + 1);
    if (line.size() <= 2) return {};
    const size_t first = SeparatorIn(line);
    if (first == std::string::npos) return {};
    const size_t after = SeparatorIn(std::string_view(line).substr(first + 1));
    if (after == std::string::npos) return {};
    const size_t second = first + 1 + after;
    // The separator and the blank behind it are skipped.
    if (line.size() - (second + 1) < 2) return {};
    return line.substr(second + 2, kMaxGrabLength);
}

void GrabTaglineFromMessage(AppState& state, TaglineState& tags, const EditBox& edit, ComposeDialogs& dialogs,
                            Ui& ui) {
    Settings& s = state.settings;
    if (s.autoGrabOff) return;
    std::string found = TaglineUnderTearline(edit);
    if (s.askGrabOff || found.empty()) return;

    std::optional<StealTagline> chosen = dialogs.RunStealTagline({found, s.autoGrabOff != 0, s.askGrabOff != 0});
    if (!chosen) return;
    KeepGrabChoices(state, *chosen);
    std::string tagline = StolenText(chosen->text);
    if (tagline.empty()) {
        ui.MessageBox("\r\n\r\nNothing to steal!", kCaption, kBoxInformation);
        return;
    }
    s.currentTagline = tagline;
    if (AppendStolen(state, tagline, ui)) ++tags.tagCount;
}

void StealSelectedTagline(AppState& state, const EditBox& edit, ComposeDialogs& dialogs, Ui& ui) {
    int start = 0, end = 0;
    edit.GetSelection(&start, &end);
    if (start == end) {
        ui.MessageBox("\r\n\r\nNothing marked to steal!", kCaption, kBoxInformation);
        return;
    }
    Settings& s = state.settings;
    std::string marked = BreaksToBlanks(edit.TextBetween(start, end)).substr(0, kMaxGrabLength);

    std::optional<StealTagline> chosen = dialogs.RunStealTagline({marked, s.autoGrabOff != 0, s.askGrabOff != 0});
    if (!chosen) return;
    KeepGrabChoices(state, *chosen);
    std::string tagline = StolenText(chosen->text);
    s.currentTagline = tagline;
    if (!tagline.empty()) AppendStolen(state, tagline, ui);
}

}  // namespace lp
