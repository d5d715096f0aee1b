#pragma once
// File menu's Print Buffer: the dialog PRINT, then print.txt in the program
// directory and one plain-text job named "Larkpost" with every line of the
// edit box, whole.

#include <string>
#include <vector>

namespace lp {

struct AppState;
class EditBox;
class Printer;
class Ui;
class ViewDialogs;

inline constexpr const char* kPrintFileName = "print.txt";
inline constexpr const char* kPrintJobName = "Larkpost";

// PRINT's Help: five empty lines.
std::vector<std::string> PrintHelpLines();

// Every line of the box, whole, in order.
std::vector<std::string> LinesOfBox(const EditBox& edit);

// What OK in PRINT does: print.txt written anew (each line and CR LF, by
// safe replace), then the job, once. The dialog's check boxes and Copies
// are not read. A print.txt that cannot be written, no printer and a job
// that fails are each told in a message; without print.txt nothing is sent.
void PrintBox(const AppState& state, const EditBox& edit, Ui& ui, Printer& printer);

// Menu command 104 (and F4): PRINT; OK prints.
void PrintBuffer(const AppState& state, const EditBox& edit, Ui& ui, Printer& printer, ViewDialogs& dialogs);

}  // namespace lp
