#include "databases/search_query_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"
#include "qt/string_list_model.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr DialogControl kControls[] = {
    {101, kCheck, "From User", {64, 12, 200, 20}},
    {111, kEditDropDown, "", {64, 34, 238, 24}},
    {102, kCheck, "To User", {64, 56, 200, 20}},
    {112, kEditDropDown, "", {64, 78, 238, 24}},
    {103, kCheck, "Subject", {64, 104, 200, 20}},
    {113, kEditDropDown, "", {64, 126, 238, 24}},
    {104, kCheck, "Message Body", {64, 152, 200, 20}},
    {114, kEditDropDown, "", {64, 174, 238, 24}},
    {105, kCheck, "     Search ALL", {64, 206, 200, 20}},
    {106, kRadio, "And", {320, 34, 80, 22}},
    {107, kRadio, "Or", {320, 60, 80, 22}},
    {1, kDefaultButton, "OK", {320, 126, 80, 28}},
    {2, kButton, "Cancel", {320, 160, 80, 28}},
    {205, kButton, "Help", {320, 194, 80, 28}},
};

constexpr int kDroppedHeight = 250;

// An editable drop-down over list, starting with text; what is typed stays
// within the query's 25 characters.
QComboBox* SetUpCombo(const DialogControls& controls, int id, const StringList* list, const std::string& text,
                      QObject* owner) {
    auto* combo = controls.Get<QComboBox>(id);
    if (list) combo->setModel(new StringListModel(*list, owner));
    combo->setCurrentIndex(-1);
    combo->lineEdit()->setMaxLength(kSearchTextLength);
    combo->setEditText(ToQString(text));
    combo->setMaxVisibleItems(kDroppedHeight / std::max(1, combo->fontMetrics().height()));
    return combo;
}

}  // namespace

SearchQueryDialog::SearchQueryDialog(Settings& settings, const StringList& names, const StringList& subjects, Ui& ui,
                                     QWidget* parent)
    : QDialog(parent), setup_(settings, ui) {
    SetUpFrame(this, {"SEARCH", "Search Query", 420, 240});
    setup_.SetUp();

    DialogControls controls = BuildControls(this, kControls);
    from_ = controls.Get<QCheckBox>(101);
    to_ = controls.Get<QCheckBox>(102);
    subject_ = controls.Get<QCheckBox>(103);
    body_ = controls.Get<QCheckBox>(104);
    all_ = controls.Get<QCheckBox>(105);
    and_ = controls.Get<QRadioButton>(106);

    const SearchFlags& flags = setup_.flags();
    from_->setChecked(flags.useFrom);
    to_->setChecked(flags.useTo);
    subject_->setChecked(flags.useSubject);
    body_->setChecked(flags.useBody);
    all_->setChecked(flags.searchAll);
    (flags.matchAll ? and_ : controls.Get<QRadioButton>(107))->setChecked(true);

    fromText_ = SetUpCombo(controls, 111, &names, setup_.fromText(), this);
    toText_ = SetUpCombo(controls, 112, &names, setup_.toText(), this);
    subjectText_ = SetUpCombo(controls, 113, &subjects, setup_.subjectText(), this);
    SetUpCombo(controls, 114, nullptr, SearchQuerySetup::kBodyText, this);

    controls.OnClick(1, this, &SearchQueryDialog::accept);
    controls.OnClick(2, this, &QDialog::reject);
    controls.OnClick(205, this, [this] { setup_.Help(); });
}

void SearchQueryDialog::accept() {
    setup_.SetFlags({from_->isChecked(), to_->isChecked(), subject_->isChecked(), body_->isChecked(),
                     all_->isChecked(), and_->isChecked()});
    setup_.SetFromText(FromQString(fromText_->currentText()));
    setup_.SetToText(FromQString(toText_->currentText()));
    setup_.SetSubjectText(FromQString(subjectText_->currentText()));
    setup_.Ok();
    QDialog::accept();
}

}  // namespace lp
