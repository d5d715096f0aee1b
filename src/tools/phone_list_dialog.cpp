#include "tools/phone_list_dialog.h"

#include <QLineEdit>
#include <QListView>

#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"
#include "qt/string_list_model.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kListId = 100;
constexpr int kFieldId = 101;
constexpr int kHiddenListId = 102;

constexpr DialogControl kControls[] = {
    {kHiddenListId, kList, "", {10, 10, 426, 206}}, {kListId, kColumnList, "", {10, 10, 426, 206}},
    {kFieldId, kEdit, "", {10, 224, 426, 24}},      {522, kButton, "Add", {10, 258, 66, 28}},
    {523, kButton, "Erase", {82, 258, 66, 28}},     {105, kButton, "Paste", {154, 258, 66, 28}},
    {106, kButton, "Dial", {226, 258, 66, 28}},     {205, kButton, "Help", {298, 258, 66, 28}},
    {1, kDefaultButton, "OK", {370, 258, 66, 28}},
};

}  // namespace

PhoneListDialog::PhoneListDialog(const std::string& programDirectory, EditBox& edit, Ui& ui, Sound& sound,
                                 QWidget* parent)
    : QDialog(parent), phones_(programDirectory, edit, ui, sound) {
    SetUpFrame(this, {"PHONE", "Phone List", 446, 296});

    DialogControls controls = BuildControls(this, kControls);
    // The resource's own list stays hidden; list 100 holds the entries.
    controls.Get(kHiddenListId)->hide();
    list_ = controls.Get<QListView>(kListId);
    model_ = new StringListModel(phones_.entries(), this);
    list_->setModel(model_);
    field_ = controls.Get<QLineEdit>(kFieldId);
    field_->setMaxLength(kMaxPhoneEntry);

    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { phones_.SetField(FromQString(text)); });
    controls.OnClick(522, this, [this] {
        phones_.Add();
        Show();
    });
    controls.OnClick(523, this, [this] {
        phones_.Erase();
        Show();
    });
    controls.OnClick(105, this, [this] { phones_.Paste(); });
    controls.OnClick(106, this, [this] { phones_.Dial(); });
    controls.OnClick(205, this, [this] { phones_.Help(); });
    controls.OnClick(1, this, &QDialog::accept);

    phones_.SetUp();
    Show();
}

// Only the user's pick reaches the list: the selection the program sets in
// Show is drawn, not reported back.
void PhoneListDialog::ListSelectionToPhoneList() {
    QModelIndex current = list_->currentIndex();
    if (!current.isValid() || !list_->selectionModel()->isSelected(current)) return;
    phones_.Select(current.row());
    field_->setText(ToQString(phones_.field()));
}

// Draws what the phone list holds: the entries, the selection and the field.
void PhoneListDialog::Show() {
    disconnect(list_->selectionModel(), nullptr, this, nullptr);
    model_->Refresh();
    const int selected = phones_.entries().GetSelIndex();
    if (selected >= 0) {
        QModelIndex index = model_->index(selected);
        list_->setCurrentIndex(index);
        list_->scrollTo(index);
    } else {
        list_->clearSelection();
        list_->setCurrentIndex({});
    }
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PhoneListDialog::ListSelectionToPhoneList);
    field_->setText(ToQString(phones_.field()));
}

}  // namespace lp
