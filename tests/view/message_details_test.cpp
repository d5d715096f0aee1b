// View "Message Details": the lines DETAILS shows for the message on show,
// all UTF-8, and the box when there is no message.
#include "view/message_details.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "state/app_state.h"
#include "support/scripted_ui.h"
#include "view/view_dialogs.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the details each run of DETAILS was given.
class DetailsDialogs : public ViewDialogs {
public:
    void RunMessageDetails(const MessageDetails& details) override { shown.push_back(details.lines); }
    std::vector<std::vector<std::string>> shown;
};

class MessageDetailsTest : public ::testing::Test {
protected:
    MessageDetailsTest() { state.messageOnShow = true; }
    AppState state;
};

TEST_F(MessageDetailsTest, Utf8SectionAndTopLinesAreShownWholeInOrder) {
    state.extras.charset = Charset::kUtf8;
    state.charset = Charset::kCp437;  // the box holds a new message meanwhile
    const std::string longSubject = "Grüße aus Köln: " + std::string(600, 'x') + " — €";
    state.extras.headerKeys = {{"Utf8", "True"}, {"Subject", longSubject}, {"sender", "Jürgen Weiß"}, {"X-Empty", ""}};
    state.extras.top.lines = {{"@MSGID", "1:2/3 4a5b6c7d"}, {"@VIA", "Ünterwegs 1:2/3"}};
    EXPECT_THAT(MakeMessageDetails(state).lines,
                ElementsAre("HEADERS.DAT section:", "Utf8: True", "Subject: " + longSubject, "sender: Jürgen Weiß",
                            "X-Empty:", "", "Top lines of the body:", "@MSGID: 1:2/3 4a5b6c7d",
                            "@VIA: Ünterwegs 1:2/3"));
}

TEST_F(MessageDetailsTest, Cp437SectionIsConvertedAndLacksTopLines) {
    state.charset = Charset::kCp437;
    // 0x84 is ä, 0xB0 the light shade, 0x9C the pound sign in code page 437.
    state.extras.headerKeys = {{"Sender", "M\x84rta \xB0\xB0"}, {"Subject", "Prize in \x9C"}};
    EXPECT_THAT(MakeMessageDetails(state).lines,
                ElementsAre("HEADERS.DAT section:", "Sender: Märta ░░", "Subject: Prize in £", "",
                            "This message carries no top lines."));
}

TEST_F(MessageDetailsTest, TopLinesWithoutSectionAreInTheMessagesCharset) {
    state.extras.top.lines = {{"From", "Bj\x94rn"}, {"@TZ", "c1e0"}};
    EXPECT_THAT(MakeMessageDetails(state).lines, ElementsAre("This message carries no HEADERS.DAT section.", "",
                                                             "Top lines of the body:", "From: Björn", "@TZ: c1e0"));
}

TEST_F(MessageDetailsTest, NeitherIsSaidInOneLine) {
    EXPECT_THAT(MakeMessageDetails(state).lines,
                ElementsAre("This message carries no HEADERS.DAT section and no top lines."));
}

// Whatever bytes a value holds, each shows as something on its own line:
// what is not UTF-8 as U+FFFD (one for each part that cannot go on), a
// control byte as its PC glyph, a zero byte as a blank.
TEST_F(MessageDetailsTest, Utf8ValuesShowEveryByteOnOneLine) {
    struct Case {
        const char* name;
        std::string value;
        std::string shown;
    };
    const Case cases[] = {
        {"LoneHighByte", "a\xFFz", "a\uFFFDz"},
        {"CutAtTheEnd", "ab\xC3", "ab\uFFFD"},
        {"CutBeforeAscii", "\xE2\x82Z", "\uFFFDZ"},
        {"Surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"Overlong", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"FourBytes", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"EscapeAndBreaks", "\x1B[1mred\r\nnext", "\u2190[1mred\u266A\u25D9next"},
        {"ZeroByte", std::string("a\0b", 3), "a b"},
    };
    state.extras.charset = Charset::kUtf8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.extras.headerKeys = {{"Subject", c.value}};
        EXPECT_THAT(MakeMessageDetails(state).lines, ElementsAre("HEADERS.DAT section:", "Subject: " + c.shown, "",
                                                                 "This message carries no top lines."));
    }
}

TEST_F(MessageDetailsTest, TheCommandOpensDetailsOnlyWithAMessageOnShow) {
    test::ScriptedUi ui;
    DetailsDialogs dialogs;
    state.extras.top.lines = {{"@MSGID", "1:2/3 abc"}};
    ShowMessageDetails(state, ui, dialogs);
    EXPECT_THAT(ui.boxes, IsEmpty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_THAT(dialogs.shown[0], ElementsAre("This message carries no HEADERS.DAT section.", "",
                                              "Top lines of the body:", "@MSGID: 1:2/3 abc"));

    state.messageOnShow = false;
    ShowMessageDetails(state, ui, dialogs);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r\nNo message to show details of.");
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxInformation);
}

}  // namespace
}  // namespace lp
