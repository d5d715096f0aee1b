#include "tools/phone_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/text_buffer.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "support/fake_ports.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kNotFound = "\r\nNo lp.phn phone file found!\r\nCreating default phone file!";

std::vector<std::string> Entries(const PhoneList& phones) {
    std::vector<std::string> entries;
    for (int i = 0; i < phones.entries().Count(); ++i) entries.emplace_back(phones.entries().At(i));
    return entries;
}

std::string Selected(const PhoneList& phones) {
    std::string selected = "(none)";
    phones.entries().GetSelString(selected, kMaxPhoneEntry);
    return selected;
}

class PhoneListTest : public ::testing::Test {
protected:
    // A list of the given file's bytes, set up.
    void Open(std::string_view bytes) {
        dir.Write("lp.phn", bytes);
        phones.SetUp();
        ui.boxes.clear();
    }
    std::string OnDisk() const { return dir.Read("lp.phn"); }

    test::TempDir dir;
    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    PhoneList phones{dir.path(), edit, ui, sound};
};

TEST_F(PhoneListTest, FirstOpeningCreatesTheDefaultsAndSelectsTheSecond) {
    phones.SetUp();
    EXPECT_THAT(sound.events, ElementsAre(sound::kPhoneList));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kNotFound);
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxStop);
    EXPECT_EQ(OnDisk(), DefaultPhoneFile());
    const auto& defaults = DefaultPhoneEntries();
    for (const std::string& entry : defaults) EXPECT_EQ(entry.size(), 40u) << entry;
    EXPECT_NE(defaults[0].find("(voice)"), std::string::npos);
    EXPECT_NE(defaults[1].find("support bbs"), std::string::npos);
    EXPECT_THAT(Entries(phones), ::testing::UnorderedElementsAre(defaults[0], defaults[1]));
    EXPECT_EQ(Selected(phones), defaults[1]);
    EXPECT_EQ(phones.field(), defaults[1]);
}

