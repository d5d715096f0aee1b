#include "databases/pack_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QListView>

#include "qt/dialog_controls.h"
#include "qt/string_list_model.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kDatabasesId = 101, kSortFieldId = 277, kRepairId = 106;

constexpr DialogControl kControls[] = {
    {103, kLabel, "Database to Pack", {12, 8, 176, 20}},
    {kDatabasesId, kList, "", {12, 30, 176, 168}},
    {105, kGroup, "Options", {212, 8, 212, 100}},
    {kRepairId, kCheck, "Repair Defects", {12, 20, 180, 22}, kInGroup},
    {107, kCheck, "Sort", {12, 44, 180, 22}, kInGroup},
    {110, kCheck, "Process all databases", {12, 68, 180, 22}, kInGroup},
    {108, kGroup, "Sort by", {212, 112, 212, 48}},
    {kSortFieldId, kDropDown, "", {12, 14, 188, 26}, kInGroup},
    {205, kButton, "Help", {212, 170, 64, 28}},
    {1, kDefaultButton, "OK", {286, 170, 64, 28}},
    {2, kButton, "Cancel", {360, 170, 64, 28}},
};

}  // namespace

PackDialog::PackDialog(const std::string& programDirectory, Ui& ui, LoadProgress& progress, QWidget* parent)
    : QDialog(parent), pack_(programDirectory, ui, progress) {
    SetUpFrame(this, {"PACK", "Pack/Repair Database", 436, 208});
    pack_.SetUp();

    DialogControls controls = BuildControls(this, kControls);
    databases_ = controls.Get<QListView>(kDatabasesId);
    auto* model = new StringListModel(pack_.databases(), databases_);
    databases_->setModel(model);
    if (pack_.databases().GetSelIndex() >= 0)
        databases_->setCurrentIndex(model->index(pack_.databases().GetSelIndex()));
    sortBy_ = controls.Get<QComboBox>(kSortFieldId);
    sortBy_->setModel(new StringListModel(pack_.sortFields(), sortBy_));
    sortBy_->setCurrentIndex(pack_.sortFields().GetSelIndex());
    repair_ = controls.Get<QCheckBox>(kRepairId);
    repair_->setChecked(pack_.repair());
    sort_ = controls.Get<QCheckBox>(107);
    all_ = controls.Get<QCheckBox>(110);
    controls.OnClick(205, this, [this] { pack_.Help(); });
    controls.OnClick(1, this, &PackDialog::accept);
    controls.OnClick(2, this, &QDialog::reject);
}

void PackDialog::accept() {
    PackChoice choice;
    choice.database = databases_->currentIndex().isValid() ? databases_->currentIndex().row() : -1;
    choice.repair = repair_->isChecked();
    choice.sort = sort_->isChecked();
    choice.all = all_->isChecked();
    choice.sortField = std::max(0, sortBy_->currentIndex());
    pack_.Ok(choice);
    QDialog::accept();
}

}  // namespace lp
