#include "tools/paths_setup_dialog.h"

#include <QLineEdit>

#include "qt/dialog_controls.h"
#include "qt/qt_paths.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kFirstFieldId = 601;  // 601 to 610, in PathSet order
constexpr int kRowHeight = 28;

// One row per path: its label, then its field. The labels come from the
// logic's table, so the rows are made here rather than listed.
std::vector<DialogControl> Controls() {
    std::vector<DialogControl> rows;
    for (int i = 0; i < kPathCount; ++i) {
        int y = 10 + i * kRowHeight;
        rows.push_back({kNoId, kLabel, PathLabels()[static_cast<size_t>(i)], {10, y + 2, 250, 22}});
        rows.push_back({kFirstFieldId + i, kEdit, "", {264, y, 300, 24}});
    }
    int y = 14 + kPathCount * kRowHeight;
    rows.push_back({529, kButton, "Defaults", {10, y, 80, 28}});
    rows.push_back({205, kButton, "Help", {96, y, 80, 28}});
    rows.push_back({1, kDefaultButton, "OK", {398, y, 80, 28}});
    rows.push_back({2, kButton, "Cancel", {484, y, 80, 28}});
    return rows;
}

}  // namespace

PathsSetupDialog::PathsSetupDialog(PathSet& paths, const std::string& programDirectory, Ui& ui, QWidget* parent)
    : QDialog(parent), setup_(paths, programDirectory, ui) {
    SetUpFrame(this, {"SETUP", "Setup Larkpost", 574, 52 + kPathCount * kRowHeight});

    const std::vector<DialogControl> rows = Controls();
    DialogControls controls = BuildControls(this, rows);
    // No length limit on the fields: a limit would cut a pasted path without
    // a word, and a cut path names another directory. OK refuses instead.
    for (int i = 0; i < kPathCount; ++i) fields_[static_cast<size_t>(i)] = controls.Get<QLineEdit>(kFirstFieldId + i);

    controls.OnClick(529, this, [this] {
        TakeFields();
        setup_.Defaults();
        ShowFields();
    });
    controls.OnClick(205, this, [this] { setup_.Help(); });
    controls.OnClick(1, this, &PathsSetupDialog::accept);
    controls.OnClick(2, this, &QDialog::reject);

    setup_.SetUp();
    ShowFields();
}

void PathsSetupDialog::ShowFields() {
    for (int i = 0; i < kPathCount; ++i) fields_[static_cast<size_t>(i)]->setText(NativePath(setup_.field(i)));
}

void PathsSetupDialog::TakeFields() {
    for (int i = 0; i < kPathCount; ++i) setup_.SetField(i, PathFromNative(fields_[static_cast<size_t>(i)]->text()));
}

void PathsSetupDialog::accept() {
    TakeFields();
    if (setup_.Ok()) QDialog::accept();
}

}  // namespace lp
