#include "intake/packet_manager_dialog.h"

#include <QButtonGroup>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"
#include "qt/string_list_model.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr DialogControl kControls[] = {
    {101, kColumnList, "", {14, 32, 546, 112}},
    {822, kLabel, "", {14, 10, 546, 18}},
    {kNoId, kGroup, "View", {14, 152, 130, 104}},
    {114, kRadio, "QWK", {12, 22, 100, 22}, kInGroup},
    {115, kRadio, "REP", {12, 48, 100, 22}, kInGroup},
    {116, kRadio, "Backups", {12, 74, 100, 22}, kInGroup},
    {kNoId, kGroup, "Select", {154, 152, 130, 104}},
    {111, kRadio, "Newest", {12, 22, 100, 22}, kInGroup},
    {112, kRadio, "Recent", {12, 48, 100, 22}, kInGroup},
    {113, kRadio, "Oldest", {12, 74, 100, 22}, kInGroup},
    {1, kDefaultButton, "OK", {300, 160, 80, 28}},
    {2, kButton, "Cancel", {390, 160, 80, 28}},
    {205, kButton, "Help", {480, 160, 80, 28}},
    {514, kButton, "Browse", {300, 220, 80, 28}},
    {516, kButton, "Backup", {390, 220, 80, 28}},
    {528, kButton, "Delete", {480, 220, 80, 28}},
};

}  // namespace

PacketManagerDialog::PacketManagerDialog(const AppState& state, Ui& ui, QWidget* parent)
    : QDialog(parent), manager_(state, ui) {
    SetUpFrame(this, {"PACKET", "Packet Manager", 574, 268});

    DialogControls controls = BuildControls(this, kControls);
    list_ = controls.Get<QListView>(101);
    model_ = new StringListModel(manager_.list(), this, StringListModel::Entries::kFileNames);
    list_->setModel(model_);
    summary_ = controls.Get<QLabel>(822);
    backup_ = controls.Get<QPushButton>(516);
    controls.Get<QRadioButton>(114)->setChecked(true);
    controls.Get<QRadioButton>(111)->setChecked(true);

    connect(controls.RadioGroup(114), &QButtonGroup::idClicked, this, [this](int id) {
        manager_.SetView(id == 114   ? PacketDirectory::kQwk
                         : id == 115 ? PacketDirectory::kRep
                                     : PacketDirectory::kBackups);
        Show();
    });
    connect(controls.RadioGroup(111), &QButtonGroup::idClicked, this, [this](int id) {
        manager_.SetRule(id == 111 ? PacketRule::kNewest : id == 112 ? PacketRule::kRecent : PacketRule::kOldest);
        Show();
    });
    controls.OnClick(1, this, &PacketManagerDialog::Take);
    connect(list_, &QListView::doubleClicked, this, &PacketManagerDialog::Take);
    controls.OnClick(2, this, &QDialog::reject);
    controls.OnClick(205, this, [this] { manager_.Help(); });
    controls.OnClick(514, this, [this] {
        manager_.Browse();
        Show();
    });
    controls.OnClick(516, this, [this] {
        manager_.Backup();
        Show();
    });
    controls.OnClick(528, this, [this] {
        manager_.Delete();
        Show();
    });

    manager_.SetUp();
    Show();
}

void PacketManagerDialog::ListSelectionToManager() {
    QModelIndex current = list_->currentIndex();
    bool selected = current.isValid() && list_->selectionModel()->isSelected(current);
    manager_.list().SetSelIndex(selected ? current.row() : -1);
}

// Draws what the manager holds: the list, its selection, the summary, and
// whether Backup is offered.
void PacketManagerDialog::Show() {
    disconnect(list_->selectionModel(), nullptr, this, nullptr);
    model_->Refresh();
    int selected = manager_.list().GetSelIndex();
    if (selected >= 0) {
        QModelIndex index = model_->index(selected);
        list_->setCurrentIndex(index);
        list_->scrollTo(index);
    }
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PacketManagerDialog::ListSelectionToManager);
    summary_->setText(DisplayText(manager_.summary()));
    backup_->setVisible(manager_.backupOffered());
}

void PacketManagerDialog::Take() {
    chosen_ = manager_.TakeChoice();
    accept();
}

}  // namespace lp
