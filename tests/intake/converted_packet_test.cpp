#include "intake/converted_packet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "formats/headers_dat.h"
#include "formats/message_extras.h"
#include "formats/qwk_header.h"
#include "intake/packet_inspector.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::HasSubstr;

ConvertedPacket ThreePackets() {
    ConvertedPacket p;
    p.format = "SOUP";
    p.bbsName = "news.example.org";
    p.bbsId = "EXAMPLE";
    p.userName = "JOHN SMITH";
    p.creation = "12-01-2026,10:00:00";
    p.conferences = {{1, "Email"}, {5, "comp.lang.c"}};
    ConvertedMessage first;
    first.conference = 5;
    first.number = 10;
    first.from = "Anne Author <anne@example.org>";
    first.to = "All";
    first.subject = "A subject far longer than twenty-five bytes";
    first.year = 2026, first.month = 12, first.day = 1, first.hour = 10, first.minute = 30;
    first.zoneMinutes = -300;
    first.messageId = "<a1@example.org>";
    first.utf8 = true;
    first.lines = {"Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln.", "", "Anne"};
    ConvertedMessage second;
    second.conference = 5;
    second.number = 11;
    second.from = "BERT";
    second.to = "Anne Author";
    second.subject = "Re: A subject far longer than twenty-five bytes";
    second.reference = 10;
    second.messageId = "<b2@example.org>";
    second.inReplyTo = "<a1@example.org>";
    second.lines = {"Caf\x82 in CP437, and a \xE3 that is no line end."};
    ConvertedMessage third;
    third.conference = 1;
    third.number = 1;
    third.from = "Carl <carl@example.org>";
    third.to = "JOHN SMITH";
    third.subject = "Private";
    third.isPrivate = true;
    third.lines = {"Just for you."};
    p.messages = {first, second, third};
    return p;
}

// What the program reads from a converted packet is what the packet said:
// the areas as conferences, the long texts, the zone, the charsets, the
// bodies line by line and the thread.
TEST(ConvertedPacket, ReadsAsThePacketSaid) {
    test::TempDir dir;
    ASSERT_TRUE(WriteConvertedPacket(dir.path(), ThreePackets()).ok);
    std::ostringstream out, err;
    auto options = ParseInspectArguments({"--headers", "--bodies", "--threads", dir.path()}, err);
    ASSERT_TRUE(options);
    ASSERT_EQ(RunInspector(*options, out, err), 0) << err.str();
    const std::string report = out.str();
    for (const char* line : {
             "bbsName: news.example.org\n", "bbsId: EXAMPLE\n", "userName: JOHN SMITH\n",
             "conference: 1 = Email - 1\n", "conference: 5 = comp.lang.c - 5\n", "totalCount: 3\n", "personalCount: 1\n",
             "header: 128 | Anne Author <anne@example.org> | All | A subject far longer than twenty-five bytes | "
             "utf-8\n",
             "body: 128 | Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln.\nbody: 128 | \nbody: 128 | Anne\n",
             "header: 384 | BERT | Anne Author | Re: A subject far longer than twenty-five bytes | cp437\n"
             "body: 384 | Caf\xC3\xA9 in CP437, and a * that is no line end.\nthread: 384 | 128\n",
             "thread: 128 | -\n",
             "header: 640 | Carl <carl@example.org> | JOHN SMITH | Private | cp437\n",
         })
        EXPECT_THAT(report, HasSubstr(line));
    EXPECT_EQ(report.find("box: "), std::string::npos) << report;

    // The writer's zone and the ids, as a message's extras read them.
    const std::string messages = dir.Read("MESSAGES.DAT");
    const HeadersDat headers = HeadersDat::Read(dir.path());
    const MessageExtras first = ReadMessageExtras(headers, true, HeaderFromBytes(messages.substr(128, 128)), 128,
                                                  std::string_view(messages).substr(256, 256));
    EXPECT_EQ(first.zoneMinutes, -300);
    EXPECT_EQ(first.messageId, "<a1@example.org>");
    const MessageExtras second = ReadMessageExtras(headers, true, HeaderFromBytes(messages.substr(384, 128)), 384,
                                                   std::string_view(messages).substr(512, 128));
    EXPECT_EQ(second.inReplyTo, "<a1@example.org>");
    EXPECT_EQ(messages[640], '+');  // private, unread
}

// A header holds the first 25 bytes; a body longer than a message may be
// is cut to the last block it may have.
TEST(ConvertedPacket, KeepsTheLimitsOfTheLayout) {
    ConvertedMessage m;
    m.subject = std::string(40, 's');
    m.lines.assign(40000, std::string(120, 'x'));
    const std::string blocks = ConvertedMessageBlocks(m);
    EXPECT_EQ(blocks.size(), size_t{32767} * 128);
    EXPECT_EQ(blocks.substr(71, 25), std::string(25, 's'));
    EXPECT_EQ(blocks.substr(116, 6), "32767 ");
}

}  // namespace
}  // namespace lp
