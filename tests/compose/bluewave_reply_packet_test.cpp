#include "compose/bluewave_reply_packet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/qwk_writer.h"

namespace lp {
namespace {

using ::testing::ElementsAre;

uint32_t Read16(const std::string& bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}
uint32_t Read32(const std::string& bytes, size_t at) { return Read16(bytes, at) | Read16(bytes, at + 2) << 16; }
// A NUL-ended text field.
std::string Text(const std::string& bytes, size_t at, size_t size) {
    const std::string field = bytes.substr(at, size);
    return field.substr(0, field.find('\0'));
}

// Laid out as the kit's version 3 header gives UPL_HEADER (256 bytes) and
// UPL_REC (320): from 0, to 36, subj 72, msg_attr 152, unix_date 156,
// replyto 160, filename 164, echotag 177, area_flags 198, network_type 219,
// net_dest 220.
TEST(BlueWaveReplyPacket, EachReplyIsARecordAndAFileAsTheDoorReadsThem) {
    test::TestMessage echo, news, readOnly;
    echo.conference = 1;
    echo.status = '+';  // private
    echo.to = "Anne Author";
    echo.subj = "Re: Modems";
    echo.ref = "70000";  // the converted number past 65535; the door's is its low 16 bits
    echo.lines = {"Hi.", "Bye."};
    news.conference = 2;
    news.to = "All";
    news.subj = "Pointers";
    news.lines = {"@REPLY: <b2@example.com>", "", "Fine."};
    readOnly.conference = 3;
    RepliesMarker marker;
    marker.format = "Blue Wave";
    marker.userAddress = "John Smith";
    marker.alias = "Johnny";
    marker.version = 3;
    marker.areas = {{1, "42/0", "FIDO_ECHO"}, {2, "40/1", "comp.lang.c"}, {3, "8/0", "READONLY"}};  // 42: ALIAS_NAME|ECHO|POST
    const BlueWaveReplies replies = BlueWaveRepliesOf(test::MessageFile({echo, news, readOnly}), marker, 1767182400);
    EXPECT_THAT(replies.problems, ElementsAre("Reply 3 is for READONLY, where the system takes no message"));

    const std::string& upl = replies.upl;
    ASSERT_EQ(upl.size(), 256u + 2 * 320u);
    EXPECT_EQ(Text(upl, 32, 80), "Larkpost");
    EXPECT_EQ(Text(upl, 10, 20), ";8;?");  // "1.15", each character plus 10
    EXPECT_EQ(Read16(upl, 112), 256u);
    EXPECT_EQ(Read16(upl, 114), 320u);
    EXPECT_EQ(Text(upl, 116, 44), "John Smith");
    EXPECT_EQ(Text(upl, 160, 44), "Johnny");
    EXPECT_EQ(Text(upl, 204, 16), "Larkpost");

    const std::string first = upl.substr(256, 320);
    EXPECT_EQ(Text(first, 0, 36), "Johnny");  // the area says: from the alias
    EXPECT_EQ(Text(first, 36, 36), "Anne Author");
    EXPECT_EQ(Text(first, 72, 72), "Re: Modems");
    EXPECT_EQ(Read16(first, 152), 0x0002u | 0x0020u);  // private, a reply
    EXPECT_EQ(Read32(first, 156), 1767182400u);
    EXPECT_EQ(Read32(first, 160), 70000u & 0xFFFF);
    EXPECT_EQ(Text(first, 164, 13), "REPLY001.TXT");
    EXPECT_EQ(Text(first, 177, 21), "FIDO_ECHO");
    EXPECT_EQ(Read16(first, 198), 42u);
    EXPECT_EQ(first[219], 0);

    const std::string second = upl.substr(576, 320);
    EXPECT_EQ(Text(second, 0, 36), "John Smith");
    EXPECT_EQ(Text(second, 36, 36), "");  // a newsgroup's To is the door's
    EXPECT_EQ(Text(second, 177, 21), "comp.lang.c");
    EXPECT_EQ(Read32(second, 160), 0u);
    EXPECT_EQ(second[219], 1);

    ASSERT_EQ(replies.texts.size(), 2u);
    EXPECT_EQ(replies.texts[0], (std::pair<std::string, std::string>{"REPLY001.TXT", "Hi.\rBye.\r"}));
    // A newsgroup's reply: the door's header lines first, as hidden lines.
    EXPECT_EQ(replies.texts[1],
              (std::pair<std::string, std::string>{
                  "REPLY002.TXT", "\x01Newsgroups: comp.lang.c\r\x01References: <b2@example.com>\rFine.\r"}));
}

}  // namespace
}  // namespace lp
