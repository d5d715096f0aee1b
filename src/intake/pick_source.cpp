#include "intake/pick_source.h"

#include "formats/database_names.h"
#include "formats/text.h"
#include "intake/loader.h"
#include "platform/edit_box.h"
#include "platform/ui.h"
#include "state/app_state.h"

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
    if (inbox)
        SelectSource(state, MessageSource::kInbox, "MESSAGES.DAT");
    else if (outbox)
        SelectSource(state, MessageSource::kOutbox, state.packetInfo().msgFileName);
    else
        SelectSource(state, MessageSource::kDatabase, DatabaseFileName(TrimTrailingBlanks(entry)));
    {
        SystemInsertion clearing(state);
        edit.Clear();
    }
    LoadMessages(state, ui, sound, progress);
    if (state.totalCount == 0) {
        ui.MessageBox("\r\nThat database has no messages yet!!", kCaption, kBoxInformation);
        return;
    }
    showMessage();
}

}  // namespace lp
