#include "compose/internet_dialog.h"

#include <QCheckBox>
#include <QLineEdit>

#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"
#include "platform/ui.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kFirstCheckId = 111;
constexpr int kFirstFieldId = 101;

constexpr DialogControl kControls[] = {
    {111, kCheck, "TO:", {12, 12, 116, 24}},
    {101, kEdit, "", {132, 12, 276, 24}},
    {112, kCheck, "Subject:", {12, 44, 116, 24}},
    {102, kEdit, "", {132, 44, 276, 24}},
    {113, kCheck, "Newsgroups:", {12, 76, 116, 24}},
    {103, kEdit, "", {132, 76, 276, 24}},
    {114, kCheck, "References:", {12, 108, 116, 24}},
    {104, kEdit, "", {132, 108, 276, 24}},
    {115, kCheck, "Followup-To:", {12, 140, 116, 24}},
    {105, kEdit, "", {132, 140, 276, 24}},
    {116, kCheck, "Summary:", {12, 172, 116, 24}},
    {106, kEdit, "", {132, 172, 276, 24}},
    {117, kCheck, "Keywords:", {12, 204, 116, 24}},
    {107, kEdit, "", {132, 204, 276, 24}},
    {118, kCheck, "Distribution:", {12, 236, 116, 24}},
    {108, kEdit, "", {132, 236, 276, 24}},
    {1, kDefaultButton, "OK", {132, 276, 84, 28}},
    {2, kButton, "Cancel", {228, 276, 84, 28}},
    {205, kButton, "Help", {324, 276, 84, 28}},
};

}  // namespace

InternetDialog::InternetDialog(const InternetRows& start, Ui& ui, QWidget* parent) : QDialog(parent) {
    SetUpFrame(this, {"INTERNET", "Internet Address", 420, 316});

    DialogControls controls = BuildControls(this, kControls);
    for (int row = 0; row < kInternetRowCount; ++row) {
        checks_[row] = controls.Get<QCheckBox>(kFirstCheckId + row);
        fields_[row] = controls.Get<QLineEdit>(kFirstFieldId + row);
        fields_[row]->setMaxLength(row == kInternetToRow ? kInternetAddressLimit : kInternetFieldLimit);
        fields_[row]->setText(ToQString(start[row].text));
        checks_[row]->setChecked(start[row].checked);
    }
    controls.OnClick(1, this, &QDialog::accept);
    controls.OnClick(2, this, &QDialog::reject);
    controls.OnClick(205, this, [&ui] { ui.ShowHelpLines(InternetHelpLines()); });
}

InternetRows InternetDialog::Rows() const {
    InternetRows rows;
    for (int row = 0; row < kInternetRowCount; ++row) {
        rows[row].text = FromQString(fields_[row]->text());
        rows[row].checked = checks_[row]->isChecked();
    }
    return rows;
}

}  // namespace lp
