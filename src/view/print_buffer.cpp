#include "view/print_buffer.h"

#include "platform/edit_box.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "view/view_dialogs.h"

namespace lp {

std::vector<std::string> PrintHelpLines() { return std::vector<std::string>(5); }

std::vector<std::string> LinesOfBox(const EditBox& edit) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(edit.LineCount()));
    for (int line = 0; line < edit.LineCount(); ++line) lines.push_back(edit.LineText(line));
    return lines;
}

void PrintBox(const AppState& state, const EditBox& edit, Ui& ui, Printer& printer) {
    const std::vector<std::string> lines = LinesOfBox(edit);
    std::string file;
    for (const std::string& line : lines) {
        file += line;
        file += "\r\n";
    }
    if (Result written = ReplaceFileAtomically(JoinPath(state.programDirectory, kPrintFileName), file); !written.ok) {
        ui.MessageBox("\r\n" + written.error + "\r\nNothing was printed.", kCaption, kBoxStop);
        return;
    }
    if (Result printed = printer.PrintLines(lines, kPrintJobName); !printed.ok)
        ui.MessageBox("\r\n" + printed.error, kCaption, kBoxStop);
}

void PrintBuffer(const AppState& state, const EditBox& edit, Ui& ui, Printer& printer, ViewDialogs& dialogs) {
    if (dialogs.RunPrint()) PrintBox(state, edit, ui, printer);
}

}  // namespace lp
