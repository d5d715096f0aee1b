#include <QGroupBox>
#include <QImage>
#include <QTest>
#include <QWindow>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/text_buffer.h"
#include "tables/sound_events.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "support/scripted_ui.h"
#include "tools/character_picker.h"
#include "tools/qt_tools_dialogs.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;
using ::testing::ElementsAre;

// A real click, delivered through the window as a mouse would, so it lands
// on whatever widget lies under the point.
void ClickAt(QWidget* dialog, QPoint where) { QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, where); }

// The dark pixels of an 8 x 12 cell of the dialog at (x, y): a glyph drawn
// there has some, an empty cell none.
int InkIn(QWidget* dialog, int x, int y) {
    QImage image = dialog->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    int ink = 0;
    for (int dy = 0; dy < 12; ++dy)
        for (int dx = 0; dx < 8; ++dx)
            if (image.pixelColor(QPointF(x + dx, y + dy).toPoint() * ratio).lightness() < 100) ++ink;
    return ink;
}

// Where code is drawn, in the dialog's pixels.
QPoint GlyphInDialog(int code) {
    GridPoint at = GlyphPoint(code);
    return {kGridFrameLeft + at.x, kGridFrameTop + at.y};
}

class CharacterPickerDialogTest : public ::testing::Test {
protected:
    CharacterPickerDialogTest() {
        edit.Append("Hello world");
        edit.SetSelection(6, 11);
    }
    void TearDown() override { test::ExpectModalsDone(); }

    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    QtToolsDialogs dialogs{nullptr, ui, sound};
};

TEST_F(CharacterPickerDialogTest, DrawsTheGridPicksByClickAndOkInserts) {
    int inkA = 0, inkZero = 0, sampleBefore = 0, sampleAfter = 0;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "ASCII");
        EXPECT_EQ(dialog->windowTitle(), "Character Picker");
        EXPECT_EQ(Child<QGroupBox>(dialog, "101")->title(), "Sample");
        for (const char* id : {"100", "102", "103", "105", "106", "205", "530"}) Child(dialog, id);
        inkA = InkIn(dialog, GlyphInDialog(65).x(), GlyphInDialog(65).y());
        inkZero = InkIn(dialog, GlyphInDialog(0).x(), GlyphInDialog(0).y());
        sampleBefore = InkIn(dialog, kSampleLeft, kSampleTop);
        ClickAt(dialog, {430, 46});
        sampleAfter = InkIn(dialog, kSampleLeft, kSampleTop);
        ClickChild(dialog, "1");
    });
    dialogs.RunCharacterPicker(edit);
    EXPECT_THAT(sound.events, ElementsAre(sound::kCharacterPicker));
    EXPECT_GT(inkA, 0);
    EXPECT_EQ(inkZero, 0);
    EXPECT_EQ(sampleBefore, 0);
    EXPECT_GT(sampleAfter, 0);
    EXPECT_EQ(edit.Text(), "Hello A");
}

TEST_F(CharacterPickerDialogTest, EscapeAndTheCloseBoxInsertToo) {
    OnNextModal([&](QWidget* dialog) {
        ClickAt(dialog, GlyphInDialog(0xDB));
        ClickAt(dialog, GlyphInDialog(0xB1));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    dialogs.RunCharacterPicker(edit);
    EXPECT_EQ(edit.Text(), "Hello \xDB\xB1");

    OnNextModal([&](QWidget* dialog) {
        ClickAt(dialog, GlyphInDialog('!'));
        dialog->close();
    });
    dialogs.RunCharacterPicker(edit);
    EXPECT_EQ(edit.Text(), "Hello \xDB\xB1!");
}

TEST_F(CharacterPickerDialogTest, ButtonsBackUpAndClearAndNothingPickedLeavesTheSelection) {
    OnNextModal([&](QWidget* dialog) {
        ClickChild(dialog, "105");  // nothing to delete yet
        ClickAt(dialog, GlyphInDialog('x'));
        ClickAt(dialog, GlyphInDialog('y'));
        ClickChild(dialog, "105");
        ClickChild(dialog, "106");
        ClickChild(dialog, "205");
        ClickChild(dialog, "1");
    });
    dialogs.RunCharacterPicker(edit);
    EXPECT_THAT(ui.Texts(), ElementsAre("Nothing to delete!"));
    EXPECT_EQ(ui.helpShown.size(), 1u);
    int start = 0, end = 0;
    edit.GetSelection(&start, &end);
    EXPECT_EQ(edit.Text(), "Hello world");
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
}

}  // namespace
}  // namespace lp
