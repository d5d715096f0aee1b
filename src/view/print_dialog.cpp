#include "view/print_dialog.h"

#include <QCheckBox>

#include "qt/dialog_controls.h"
#include "platform/ui.h"
#include "view/print_buffer.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr DialogControl kControls[] = {
    {kNoId, kGroup, "Options", {10, 10, 190, 104}},
    {101, kCheck, "Print Message Header", {10, 22, 170, 22}, kInGroup},
    {102, kCheck, "Print Message Body", {10, 48, 170, 22}, kInGroup},
    {103, kCheck, "Print Entire DataBase", {10, 74, 170, 22}, kInGroup},
    {105, kGroup, "Print", {210, 10, 100, 104}},
    {kNoId, kLabel, "Copies", {12, 26, 76, 20}, kInGroup},
    {111, kEdit, "1", {12, 50, 52, 24}, kInGroup},
    {107, kGroup, "Reserved", {10, 122, 300, 34}},
    {108, kLine, "", {10, 164, 300, 2}},
    {1, kDefaultButton, "OK", {10, 176, 92, 28}},
    {2, kButton, "Cancel", {114, 176, 92, 28}},
    {205, kButton, "Help", {218, 176, 92, 28}},
};

}  // namespace

PrintDialog::PrintDialog(Ui& ui, QWidget* parent) : QDialog(parent) {
    SetUpFrame(this, {"PRINT", "Print Message", 320, 214});
    DialogControls controls = BuildControls(this, kControls);
    controls.Get<QCheckBox>(102)->setChecked(true);
    controls.OnClick(1, this, &QDialog::accept);
    controls.OnClick(2, this, &QDialog::reject);
    controls.OnClick(205, this, [&ui] { ui.ShowHelpLines(PrintHelpLines()); });
}

}  // namespace lp
