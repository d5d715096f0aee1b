#include "compose/tagline_setup_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QRadioButton>

#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"
#include "qt/string_list_model.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kListId = 521;
constexpr int kFirstModeId = 526;  // 526 to 529, in TaglineMode order
constexpr int kGuessBestId = 529;
constexpr int kAutoGrabId = 519, kAskId = 520, kConferenceId = 530;
constexpr int kCountId = 533;

// Frames first, so the controls over them take their own clicks; the rest
// of the dialog is its background.
constexpr DialogControl kControls[] = {
    {kNoId, kGroup, "Actions", {10, 44, 160, 126}},
    {kNoId, kGroup, "Options", {178, 44, 196, 100}},
    {kListId, kEditDropDown, "", {10, 10, 446, 26}},
    {526, kRadio, "Don't Change", {20, 66, 146, 22}},
    {527, kRadio, "Pick in Sequence", {20, 92, 146, 22}},
    {528, kRadio, "Pick at Random", {20, 118, 146, 22}},
    {kGuessBestId, kRadio, "Guess Best Match", {20, 144, 146, 22}},
    {kAutoGrabId, kCheck, "Auto-Grab Tagline", {188, 66, 182, 22}},
    {kAskId, kCheck, "Ask When Auto-Grabbing", {188, 92, 182, 22}},
    {kConferenceId, kCheck, "Conference Specific", {188, 118, 182, 22}},
    {522, kButton, "Add", {382, 44, 74, 26}},
    {523, kButton, "Erase", {382, 74, 74, 26}},
    {524, kButton, "Import", {382, 104, 74, 26}},
    {513, kButton, "Search", {382, 134, 74, 26}},
    {kCountId, kLabel, "", {178, 154, 196, 20}},
    {1, kDefaultButton, "OK", {10, 180, 76, 28}},
    {205, kButton, "Help", {94, 180, 76, 28}},
    {501, kButton, "Next", {178, 180, 94, 28}},
    {502, kButton, "Last", {280, 180, 94, 28}},
};

}  // namespace

TaglineSetupDialog::TaglineSetupDialog(AppState& state, TaglineState& tags, Ui& ui, Sound& sound, QWidget* parent)
    : QDialog(parent), setup_(state, tags, ui, sound) {
    SetUpFrame(this, {"TAGLINES", "Setup Taglines", 466, 218});

    DialogControls controls = BuildControls(this, kControls);
    for (QObject* child : children())
        if (auto* frame = qobject_cast<QWidget*>(child); frame && frame->inherits("QGroupBox"))
            frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    list_ = controls.Get<QComboBox>(kListId);
    auto* view = new QListView(list_);
    view->setUniformItemSizes(true);
    list_->setView(view);
    model_ = new StringListModel(setup_.entries(), list_);
    list_->setModel(model_);
    list_->setMaxVisibleItems(20);
    // What is typed is what Add and Erase take: no completion that would
    // turn a new tagline into an entry it begins like.
    list_->setCompleter(nullptr);
    list_->setInsertPolicy(QComboBox::NoInsert);
    connect(list_, &QComboBox::activated, this, [this](int index) { setup_.Select(index); });

    modes_ = controls.RadioGroup(kFirstModeId);
    controls.Get(kGuessBestId)->setEnabled(false);
    autoGrab_ = controls.Get<QCheckBox>(kAutoGrabId);
    askWhenGrabbing_ = controls.Get<QCheckBox>(kAskId);
    conferenceSpecific_ = controls.Get<QCheckBox>(kConferenceId);
    conferenceSpecific_->setEnabled(false);
    count_ = controls.Get<QLabel>(kCountId);
    count_->setAlignment(Qt::AlignCenter);

    auto text = [this] { return FromQString(list_->currentText()); };
    controls.OnClick(522, this, [this, text] {
        setup_.Add(text());
        ShowList();
    });
    controls.OnClick(523, this, [this, text] {
        setup_.Erase(text());
        ShowList();
    });
    controls.OnClick(524, this, [this] {
        setup_.Import();
        ShowList();
    });
    controls.OnClick(513, this, [this] {
        setup_.Search();
        ShowList();
    });
    controls.OnClick(501, this, [this] {
        setup_.Next();
        ShowList();
    });
    controls.OnClick(502, this, [this] {
        setup_.Last();
        ShowList();
    });
    controls.OnClick(205, this, [this] { setup_.Help(); });
    controls.OnClick(1, this, &TaglineSetupDialog::accept);

    setup_.SetUp();
    ShowList();
    if (setup_.selected() < 0) list_->setEditText(ToQString(setup_.openingText()));
    const TaglineOptions options = setup_.options();
    modes_->button(kFirstModeId + static_cast<int>(options.mode))->setChecked(true);
    autoGrab_->setChecked(options.autoGrab);
    askWhenGrabbing_->setChecked(options.askWhenGrabbing);
    conferenceSpecific_->setChecked(options.conferenceSpecific);
}

void TaglineSetupDialog::ShowList() {
    // A list read anew forgets what was typed; with no entry selected the
    // field keeps it.
    const QString typed = list_->currentText();
    {
        QSignalBlocker quiet(list_);
        model_->Refresh();
        list_->setCurrentIndex(setup_.selected());
        if (setup_.selected() < 0) list_->setEditText(typed);
    }
    count_->setText(QString::number(setup_.shownCount()));
}

TaglineOptions TaglineSetupDialog::Chosen() const {
    TaglineOptions chosen;
    chosen.mode = static_cast<TaglineMode>(std::max(0, modes_->checkedId() - kFirstModeId));
    chosen.autoGrab = autoGrab_->isChecked();
    chosen.askWhenGrabbing = askWhenGrabbing_->isChecked();
    chosen.conferenceSpecific = conferenceSpecific_->isChecked();
    return chosen;
}

void TaglineSetupDialog::accept() {
    setup_.Ok(FromQString(list_->currentText()), Chosen());
    QDialog::accept();
}

void TaglineSetupDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QDialog::mousePressEvent(event);
    setup_.PickAgain();
    ShowList();
}

}  // namespace lp
