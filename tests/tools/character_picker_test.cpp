#include "tools/character_picker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text_buffer.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "support/fake_ports.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The middle of the cell of code, in the dialog's pixels.
int CellX(int code) { return (code % kGridColumns) * kGridCell + kGlyphInset + 10; }
int CellY(int code) { return (code / kGridColumns) * kGridCell + kGlyphInset + 10; }

TEST(CharacterGridTest, ClicksMapToTheirCellsAndOnlyThe256CodesCount) {
    struct Case {
        int x, y;
        std::optional<int> code;
    } cases[] = {
        {430, 46, 65},  // column 21 of row 2: "A"
        {6, 6, 0},      // the first cell's corners
        {25, 25, 0},
        {26, 6, 1},
        {5, 6, {}},    // left of the first cell
        {6, 5, {}},    // above it
        {-14, 6, {}},  // a negative x is no column
        {446, 6, {}},  // column 22
        {6, 246, {}},  // row 12
        {CellX(255), CellY(255), 255},
        {CellX(255) + 20, CellY(255), {}},  // the eight empty cells of row 11
        {445, 245, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(CodeAt(c.x, c.y), c.code);
    }
    // In frame 100, which stands 8 pixels further in: inside the cell a click hits.
    EXPECT_EQ(GlyphPoint(65), (GridPoint{426, 46}));
    EXPECT_EQ(GlyphPoint(255), (GridPoint{13 * 20 + 6, 11 * 20 + 6}));
}

class CharacterPickerTest : public ::testing::Test {
protected:
    CharacterPickerTest() {
        picker.OnRedraw([this] { ++redraws; });
        picker.SetUp();
    }
    void PickCode(int code) { picker.Pick(CellX(code), CellY(code)); }

    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    CharacterPicker picker{edit, ui, sound};
    int redraws = 0;
};

TEST_F(CharacterPickerTest, PicksUpToNineteenCharacters) {
    EXPECT_THAT(sound.events, ElementsAre(sound::kCharacterPicker));
    PickCode(0xC9);
    PickCode(0xCD);
    EXPECT_EQ(picker.pickedText(), "\xC9\xCD");
    EXPECT_EQ(redraws, 3);  // set-up and each pick
    for (int i = 0; i < 17; ++i) PickCode('A' + i);
    EXPECT_EQ(picker.pickedText().size(), 19u);
    EXPECT_THAT(ui.boxes, IsEmpty());

    PickCode('Z');
    // Full: even a click beside the grid is told so.
    picker.Pick(1, 1);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Limit is 19 characters.");
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxOk);
    EXPECT_EQ(picker.pickedText().size(), 19u);
}

TEST_F(CharacterPickerTest, ZeroAndTheLineBreakCodesAppendNothing) {
    for (int code : {0, 10, 13}) PickCode(code);
    picker.Pick(CellX(255) + 20, CellY(255));
    EXPECT_EQ(picker.pickedText(), "");
    // Every other control code is a glyph like any character.
    for (int code : {1, 9, 12, 27, 127, 227}) PickCode(code);
    EXPECT_EQ(picker.pickedText(), "\x01\x09\x0C\x1B\x7F\xE3");
}

TEST_F(CharacterPickerTest, BackupDropsTheLastAndClearEmpties) {
    picker.Backup();
    EXPECT_THAT(ui.Texts(), ElementsAre("Nothing to delete!"));
    EXPECT_EQ(ui.boxes[0].style, kBoxOk);
    PickCode('A');
    PickCode('B');
    PickCode('C');
    picker.Backup();
    EXPECT_EQ(picker.pickedText(), "AB");
    picker.Clear();
    EXPECT_EQ(picker.pickedText(), "");
    EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(CharacterPickerTest, ClosingPutsThePickInPlaceOfTheSelectionOnce) {
    edit.Append("Hello world\r\nbye");
    edit.SetSelection(6, 11);
    edit.SetVisible(false);  // behind the colour-text view
    PickCode(0xB0);
    PickCode('!');
    picker.Close();
    EXPECT_EQ(edit.Text(), "Hello \xB0!\r\nbye");
    EXPECT_EQ(edit.CaretPosition(), 8);
    picker.Close();
    EXPECT_EQ(edit.Text(), "Hello \xB0!\r\nbye");
}

TEST_F(CharacterPickerTest, ClosingWithNothingPickedLeavesTextAndSelection) {
    edit.Append("Hello world");
    edit.SetSelection(6, 11);
    edit.SetModified(false);
    picker.Close();
    int start = 0, end = 0;
    edit.GetSelection(&start, &end);
    EXPECT_EQ(edit.Text(), "Hello world");
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    EXPECT_FALSE(edit.IsModified());
}

TEST_F(CharacterPickerTest, HelpShowsItsFiveLines) {
    picker.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_THAT(ui.helpShown[0],
                ElementsAre("This dialog lets insert special characters into your message.", "",
                            "Click on one or more characters to insert. They are shown", "at bottem of dialog.",
                            "Click on OK to insert characters into your message at cursor."));
}

}  // namespace
}  // namespace lp
