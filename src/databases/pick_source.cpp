#include "databases/pick_source.h"

#include "databases/database_names.h"
#include "formats/text.h"
#include "intake/loader.h"
#include "platform/edit_box.h"
#include "platform/ui.h"
#include "shell/app_state.h"

namespace lp {

void PickSource(AppState& state, EditBox& edit, Ui& ui, Sound& sound, LoadProgress& progress,
                const std::function<void()>& showMessage) {
    StringList& selector = state.DatabaseSelector;
    int selected = selector.GetSelIndex();
    if (selector.Count() == 0 || selected < 0) return;
    std::string entry(selector.At(selected).substr(0, 25));
    // The fixed entries are matched whole: a database whose name merely
    // contains INBOX is still that database.
    bool inbox = entry == "INBOX", outbox = entry == "OUTBOX";
    if (!inbox && !outbox) {
        int fixedBefore = 0;
        for (int i = 0; i < selected; ++i)
            if (selector.At(i) == "INBOX" || selector.At(i) == "OUTBOX") ++fixedBefore;
        state.lastDatabaseIndex = selected - fixedBefore;
    }
    ResetIndexes(state);
    if (inbox) {
        state.settings.messageSource = kInbox;
        state.settings.sourceFileName = "MESSAGES.DAT";
    } else if (outbox) {
        state.settings.messageSource = kOutbox;
        state.settings.sourceFileName = state.packetInfo().msgFileName;
    } else {
        state.settings.messageSource = kDatabase;
        state.settings.sourceFileName = DatabaseFileName(TrimTrailingBlanks(entry));
    }
    state.editBusy = true;
    edit.Clear();
    state.editBusy = false;
    LoadMessages(state, ui, sound, progress);
    if (state.totalCount == 0) {
        ui.MessageBox("\r\nThat database has no messages yet!!", kCaption, kBoxInformation);
        return;
    }
    showMessage();
}

}  // namespace lp