TEST_F(PhoneListTest, AFileOfAnotherCaseIsReadSortedAndTheFirstEntryStandsInForThePreselection) {
    dir.Write("LP.PHN", "zed 555-0102\nalpha 555-0101\r" + std::string(300, 'x') + "\r\n");
    phones.SetUp();
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_THAT(Entries(phones), ElementsAre("alpha 555-0101", std::string(255, 'x'), "zed 555-0102"));
    EXPECT_EQ(phones.field(), "alpha 555-0101");

    phones.SetField("beta");
    phones.Add();
    // Written back to the file it came from, in list order.
    EXPECT_EQ(dir.Read("LP.PHN"), "alpha 555-0101\r\nbeta\r\n" + std::string(255, 'x') + "\r\nzed 555-0102\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("lp.phn")));
}

TEST_F(PhoneListTest, AnEmptyFileIsOneEmptyEntry) {
    Open("");
    EXPECT_THAT(Entries(phones), ElementsAre(""));
    EXPECT_EQ(phones.field(), "");
}

TEST_F(PhoneListTest, TheMessagesSelectionFillsTheFieldAsOneLineOfAtMost250) {
    struct Case {
        std::string text;
        std::string field;
    } cases[] = {
        {"BOB\r\nJONES\r\n555-0123", "BOB JONES 555-0123"},
        {std::string(300, 'n'), std::string(250, 'n')},
        // A break counts as the one blank it becomes.
        {std::string(249, 'n') + "\r\nzz", std::string(249, 'n') + " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        edit.Clear();
        edit.Append("Call ");
        int start = edit.TextLength();
        edit.Append(c.text);
        edit.Append(" soon");
        edit.SetSelection(start, edit.TextLength() - 5);
        int from = 0, to = 0;
        edit.GetSelection(&from, &to);
        ASSERT_EQ(edit.TextBetween(from, to), c.text);
        Open("alpha\r\n");
        EXPECT_EQ(phones.field(), c.field);
    }
}

TEST_F(PhoneListTest, AddRefusesOnlyAnEqualEntryWhateverItsCase) {
    Open("BOB JONES 555-0123\r\n");
    phones.SetField("bob jones 555-0123");
    phones.Add();
    phones.SetField("");
    phones.Add();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "\r\nThat entry already exists!");
    EXPECT_EQ(ui.boxes[1].text, "\r\n\r\nNothing to add!");
    for (const auto& box : ui.boxes) EXPECT_EQ(box.style, kBoxInformation);
    EXPECT_EQ(OnDisk(), "BOB JONES 555-0123\r\n");

    // A text that only begins an entry is an entry of its own.
    phones.SetField("BOB");
    phones.Add();
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(Selected(phones), "BOB");
    EXPECT_EQ(OnDisk(), "BOB\r\nBOB JONES 555-0123\r\n");
}

TEST_F(PhoneListTest, EraseRemovesTheFirstEntryBeginningWithTheFieldAndSelectsTheOneBefore) {
    Open("bob\r\nALICE\r\nBetty\r\n");
    phones.SetField("b");
    phones.Erase();
    EXPECT_THAT(Entries(phones), ElementsAre("ALICE", "bob"));
    EXPECT_EQ(Selected(phones), "ALICE");
    EXPECT_EQ(phones.field(), "b");
    EXPECT_EQ(OnDisk(), "ALICE\r\nbob\r\n");

    phones.SetField("alice");
    phones.Erase();
    EXPECT_EQ(Selected(phones), "(none)");
    EXPECT_EQ(OnDisk(), "bob\r\n");

    phones.SetField("zed");
    phones.Erase();
    phones.SetField("");
    phones.Erase();
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nThat string hasn't been ADDed yet!", "\r\n\n\nNothing to erase!"));
    EXPECT_EQ(OnDisk(), "bob\r\n");
}

TEST_F(PhoneListTest, TheFieldHoldsAnEntryWholeAndPasteUsesAllOfIt) {
    const std::string longEntry = "Long " + std::string(250, 'l');
    Open("a\r\n" + longEntry + "\r\n");
    phones.Select(1);
    EXPECT_EQ(phones.field(), longEntry);

    edit.Append("Dear X,");
    edit.SetSelection(5, 6);
    phones.Paste();
    EXPECT_EQ(edit.Text(), "Dear " + longEntry + ",");

    // Erase with the shown text removes that very entry.
    phones.Erase();
    EXPECT_THAT(Entries(phones), ElementsAre("a"));

    // An empty field pastes nothing over the selection: it goes.
    phones.SetField("");
    edit.SetSelection(0, 5);
    phones.Paste();
    EXPECT_EQ(edit.Text(), longEntry + ",");
}

TEST_F(PhoneListTest, TypedBreaksBecomeBlanksAndTheFieldStopsAt255) {
    Open("a\r\n");
    phones.SetField("one\r\ntwo\nthree\rfour");
    EXPECT_EQ(phones.field(), "one two three four");
    phones.SetField(std::string(300, 'w'));
    EXPECT_EQ(phones.field().size(), 255u);
}

TEST_F(PhoneListTest, AFailedRewriteIsReportedAndChangesNothing) {
    dir.MakeDir("prog");
    dir.Write("prog/lp.phn", "alpha\r\nbeta\r\n");
    PhoneList moved(dir.File("prog"), edit, ui, sound);
    moved.SetUp();
    // The program directory is gone before the write.
    std::filesystem::rename(dir.File("prog"), dir.File("gone"));
    moved.SetField("gamma");
    moved.Add();
    moved.SetField("alpha");
    moved.Erase();
    ASSERT_EQ(ui.boxes.size(), 2u);
    for (const auto& box : ui.boxes) {
        EXPECT_THAT(box.text, ::testing::HasSubstr("The phone list was not changed."));
        EXPECT_EQ(box.style, kBoxExclamation);
    }
    EXPECT_THAT(Entries(moved), ElementsAre("alpha", "beta"));
    EXPECT_EQ(moved.field(), "alpha");
    EXPECT_EQ(dir.Read("gone/lp.phn"), "alpha\r\nbeta\r\n");
}

TEST_F(PhoneListTest, AnLpPhnThatWasNotReadIsNeverRewritten) {
    // Beyond the read bound (sparse: it takes no room): rewriting what was
    // read of it would lose the rest.
    constexpr uintmax_t kHuge = 17 * 1024 * 1024;
    dir.Write("lp.phn", "alpha\r\n");
    std::filesystem::resize_file(dir.File("lp.phn"), kHuge);
    phones.SetUp();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "Cannot read " + dir.File("lp.phn") + ": larger than 16 MB\r\nThe phone list stays as it is on disk.");
    phones.SetField("new entry");
    phones.Add();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_THAT(ui.boxes[1].text, ::testing::HasSubstr("so it is not rewritten"));
    EXPECT_THAT(Entries(phones), IsEmpty());
    EXPECT_EQ(std::filesystem::file_size(dir.File("lp.phn")), kHuge);
}

TEST_F(PhoneListTest, HelpShowsItsFiveLines) {
    Open("a\r\n");
    phones.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_THAT(ui.helpShown[0], ElementsAre("Use this dialog to jot down one-line messages such a phone numbers.",
                                             "To steal text from a message, select it then use the Add button.",
                                             "To send a selection to the current message, use the Paste button.",
                                             "The Erase button deletes the current item selection.",
                                             "Later versions will have the dialer feature working. :|"));
}

}  // namespace
}  // namespace lp
