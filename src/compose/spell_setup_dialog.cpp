#include "compose/spell_setup_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"
#include "qt/string_list_model.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kWordId = 461, kListId = 460, kUnusedListId = 777;
constexpr int kWhileTypingId = 105, kWhenSendingId = 106, kCountId = 450;

constexpr DialogControl kControls[] = {
    {kNoId, kGroup, "Unknown Word", {10, 8, 220, 52}},
    {kWordId, kEdit, "", {10, 20, 200, 24}, kInGroup},
    {kNoId, kGroup, "Suggestions", {10, 66, 220, 190}},
    {kListId, kList, "", {10, 20, 200, 160}, kInGroup},
    {kUnusedListId, kList, "", {10, 20, 200, 160}, kInGroup},
    {kNoId, kGroup, "Options", {240, 8, 200, 78}},
    {kWhileTypingId, kCheck, "Check while typing", {10, 20, 180, 22}, kInGroup},
    {kWhenSendingId, kCheck, "Check when sending", {10, 46, 180, 22}, kInGroup},
    {kNoId, kGroup, "Words in dictionary:", {240, 92, 200, 52}},
    {kCountId, kLabel, "", {10, 20, 180, 22}, kInGroup},
    {522, kButton, "Add", {240, 152, 96, 28}},
    {523, kButton, "Erase", {344, 152, 96, 28}},
    {205, kButton, "Help", {240, 188, 96, 28}},
    {531, kButton, "Use", {344, 188, 96, 28}},
    {3, kButton, "Abort", {240, 226, 96, 28}},
    {1, kDefaultButton, "OK", {344, 226, 96, 28}},
};

}  // namespace

SpellSetupDialog::SpellSetupDialog(AppState& state, EditBox& edit, Ui& ui, Sound& sound, QWidget* parent)
    : QDialog(parent), setup_(state, edit, ui, sound) {
    SetUpFrame(this, {"SPELL", "Setup SpellCheck", 450, 266});

    DialogControls controls = BuildControls(this, kControls);
    word_ = controls.Get<QLineEdit>(kWordId);
    // The whole text goes to Add and Erase, up to an entry's length.
    word_->setMaxLength(255);
    controls.Get(kUnusedListId)->hide();
    list_ = controls.Get<QListView>(kListId);
    model_ = new StringListModel(setup_.suggestions(), list_);
    list_->setModel(model_);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) { setup_.Select(index.row()); });
    whileTyping_ = controls.Get<QCheckBox>(kWhileTypingId);
    whenSending_ = controls.Get<QCheckBox>(kWhenSendingId);
    whileTyping_->setEnabled(false);
    whenSending_->setEnabled(false);

    auto text = [this] { return FromQString(word_->text()); };
    controls.OnClick(522, this, [this, text] {
        setup_.Add(text());
        ShowList();
    });
    controls.OnClick(523, this, [this, text] {
        setup_.Erase(text());
        ShowList();
    });
    controls.OnClick(531, this, [this] {
        setup_.Use();
        CloseWhenDone();
    });
    controls.OnClick(205, this, [this] { setup_.Help(); });
    controls.OnClick(3, this, [this] {
        setup_.Abort();
        CloseWhenDone();
    });
    controls.OnClick(1, this, &SpellSetupDialog::accept);

    setup_.SetUp();
    word_->setText(ToQString(setup_.word()));
    whileTyping_->setChecked(setup_.whileTyping());
    whenSending_->setChecked(setup_.whenSending());
    controls.Get<QLabel>(kCountId)->setText(QString::number(setup_.shownCount()));
    ShowList();
}

void SpellSetupDialog::ShowList() {
    model_->Refresh();
    const int row = setup_.selected();
    if (row >= 0) {
        list_->setCurrentIndex(model_->index(row, 0));
    } else {
        list_->clearSelection();
    }
    CloseWhenDone();
}

void SpellSetupDialog::CloseWhenDone() {
    if (setup_.closed()) done(QDialog::Accepted);
}

void SpellSetupDialog::accept() {
    setup_.Ok(whileTyping_->isChecked(), whenSending_->isChecked());
    QDialog::accept();
}

}  // namespace lp
