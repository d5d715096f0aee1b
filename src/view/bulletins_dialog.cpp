#include "view/bulletins_dialog.h"

#include <QListView>
#include <QTimer>

#include "qt/dialog_controls.h"
#include "qt/string_list_model.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kListId = 100;

constexpr DialogControl kControls[] = {
    {101, kPanel, "", {4, 2, 296, 172}},        {kListId, kList, "", {12, 8, 280, 158}},
    {104, kPanel, "", {4, 180, 296, 40}},       {205, kButton, "Help", {12, 186, 84, 28}},
    {2, kButton, "Cancel", {110, 186, 84, 28}}, {1, kDefaultButton, "OK", {208, 186, 84, 28}},
};

}  // namespace

BulletinsDialog::BulletinsDialog(const AppState& state, Ui& ui, QWidget* parent)
    : QDialog(parent), bulletins_(state, ui) {
    SetUpFrame(this, {"BULLETINS", "View Bulletin", 304, 226});

    DialogControls controls = BuildControls(this, kControls);
    list_ = controls.Get<QListView>(kListId);
    model_ = new StringListModel(bulletins_.entries(), this);
    list_->setModel(model_);
    connect(list_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        bulletins_.Select(index.row());
        accept();
    });
    controls.OnClick(205, this, [this] { bulletins_.Help(); });
    controls.OnClick(2, this, &QDialog::reject);
    controls.OnClick(1, this, &BulletinsDialog::accept);

    bulletins_.SetUp();
    model_->Refresh();
    if (bulletins_.entries().GetSelIndex() >= 0)
        list_->setCurrentIndex(model_->index(bulletins_.entries().GetSelIndex()));
}

void BulletinsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // The message comes over the dialog, once it is on the screen.
    QTimer::singleShot(0, this, [this] { bulletins_.Shown(); });
}

void BulletinsDialog::accept() {
    // The entry the user went to, by mouse or by keys.
    if (list_->currentIndex().isValid()) bulletins_.Select(list_->currentIndex().row());
    chosen_ = bulletins_.Chosen();
    QDialog::accept();
}

}  // namespace lp
