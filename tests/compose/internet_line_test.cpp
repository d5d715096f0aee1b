#include "compose/internet_line.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "compose/compose_dialogs.h"
#include "compose/taglines.h"
#include "compose/typing_rules.h"
#include "formats/qwk_header.h"
#include "platform/text_buffer.h"
#include "state/app_state.h"
#include "support/quiet_views.h"
#include "support/clock.h"
#include "support/fake_ports.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

// Answers each INTERNET run with the next queued rows (nothing: Cancel) and
// keeps the rows each run opened with; sends to JOHN SMITH.
class FakeInternetDialog : public ComposeDialogs {
public:
    std::optional<SendChoice> RunSend(const SendStart&) override {
        return SendChoice{"JOHN SMITH", "Lists", "Main Board - 0", true};
    }
    std::optional<InternetRows> RunInternet(const InternetRows& start) override {
        starts.push_back(start);
        std::optional<InternetRows> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<InternetRows>> answers;
    std::vector<InternetRows> starts;
};

// A text's length in the box, where a line break counts one.
int BoxLength(const std::string& text) {
    TextBuffer box;
    box.Append(text);
    return box.TextLength();
}

InternetRows AddressedTo(const std::string& address, bool checked = true) {
    InternetRows rows = InternetStartRows();
    rows[kInternetToRow] = {address, checked};
    return rows;
}

class InternetLineTest : public ::testing::Test {
protected:
    InternetLineTest() {
        // The typing rules run on every change, as in the window: the line
        // the caret ends on must not be indented or wrapped by them.
        state.settings.leftMargin = 4;
        state.settings.rightMargin = 60;
        edit.SetChangeHandler([this] { rules.Apply(edit, state.settings, state.editBusy); });
        state.header().to = "JANE DOE                 ";
    }

    void Place(std::optional<InternetRows> answer) {
        dialogs.answers.push_back(std::move(answer));
        PlaceInternetHeader(state, edit, dialogs);
    }

    AppState state;
    TextBuffer edit;
    TypingRules rules;
    FakeInternetDialog dialogs;
};

TEST_F(InternetLineTest, OpensWithTheSameRowsEveryTime) {
    InternetRows changed = AddressedTo("jane@example.org", false);
    changed[3] = {"typed", true};
    Place(changed);
    Place(std::nullopt);

    ASSERT_EQ(dialogs.starts.size(), 2u);
    const InternetRows expected = {{{"", true},
                                    {"subj", true},
                                    {"group", true},
                                    {"ref", false},
                                    {"fol", false},
                                    {"sum", false},
                                    {"key", false},
                                    {"dist", false}}};
    EXPECT_EQ(dialogs.starts[0], expected);
    EXPECT_EQ(dialogs.starts[1], expected);
}

TEST_F(InternetLineTest, OkPutsTheBlockInFrontWithTheCaretBehindIt) {
    struct Case {
        const char* name;
        std::string before;
        int selectFrom, selectTo;
        InternetRows rows;
        std::string after;
    };
    InternetRows everyRowChecked = AddressedTo("bob@example.net");
    for (InternetRow& row : everyRowChecked) row.checked = true;
    std::string longAddress = std::string(70, 'a') + "@example.org";
    const Case cases[] = {
        {"empty box", "", 0, 0, AddressedTo("jane@example.org"), "@TO: jane@example.org\r\n\r\n"},
        {"to unchecked", "Hello\r\n", 3, 3, AddressedTo("jane@example.org", false), "\r\nHello\r\n"},
        {"a selection is not replaced", "Hello there", 2, 7, AddressedTo("a@b.c"), "@TO: a@b.c\r\n\r\nHello there"},
        {"other rows put nothing in", "", 0, 0, everyRowChecked, "@TO: bob@example.net\r\n\r\n"},
        {"one-character first line not indented", "A\r\nB", 4, 4, AddressedTo("x@y.z"), "@TO: x@y.z\r\n\r\nA\r\nB"},
        {"address cut to 72", "", 0, 0, AddressedTo(longAddress), "@TO: " + longAddress.substr(0, 72) + "\r\n\r\n"},
        {"pasted line breaks become blanks", "", 0, 0, AddressedTo("a@b\r\nc\nd"), "@TO: a@b  c d\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SystemInsertion setUp(state);
            edit.Clear();
            edit.Append(c.before);
        }
        edit.SetSelection(c.selectFrom, c.selectTo);
        Place(c.rows);

        EXPECT_EQ(edit.Text(), c.after);
        int start = -1, end = -1;
        edit.GetSelection(&start, &end);
        const int inserted = BoxLength(c.after) - BoxLength(c.before);
        EXPECT_EQ(start, inserted);
        EXPECT_EQ(end, inserted);
        EXPECT_FALSE(state.editBusy);
        EXPECT_EQ(state.header().to, "JANE DOE                 ");
    }
}

TEST_F(InternetLineTest, CancelChangesNothing) {
    edit.Append("Hello\r\n");
    edit.SetSelection(2, 4);
    Place(std::nullopt);
    EXPECT_EQ(edit.Text(), "Hello\r\n");
    int start = -1, end = -1;
    edit.GetSelection(&start, &end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 4);
}

TEST_F(InternetLineTest, TheNewerBlockComesFirst) {
    edit.Append("Body");
    Place(AddressedTo("old@example.org"));
    Place(AddressedTo("new@example.org"));
    EXPECT_EQ(edit.Text(), "@TO: new@example.org\r\n\r\n@TO: old@example.org\r\n\r\nBody");
}

// The longest address makes a line of exactly the length sending keeps, so
// the gateway reads it whole from the outbox file.
TEST_F(InternetLineTest, TheLongestLineGoesOutWholeToTheOutbox) {
    test::TempDir dir;
    state.programDirectory = dir.path();
    PacketInfo& info = state.packetInfo();
    info.bbsName = "Lark's Nest BBS";
    info.packetId = "0,LARKNEST";
    info.userName = "JANE DOE";
    DeriveReplyNames(info);
    state.ConferenceNumbers.Insert("0", -1);
    state.ConferenceNames.Insert("Main Board - 0", -1);
    state.settings.tagDontChange = 1;
    state.settings.tagPickRandom = 0;
    state.settings.currentTagline = "Larks rise early.";

    // One blank near the end: a line over the limit would break there.
    const std::string address = std::string(60, 'a') + " " + std::string(30, 'b') + "@example.org";
    edit.Append("Please forward.\r\n");
    Place(AddressedTo(address));
    ASSERT_EQ(edit.LineLength(0), kSendLineLimit);
    EXPECT_EQ(state.header().to, "JANE DOE                 ");

    TaglineState tags;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    ASSERT_EQ(SendToOutbox(state, tags, edit, dialogs, ui, sound, [] { return test::TimeAt(1994, 7, 3, 14, 5); }),
              SendOutcome::kSent)
        << (ui.boxes.empty() ? "" : ui.boxes[0].text);

    const std::string file = dir.Read("OUTBOX/LARKNEST.MSG");
    ASSERT_GT(file.size(), 2u * kBlockSize);
    const std::string body = file.substr(2 * kBlockSize);
    const std::string line = "@TO: " + address.substr(0, kInternetAddressLimit);
    EXPECT_EQ(body.substr(0, line.size() + 2), line + "\xE3\xE3") << body;
    EXPECT_EQ(body.substr(line.size() + 2, 16), "Please forward.\xE3");
}

}  // namespace
}  // namespace lp
