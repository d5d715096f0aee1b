#include "compose/steal_tagline_dialog.h"

#include <QCheckBox>
#include <QLineEdit>

#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr DialogControl kControls[] = {
    {101, kEdit, "", {10, 12, 440, 24}},
    {102, kCheck, "stop stealing!", {10, 46, 140, 22}},
    {103, kCheck, "stop asking!", {160, 46, 140, 22}},
    {1, kDefaultButton, "OK", {10, 80, 72, 28}},
    {2, kButton, "Cancel", {90, 80, 72, 28}},
    {kNoId, kLabel, "You may edit.", {176, 84, 140, 20}},
};

}  // namespace

StealTaglineDialog::StealTaglineDialog(const StealTagline& start, QWidget* parent) : QDialog(parent) {
    SetUpFrame(this, {"STEALTAG", "Stealing Tagline...", 460, 118});

    DialogControls controls = BuildControls(this, kControls);
    text_ = controls.Get<QLineEdit>(101);
    // The grab buffer is shown whole; OK takes what a tagline may hold.
    text_->setMaxLength(kMaxGrabLength);
    text_->setText(ToQString(start.text));
    text_->setCursorPosition(0);
    stopStealing_ = controls.Get<QCheckBox>(102);
    stopStealing_->setChecked(start.stopStealing);
    stopAsking_ = controls.Get<QCheckBox>(103);
    stopAsking_->setChecked(start.stopAsking);
    controls.OnClick(1, this, &QDialog::accept);
    controls.OnClick(2, this, &QDialog::reject);
}

StealTagline StealTaglineDialog::Choice() const {
    return {FromQString(text_->text()).substr(0, kMaxStolenLength), stopStealing_->isChecked(),
            stopAsking_->isChecked()};
}

}  // namespace lp
