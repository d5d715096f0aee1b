#include "tools/system_setup_dialog.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "qt/dialog_controls.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kStartAskId = 191, kStartEraseId = 192, kStartRepAskId = 193, kStartRepEraseId = 194;
constexpr int kExitSaveAskId = 195, kExitSaveId = 196, kExitAskId = 197, kExitEraseId = 198;
constexpr int kBarLeftId = 201, kBarRightId = 202, kBarHideId = 203;
constexpr int kComboTopId = 204, kComboBottomId = 215, kComboHideId = 206;
constexpr int kQuoteSeparatorId = 208, kQuoteBoxId = 113, kStyleId = 114;
constexpr int kTitleClockId = 441, kTitleVersionId = 442, kTitleAlternateId = 443;
constexpr int kTearlineShownId = 209, kTearlineCharId = 212, kTaglineSeparatorId = 207;
constexpr int kQuickLoadId = 109, kWordWrapId = 108, kLeftMarginId = 210, kRightMarginId = 211;

// The controls the settings have no place for: shown as they always are,
// and the user cannot change them.
constexpr int kFixedIds[] = {kStartRepAskId, kStartRepEraseId, kExitSaveAskId, kExitSaveId,      kBarLeftId,
                             kComboTopId,    kComboHideId,     kStyleId,       kTearlineShownId, kWordWrapId};
constexpr int kAlwaysCheckedIds[] = {kStartRepAskId, kExitSaveAskId, kComboBottomId, kTearlineShownId, kWordWrapId};
constexpr int kNumberIds[] = {kQuoteSeparatorId, kTearlineCharId, kTaglineSeparatorId, kLeftMarginId, kRightMarginId};

// The lines inside the question frames part each pair of radio buttons
// from the next, so every question is a choice of its own.
constexpr DialogControl kControls[] = {
    {kNoId, kGroup, "At startup", {10, 8, 240, 124}},
    {kStartAskId, kRadio, "Ask about", {12, 20, 216, 22}, kInGroup},
    {kStartEraseId, kRadio, "Erase WORK directory", {12, 42, 216, 22}, kInGroup},
    {kNoId, kLine, "", {12, 68, 216, 2}, kInGroup},
    {kStartRepAskId, kRadio, "Ask about", {12, 74, 216, 22}, kInGroup},
    {kStartRepEraseId, kRadio, "Erase REP packet", {12, 96, 216, 22}, kInGroup},
    {kNoId, kGroup, "At exit", {10, 136, 240, 124}},
    {kExitSaveAskId, kRadio, "Ask about", {12, 20, 216, 22}, kInGroup},
    {kExitSaveId, kRadio, "Save OUTBOX to REP packet", {12, 42, 216, 22}, kInGroup},
    {kNoId, kLine, "", {12, 68, 216, 2}, kInGroup},
    {kExitAskId, kRadio, "Ask about", {12, 74, 216, 22}, kInGroup},
    {kExitEraseId, kRadio, "Erase WORK directory", {12, 96, 216, 22}, kInGroup},
    {kNoId, kGroup, "Margins", {10, 264, 240, 56}},
    {kNoId, kLabel, "Left", {12, 24, 40, 22}, kInGroup},
    {kLeftMarginId, kEdit, "", {52, 22, 50, 24}, kInGroup},
    {kNoId, kLabel, "Right", {122, 24, 44, 22}, kInGroup},
    {kRightMarginId, kEdit, "", {166, 22, 50, 24}, kInGroup},

    {kNoId, kGroup, "Button Bar", {260, 8, 120, 98}},
    {kBarLeftId, kRadio, "Left", {12, 20, 100, 22}, kInGroup},
    {kBarRightId, kRadio, "Right", {12, 44, 100, 22}, kInGroup},
    {kBarHideId, kRadio, "Hide", {12, 68, 100, 22}, kInGroup},
    {kNoId, kGroup, "Combo Lists", {260, 110, 120, 98}},
    {kComboTopId, kRadio, "Top", {12, 20, 100, 22}, kInGroup},
    {kComboBottomId, kRadio, "Bottom", {12, 44, 100, 22}, kInGroup},
    {kComboHideId, kRadio, "Hide", {12, 68, 100, 22}, kInGroup},
    {kNoId, kGroup, "Window Title", {260, 212, 120, 98}},
    {kTitleClockId, kRadio, "Clock", {12, 20, 100, 22}, kInGroup},
    {kTitleVersionId, kRadio, "Version", {12, 44, 100, 22}, kInGroup},
    {kTitleAlternateId, kRadio, "Alternate", {12, 68, 100, 22}, kInGroup},

    {kNoId, kGroup, "Quote Separator", {390, 8, 200, 84}},
    {kQuoteSeparatorId, kEdit, "", {12, 22, 50, 24}, kInGroup},
    {kQuoteBoxId, kCheck, "Quote Box", {12, 52, 100, 22}, kInGroup},
    {kStyleId, kButton, "Style", {120, 50, 66, 26}, kInGroup},
    {kNoId, kGroup, "QWK compatibility", {390, 98, 200, 100}},
    {kTearlineShownId, kCheck, "Show Tearline", {12, 20, 180, 22}, kInGroup},
    {kNoId, kLabel, "Tearline Character", {12, 46, 128, 22}, kInGroup},
    {kTearlineCharId, kEdit, "", {140, 44, 50, 24}, kInGroup},
    {kNoId, kLabel, "Tagline Separator", {12, 72, 128, 22}, kInGroup},
    {kTaglineSeparatorId, kEdit, "", {140, 70, 50, 24}, kInGroup},
    {kNoId, kGroup, "Quick-Load", {390, 204, 200, 52}},
    {kQuickLoadId, kCheck, "Enable", {12, 22, 180, 22}, kInGroup},
    {kNoId, kGroup, "Word Wrap", {390, 260, 200, 52}},
    {kWordWrapId, kCheck, "Enable", {12, 22, 180, 22}, kInGroup},

    {529, kButton, "Defaults", {10, 330, 80, 28}},
    {205, kButton, "Help", {96, 330, 80, 28}},
    {1, kDefaultButton, "OK", {424, 330, 80, 28}},
    {2, kButton, "Cancel", {510, 330, 80, 28}},
};

}  // namespace

