#include "databases/database_manager_dialog.h"

#include <QListView>

#include "qt/dialog_controls.h"
#include "qt/string_list_model.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr DialogControl kControls[] = {
    {11, kGroup, "Folders", {6, 8, 236, 210}},     {735, kList, "", {13, 31, 222, 178}},
    {525, kButton, "&New", {254, 14, 80, 26}},     {526, kButton, "&Open", {254, 48, 80, 26}},
    {527, kButton, "&Rename", {254, 82, 80, 26}},  {528, kButton, "D&elete", {254, 116, 80, 26}},
    {522, kButton, "Add", {254, 150, 80, 26}},     {205, kButton, "&Help!", {254, 192, 80, 26}},
    {1, kDefaultButton, "OK", {254, 228, 80, 26}},
};

}  // namespace

DatabaseManagerDialog::DatabaseManagerDialog(AppState& state, const EditBox& edit, Ui& ui, Sound& sound,
                                             DatabaseReading& reading, QWidget* parent)
    : QDialog(parent), manager_(state, edit, ui, sound, reading) {
    SetUpFrame(this, {"DATABASE", "Setup Database", 346, 264});

    DialogControls controls = BuildControls(this, kControls);
    list_ = controls.Get<QListView>(735);
    model_ = new StringListModel(manager_.names(), this);
    list_->setModel(model_);

    auto acting = [this](void (DatabaseManager::*step)()) {
        return [this, step] {
            (manager_.*step)();
            Show();
        };
    };
    controls.OnClick(525, this, acting(&DatabaseManager::New));
    controls.OnClick(526, this, acting(&DatabaseManager::Open));
    controls.OnClick(527, this, acting(&DatabaseManager::Rename));
    controls.OnClick(528, this, acting(&DatabaseManager::Delete));
    controls.OnClick(522, this, [this] { manager_.Add(); });
    controls.OnClick(205, this, [this] { manager_.Help(); });
    controls.OnClick(1, this, [this] {
        manager_.Ok();
        accept();
    });
    connect(list_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        manager_.names().SetSelIndex(index.row());
        manager_.Open();
        manager_.Ok();
        accept();
    });

    manager_.OnRedraw([this] { Show(); });
    manager_.SetUp();
    Show();
}

void DatabaseManagerDialog::ListSelectionToManager() {
    QModelIndex current = list_->currentIndex();
    bool selected = current.isValid() && list_->selectionModel()->isSelected(current);
    manager_.names().SetSelIndex(selected ? current.row() : -1);
}

// Draws the list and the entry the manager selected; the user's picks go
// back to it.
void DatabaseManagerDialog::Show() {
    disconnect(list_->selectionModel(), nullptr, this, nullptr);
    model_->Refresh();
    int selected = manager_.names().GetSelIndex();
    if (selected >= 0) {
        QModelIndex index = model_->index(selected);
        list_->setCurrentIndex(index);
        list_->scrollTo(index);
    } else {
        list_->clearSelection();
    }
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DatabaseManagerDialog::ListSelectionToManager);
}

}  // namespace lp
