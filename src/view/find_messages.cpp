#include "view/find_messages.h"

#include <string>
#include <utility>
#include <vector>

#include "databases/search.h"
#include "formats/database_names.h"
#include "platform/edit_box.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "state/command_context.h"
#include "view/message_list.h"
#include "view/navigation.h"
#include "view/view_dialogs.h"

namespace lp {

namespace {

// The edit box selects the text; the colour view inverts it.
void MarkHit(const CommandContext& c, const MessageHit& hit) {
    if (hit.line < 0 || hit.line >= c.edit.LineCount()) return;
    if (c.edit.IsVisible()) {
        const int from = c.edit.LineStart(hit.line) + hit.column;
        c.edit.SetSelection(from, from + hit.length);
    } else {
        c.reading.view.InvertWord(hit.line, hit.column, hit.length);
    }
}

}  // namespace

bool ShowFoundMessage(const CommandContext& c, const FoundMessage& found) {
    AppState& state = c.state;
    if (!found.database.empty()) {
        const std::string file = DatabaseFileName(found.database);
        if (state.settings.messageSource != MessageSource::kDatabase || state.settings.sourceFileName != file) {
            SelectSource(state, MessageSource::kDatabase, file);
            c.window.ScanSource();
            c.window.SelectCurrentSource();
            c.window.RefreshSelectors();
        }
    } else if (state.MessageOffsets.Count() == 0) {
        return false;
    }
    const int index = state.MessageOffsets.IndexOf(found.offset);
    if (index < 0) return false;
    const bool show = TakeSearchResult(state, index);
    c.window.CheckViewModeMenu();
    if (!show) return false;
    c.window.ShowMessage();
    MarkHit(c, found.hit);
    return true;
}

void FindInMessagesCommand(const CommandContext& c) {
    std::optional<FindQuery> query = c.viewDialogs.RunFindInMessages(c.state.lastFind);
    if (!query) return;
    c.state.lastFind = *query;
    FindOutcome outcome = c.viewDialogs.RunFind(c.state, *query);
    if (outcome.cancelled) return;
    c.state.found = std::move(outcome.found);
    if (c.state.found.empty()) {
        std::string unread;
        for (const std::string& line : outcome.unreadable) unread += "\r\n" + line;
        c.ui.MessageBox("\r\nNo message holds the text." + unread, kCaption, kBoxInformation);
        return;
    }
    // The first found in the source on show, which leaves it as it is.
    for (const FoundMessage& found : c.state.found)
        if (found.database.empty()) {
            ShowFoundMessage(c, found);
            break;
        }
    // Every one found in the list, and a row for each file not read.
    std::vector<ListedResult> results;
    results.reserve(c.state.found.size() + outcome.unreadable.size());
    for (const FoundMessage& found : c.state.found) results.push_back({found.file, found.offset, found.Line()});
    for (std::string& line : outcome.unreadable) results.push_back({"", -1, std::move(line)});
    c.reading.view.ShowResultsInMessageList(std::move(results));
}

void OpenFoundResult(const CommandContext& c, const ListedResult& result) {
    if (result.file.empty()) return;  // a file that could not be read
    for (const FoundMessage& found : c.state.found)
        if (found.file == result.file && found.offset == result.offset) {
            // A copy: showing a database's message loads it, and the load
            // leaves the results as they are, but nothing else need hold.
            const FoundMessage chosen = found;
            if (!ShowFoundMessage(c, chosen))
                c.ui.MessageBox("\r\nThe message is no longer where it was found.", kCaption, kBoxInformation);
            return;
        }
}

void FindInMessagesHelp(Ui& ui) {
    ui.ShowHelpLines({
        "Type the text to find in the messages' bodies and their long From, To and Subject.",
        "Letters that differ only in case are alike unless Match case is ticked; Whole words",
        "finds the text only where no letter or digit stands right before or behind it.",
        "Look in the packet or database on show, or in it and every database as well.",
        "Click on OK to search; the first message found is shown with the text marked.",
    });
}

}  // namespace lp
