#include "view/text_commands.h"

#include "platform/edit_box.h"
#include "tables/command_ids.h"
#include "state/command_context.h"
#include "state/command_table.h"
#include "view/import_export.h"
#include "view/navigation.h"
#include "view/print_buffer.h"

namespace lp {

namespace {

// Cut and Paste work on the box also while the colour view covers it; the
// view then shows the changed text.
void DrawWhenHidden(Reading& r) {
    if (!r.edit.IsVisible()) r.view.RenderBody();
}

}  // namespace

void RegisterTextCommands(CommandTable& commands, const CommandContext& c) {
    Reading& r = c.reading;
    commands.Register(command::kImportAscii, [&r] { ImportAscii(r); });
    commands.Register(command::kExportAscii, [&r] { ExportAscii(r); });
    commands.Register(command::kPrintBuffer, [&c] { PrintBuffer(c.state, c.edit, c.ui, c.printer, c.viewDialogs); });
    commands.Register(command::kCut, [&r] {
        r.edit.CutToClipboard();
        DrawWhenHidden(r);
    });
    commands.Register(command::kCopy, [&r] { r.edit.CopyToClipboard(); });
    commands.Register(command::kPaste, [&r] {
        r.edit.PasteFromClipboard();
        DrawWhenHidden(r);
    });
    // The whole text, however long, then the keyboard focus.
    commands.Register(command::kSelectAll, [&r] {
        r.edit.SetSelection(0, r.edit.TextLength());
        r.view.FocusMessageEdit();
    });
}

}  // namespace lp
