#include "compose/soup_reply_packet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/mail_message.h"
#include "support/qwk_writer.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(SoupReplyPacket, EachReplyIsAnInternetMessageInUtf8) {
    test::TestMessage toMail, toNowhere;
    toMail.conference = 1;
    toMail.to = "C\x82line <c@example.fr>";
    toMail.subj = "Caf\x82";
    toMail.lines = {"@REPLY: <c1@example.fr>", "", "Un caf\x82, merci."};
    toNowhere.conference = 9;
    RepliesMarker marker;
    marker.format = "SOUP";
    marker.userAddress = "John Smith <john@example.net>";
    marker.areas = {{1, "mail", "Email"}};
    std::tm now{};
    now.tm_year = 126, now.tm_mon = 11, now.tm_mday = 31, now.tm_hour = 12, now.tm_wday = 4;
    const SoupReplies replies = SoupRepliesOf(test::MessageFile({toMail, toNowhere}), marker, now);
    EXPECT_THAT(replies.problems, ElementsAre("Reply 2 is for conference 9, which the packet has no area for"));
    ASSERT_EQ(replies.replies.size(), 1u);
    EXPECT_EQ(replies.replies[0].kind, "mail");
    const MailMessage m = ParseMailMessage(replies.replies[0].message);
    // A name that is not ASCII goes as an encoded word, the address as it is.
    EXPECT_EQ(m.Field("To"), "=?UTF-8?B?Q8OpbGluZQ==?= <c@example.fr>");
    EXPECT_EQ(DecodedFieldText(m.Field("To")), "C\xC3\xA9line <c@example.fr>");
    EXPECT_EQ(DecodedFieldText(m.Field("Subject")), "Caf\xC3\xA9");
    EXPECT_EQ(m.Field("From"), "John Smith <john@example.net>");
    EXPECT_EQ(m.Field("In-Reply-To"), "<c1@example.fr>");
    EXPECT_EQ(m.Field("Date"), "Thu, 31 Dec 2026 12:00:00 +0000");
    EXPECT_EQ(std::string(m.body), "Un caf\xC3\xA9, merci.\n");
}

}  // namespace
}  // namespace lp
