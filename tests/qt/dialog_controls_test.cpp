#include "qt/dialog_controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "qt/cp437_font.h"

namespace lp {
namespace {

using enum ControlKind;

// One row of every kind, with two runs of radio buttons and a group that
// holds controls of its own.
constexpr DialogControl kEveryKind[] = {
    {1, kDefaultButton, "OK", {10, 10, 80, 28}},
    {2, kButton, "Cancel", {100, 10, 80, 28}},
    {120, kCheck, "Wrap", {10, 44, 90, 22}},
    {121, kEdit, "start", {110, 44, 120, 24}},
    {122, kLabel, "Caption", {240, 44, 80, 20}},
    {123, kList, "", {10, 76, 200, 80}},
    {124, kDropDown, "", {220, 76, 120, 26}},
    {125, kEditDropDown, "", {220, 110, 120, 26}},
    {126, kColumnList, "", {350, 76, 200, 80}},
    {127, kColumnDropDown, "", {350, 164, 200, 26}},
    {130, kGroup, "Type", {10, 164, 120, 80}},
    {131, kRadio, "Public", {12, 22, 90, 22}, kInGroup},
    {132, kRadio, "Private", {12, 48, 90, 22}, kInGroup},
    {140, kRadio, "Left", {140, 170, 80, 22}},
    {141, kRadio, "Right", {140, 196, 80, 22}},
    {150, kPanel, "", {230, 164, 100, 40}},
    {151, kLine, "", {230, 210, 100, 2}},
    {160, kCustom, "Drawn", {230, 220, 60, 20}},
    {kNoId, kLabel, "Unnamed", {300, 220, 60, 20}},
};

// What each kind shows as its text, read back from the widget.
QString TextOf(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
    return {};
}

bool IsKind(QWidget* widget, ControlKind kind) {
    auto* combo = qobject_cast<QComboBox*>(widget);
    auto* frame = qobject_cast<QFrame*>(widget);
    // Rows laid out in columns are drawn in the CP437 font, the others in the dialog's.
    const bool inColumns = widget->font() == Cp437Font() && QFontInfo(widget->font()).fixedPitch();
    switch (kind) {
        case kButton:
        case kDefaultButton: return qobject_cast<QPushButton*>(widget);
        case kRadio: return qobject_cast<QRadioButton*>(widget);
        case kCheck: return qobject_cast<QCheckBox*>(widget);
        case kEdit: return qobject_cast<QLineEdit*>(widget);
        case kLabel: return qobject_cast<QLabel*>(widget);
        case kList: return qobject_cast<QListView*>(widget) && !inColumns;
        case kColumnList: return qobject_cast<QListView*>(widget) && inColumns;
        case kDropDown: return combo && !combo->isEditable() && !inColumns;
        case kColumnDropDown: return combo && !combo->isEditable() && inColumns;
        case kEditDropDown: return combo && combo->isEditable();
        case kGroup: return qobject_cast<QGroupBox*>(widget);
        case kPanel: return frame && frame->frameShape() == QFrame::Panel;
        case kLine: return frame && frame->frameShape() == QFrame::HLine;
        case kCustom: return widget->property("custom").toBool();
    }
    return false;
}

class DialogControlsTest : public ::testing::Test {
protected:
    DialogControlsTest() {
        controls = BuildControls(&dialog, kEveryKind, [this](const DialogControl& row, QWidget* parent) {
            customText = row.text;
            auto* drawn = new QWidget(parent);
            drawn->setProperty("custom", true);
            return drawn;
        });
    }

    QDialog dialog;
    DialogControls controls;
    QString customText;
};

TEST_F(DialogControlsTest, EveryRowIsMadeAsItsKindNamedPlacedAndCaptioned) {
    QWidget* group = controls.Get(130);
    for (const DialogControl& row : kEveryKind) {
        if (row.id == kNoId) continue;
        SCOPED_TRACE(row.id);
        QWidget* widget = controls.Get(row.id);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(dialog.findChild<QWidget*>(QString::number(row.id)), widget);
        EXPECT_TRUE(IsKind(widget, row.kind));
        EXPECT_EQ(widget->geometry(), row.rect);
        EXPECT_EQ(widget->parentWidget(), row.inGroup ? group : &dialog);
        if (row.kind != kCustom) {
            EXPECT_EQ(TextOf(widget), QString::fromLatin1(row.text));
        }
    }
    EXPECT_EQ(customText, "Drawn");
}

TEST_F(DialogControlsTest, ARowWithoutANumberIsMadeButNotNamed) {
    QStringList unnamed;
    for (QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->objectName().isEmpty()) unnamed << label->text();
    }
    EXPECT_EQ(unnamed, QStringList{"Unnamed"});
    EXPECT_EQ(controls.Get(kNoId), nullptr);
}

TEST_F(DialogControlsTest, EachRunOfRadioButtonsIsOneExclusiveGroup) {
    QButtonGroup* type = controls.RadioGroup(131);
    QButtonGroup* side = controls.RadioGroup(140);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(controls.RadioGroup(132), type);
    EXPECT_EQ(controls.RadioGroup(141), side);
    EXPECT_NE(type, side);
    EXPECT_EQ(type->button(132), controls.Get(132)) << "a radio's id in its group is its control number";

    controls.Get<QRadioButton>(131)->click();
    controls.Get<QRadioButton>(140)->click();
    controls.Get<QRadioButton>(132)->click();
    EXPECT_FALSE(controls.Get<QRadioButton>(131)->isChecked());
    EXPECT_TRUE(controls.Get<QRadioButton>(132)->isChecked());
    EXPECT_TRUE(controls.Get<QRadioButton>(140)->isChecked()) << "the other run keeps its choice";
}

TEST_F(DialogControlsTest, EnterPressesTheDefaultButtonWhereverTheFocusIs) {
    int okClicks = 0, cancelClicks = 0;
    controls.OnClick(1, &dialog, [&] { ++okClicks; });
    controls.OnClick(2, &dialog, [&] { ++cancelClicks; });
    dialog.show();
    auto* cancel = controls.Get<QPushButton>(2);
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(cancelClicks, 0);
}

TEST_F(DialogControlsTest, AnEditableDropDownTakesTypingAsTyped) {
    auto* combo = controls.Get<QComboBox>(125);
    combo->addItems({"JOHN SMITH", "ALL"});
    combo->setCurrentIndex(-1);
    // Completion works on the focused field only, as the user types.
    dialog.show();
    dialog.activateWindow();
    combo->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(combo->lineEdit(), "jo");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->currentText(), "jo");
    EXPECT_EQ(combo->count(), 2) << "typing adds no entry";
}

}  // namespace
}  // namespace lp
