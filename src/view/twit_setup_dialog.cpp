#include "view/twit_setup_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>

#include "intake/twit_filter.h"
#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"
#include "qt/string_list_model.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kNamesId = 116;
// Beside the resource's controls: the subject words, the twit list and its switch.
constexpr int kSubjectWordsId = 117, kTwitsId = 118, kFilterOnId = 119;

// Frames first, so the controls over them stay on top and take their own
// clicks. The "Field" frame carries no number: 112 is the radio that acts.
constexpr DialogControl kControls[] = {
    {103, kPanel, "", {4, 4, 126, 328}},
    {104, kPanel, "", {134, 4, 234, 328}},
    {kNoId, kGroup, "Field", {12, 12, 110, 96}},
    {110, kRadio, "From User", {10, 20, 94, 22}, kInGroup},
    {111, kRadio, "To User", {10, 44, 94, 22}, kInGroup},
    {112, kRadio, "Subject", {10, 68, 94, 22}, kInGroup},
    {522, kButton, "Add", {12, 118, 52, 28}},
    {523, kButton, "Erase", {70, 118, 52, 28}},
    {kFilterOnId, kCheck, "Filter on", {12, 156, 110, 22}},
    {205, kButton, "Help", {12, 262, 110, 28}},
    {1, kDefaultButton, "Continue", {12, 296, 110, 28}},
    {kNamesId, kList, "", {138, 18, 226, 174}},
    {kNoId, kLabel, "Subject words:", {138, 196, 226, 18}},
    {kSubjectWordsId, kEdit, "", {138, 214, 226, 24}},
    {kNoId, kLabel, "Twits:", {138, 242, 226, 18}},
    {kTwitsId, kList, "", {138, 260, 226, 64}},
};

TwitField FieldOfRadio(int id) {
    switch (id) {
        case 111: return TwitField::kTo;
        case 112: return TwitField::kSubject;
        default: return TwitField::kFrom;
    }
}

}  // namespace

TwitSetupDialog::TwitSetupDialog(AppState& state, Ui& ui, Sound& sound, QWidget* parent)
    : QDialog(parent), setup_(state, ui, sound) {
    SetUpFrame(this, {"TWITS", "Setup Twits", 372, 336});

    DialogControls controls = BuildControls(this, kControls);
    auto* names = controls.Get<QListView>(kNamesId);
    namesModel_ = new StringListModel(setup_.names(), this);
    names->setModel(namesModel_);
    twits_ = controls.Get<QListView>(kTwitsId);
    twitsModel_ = new StringListModel(setup_.twits(), this);
    twits_->setModel(twitsModel_);
    filterOn_ = controls.Get<QCheckBox>(kFilterOnId);
    auto* words = controls.Get<QLineEdit>(kSubjectWordsId);
    words->setMaxLength(static_cast<int>(kMaxTwitText));

    connect(controls.RadioGroup(110), &QButtonGroup::idClicked, this,
            [this](int id) { setup_.SetField(FieldOfRadio(id)); });
    connect(names->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { setup_.SelectName(current.row()); });
    connect(words, &QLineEdit::textEdited, this,
            [this](const QString& text) { setup_.SetSubjectWords(FromQString(text)); });
    connect(filterOn_, &QCheckBox::clicked, this, [this](bool on) {
        setup_.SetFilterOn(on);
        ShowTwits();
    });
    controls.OnClick(522, this, [this] {
        setup_.Add();
        ShowTwits();
    });
    controls.OnClick(523, this, [this] {
        setup_.Erase();
        ShowTwits();
    });
    controls.OnClick(205, this, [this] { setup_.Help(); });
    controls.OnClick(1, this, &QDialog::accept);

    setup_.SetUp();
    namesModel_->Refresh();
    controls.Get<QAbstractButton>(110)->setChecked(true);
    ShowTwits();
}

void TwitSetupDialog::done(int result) {
    changed_ = setup_.Close();
    QDialog::done(result);
}

// Draws what the logic holds: the twits, the selected one and the switch.
// Only the user's pick reaches the logic, not the selection set here.
void TwitSetupDialog::ShowTwits() {
    disconnect(twits_->selectionModel(), nullptr, this, nullptr);
    twitsModel_->Refresh();
    const int selected = setup_.twits().GetSelIndex();
    if (selected >= 0)
        twits_->setCurrentIndex(twitsModel_->index(selected));
    else
        twits_->setCurrentIndex({});
    connect(twits_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { setup_.SelectTwit(current.row()); });
    filterOn_->setChecked(setup_.filterOn());
}

}  // namespace lp
