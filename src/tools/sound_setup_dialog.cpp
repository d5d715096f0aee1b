#include "tools/sound_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "qt/dialog_controls.h"
#include "qt/qt_paths.h"
#include "tables/sound_events.h"
#include "tools/sounds.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kPathId = 101, kEventsId = 102, kEnableId = 108;

constexpr DialogControl kControls[] = {
    {kNoId, kLabel, "Path/File", {10, 12, 64, 22}},
    {kPathId, kEdit, "", {76, 10, 300, 24}},
    {349, kButton, "F", {382, 10, 24, 24}},
    {kEventsId, kDropDown, "", {76, 44, 220, 26}},
    {kEnableId, kCheck, "Enable", {306, 46, 100, 22}},
    {518, kButton, "Tryout", {10, 84, 72, 28}},
    {529, kButton, "Defaults", {88, 84, 72, 28}},
    {205, kButton, "Help", {166, 84, 72, 28}},
    {1, kDefaultButton, "OK", {256, 84, 72, 28}},
    {2, kButton, "Cancel", {334, 84, 72, 28}},
};

}  // namespace

SoundSetupDialog::SoundSetupDialog(Sounds& sounds, Ui& ui, QWidget* parent) : QDialog(parent), setup_(sounds, ui) {
    SetUpFrame(this, {"SOUNDS", "Setup Sounds", 416, 122});

    DialogControls controls = BuildControls(this, kControls);
    path_ = controls.Get<QLineEdit>(kPathId);
    path_->setMaxLength(static_cast<int>(kMaxSoundPath));
    enabled_ = controls.Get<QCheckBox>(kEnableId);
    events_ = controls.Get<QComboBox>(kEventsId);
    // The row of a name is its event number: the names go in as the table
    // has them, never sorted again.
    for (const sound::Event& event : sound::kEvents) events_->addItem(QString::fromLatin1(event.name));
    events_->setMaxVisibleItems(sound::kEventCount);

    connect(events_, &QComboBox::activated, this, [this](int row) {
        TakeFields();
        setup_.Pick(row);
        ShowEvent();
    });
    controls.OnClick(349, this, [this] {
        TakeFields();
        setup_.Browse();
        ShowEvent();
    });
    controls.OnClick(518, this, [this] { setup_.Tryout(); });
    controls.OnClick(529, this, [this] {
        TakeFields();
        setup_.Defaults();
    });
    controls.OnClick(205, this, [this] { setup_.Help(); });
    controls.OnClick(1, this, &SoundSetupDialog::accept);
    controls.OnClick(2, this, &QDialog::reject);

    setup_.SetUp();
    ShowEvent();
}

void SoundSetupDialog::ShowEvent() {
    events_->setCurrentIndex(setup_.current());
    path_->setText(NativePath(setup_.path()));
    enabled_->setChecked(setup_.enabled());
}

void SoundSetupDialog::TakeFields() {
    setup_.SetPath(PathFromNative(path_->text()));
    setup_.SetEnabled(enabled_->isChecked());
}

void SoundSetupDialog::accept() {
    TakeFields();
    setup_.Ok();
    QDialog::accept();
}

}  // namespace lp