SystemSetupDialog::SystemSetupDialog(Settings& settings, WindowSteps& window, Ui& ui, QWidget* parent)
    : QDialog(parent), setup_(settings, window, ui) {
    SetUpFrame(this, {"SYSTEM", "Setup System", 600, 368});

    DialogControls controls = BuildControls(this, kControls);
    for (int id : kAlwaysCheckedIds) controls.Get<QAbstractButton>(id)->setChecked(true);
    for (int id : kFixedIds) controls.Get(id)->setEnabled(false);
    // Three characters at most, so what OK parses is what the field shows.
    for (int id : kNumberIds) controls.Get<QLineEdit>(id)->setMaxLength(3);

    controls.OnClick(529, this, [this] { setup_.Defaults(); });
    controls.OnClick(205, this, [this] { setup_.Help(); });
    controls.OnClick(1, this, &SystemSetupDialog::accept);
    controls.OnClick(2, this, &QDialog::reject);

    setup_.SetUp();
    ShowFields();
}

bool SystemSetupDialog::Checked(int id) const { return findChild<QAbstractButton*>(QString::number(id))->isChecked(); }

void SystemSetupDialog::Check(int id, bool checked) {
    findChild<QAbstractButton*>(QString::number(id))->setChecked(checked);
}

QString SystemSetupDialog::Text(int id) const { return findChild<QLineEdit*>(QString::number(id))->text(); }

void SystemSetupDialog::SetText(int id, const std::string& text) {
    findChild<QLineEdit*>(QString::number(id))->setText(QString::fromStdString(text));
}

void SystemSetupDialog::ShowFields() {
    const SystemFields& f = setup_.fields();
    Check(f.askEraseWorkAtStart ? kStartAskId : kStartEraseId, true);
    Check(f.askEraseWorkAtExit ? kExitAskId : kExitEraseId, true);
    Check(f.buttonBar == 0 ? kBarLeftId : f.buttonBar == 1 ? kBarRightId : kBarHideId, true);
    Check(f.titleMode == 0 ? kTitleClockId : f.titleMode == 1 ? kTitleVersionId : kTitleAlternateId, true);
    SetText(kTaglineSeparatorId, f.taglineSeparator);
    SetText(kQuoteSeparatorId, f.quoteSeparator);
    SetText(kTearlineCharId, f.tearlineChar);
    SetText(kLeftMarginId, f.leftMargin);
    SetText(kRightMarginId, f.rightMargin);
    Check(kQuoteBoxId, f.quoteBox);
}

void SystemSetupDialog::TakeFields() {
    SystemFields& f = setup_.fields();
    f.askEraseWorkAtStart = Checked(kStartAskId);
    f.buttonBar = Checked(kBarLeftId) ? 0 : Checked(kBarRightId) ? 1 : 2;
    f.askEraseWorkAtExit = Checked(kExitAskId);
    f.titleMode = Checked(kTitleClockId) ? 0 : Checked(kTitleVersionId) ? 1 : 2;
    f.taglineSeparator = Text(kTaglineSeparatorId).toStdString();
    f.quoteSeparator = Text(kQuoteSeparatorId).toStdString();
    f.tearlineChar = Text(kTearlineCharId).toStdString();
    f.leftMargin = Text(kLeftMarginId).toStdString();
    f.rightMargin = Text(kRightMarginId).toStdString();
    f.quoteBox = Checked(kQuoteBoxId);
}

void SystemSetupDialog::accept() {
    TakeFields();
    setup_.Ok();
    QDialog::accept();
}

}  // namespace lp
