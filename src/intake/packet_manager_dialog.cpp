#include "intake/packet_manager_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/dialog_controls.h"
#include "platform/qt/qt_cp437.h"
#include "platform/qt/string_list_model.h"

namespace lp {

PacketManagerDialog::PacketManagerDialog(const AppState& state, Ui& ui, QWidget* parent)
    : QDialog(parent), manager_(state, ui) {
    setObjectName("PACKET");
    setWindowTitle("Packet Manager");
    setFixedSize(574, 268);

    list_ = new QListView(this);
    list_->setObjectName("101");
    list_->setGeometry(14, 32, 546, 112);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setUniformItemSizes(true);
    model_ = new StringListModel(manager_.list(), this, StringListModel::Entries::kFileNames);
    list_->setModel(model_);

    summary_ = new QLabel(this);
    summary_->setObjectName("822");
    summary_->setGeometry(14, 10, 546, 18);

    auto* viewBox = new QGroupBox("View", this);
    viewBox->setGeometry(14, 152, 130, 104);
    auto* views = new QButtonGroup(this);
    DialogRadio(viewBox, views, 114, "QWK", {12, 22, 100, 22})->setChecked(true);
    DialogRadio(viewBox, views, 115, "REP", {12, 48, 100, 22});
    DialogRadio(viewBox, views, 116, "Backups", {12, 74, 100, 22});

    auto* selectBox = new QGroupBox("Select", this);
    selectBox->setGeometry(154, 152, 130, 104);
    auto* rules = new QButtonGroup(this);
    DialogRadio(selectBox, rules, 111, "Newest", {12, 22, 100, 22})->setChecked(true);
    DialogRadio(selectBox, rules, 112, "Recent", {12, 48, 100, 22});
    DialogRadio(selectBox, rules, 113, "Oldest", {12, 74, 100, 22});

    QPushButton* ok = DialogButton(this, "1", "OK", {300, 160, 80, 28});
    QPushButton* cancel = DialogButton(this, "2", "Cancel", {390, 160, 80, 28});
    QPushButton* help = DialogButton(this, "205", "Help", {480, 160, 80, 28});
    QPushButton* browse = DialogButton(this, "514", "Browse", {300, 220, 80, 28});
    backup_ = DialogButton(this, "516", "Backup", {390, 220, 80, 28});
    QPushButton* remove = DialogButton(this, "528", "Delete", {480, 220, 80, 28});
    ok->setDefault(true);

    connect(views, &QButtonGroup::idClicked, this, [this](int id) {
        manager_.SetView(id == 114 ? PacketDirectory::kQwk : id == 115 ? PacketDirectory::kRep : PacketDirectory::kBackups);
        Show();
    });
    connect(rules, &QButtonGroup::idClicked, this, [this](int id) {
        manager_.SetRule(id == 111 ? PacketRule::kNewest : id == 112 ? PacketRule::kRecent : PacketRule::kOldest);
        Show();
    });
    connect(ok, &QPushButton::clicked, this, &PacketManagerDialog::Take);
    connect(list_, &QListView::doubleClicked, this, &PacketManagerDialog::Take);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { manager_.Help(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        manager_.Browse();
        Show();
    });
    connect(backup_, &QPushButton::clicked, this, [this] {
        manager_.Backup();
        Show();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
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
