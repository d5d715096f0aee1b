#include "intake/bluewave_packet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "intake/packet_inspector.h"
#include "platform/archive.h"
#include "support/bluewave_packet.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Two areas of a FidoNet-style system, three messages: the second answers
// the first by its number, the third is private mail for the user.
test::BwTestPacket TwoAreas() {
    test::BwTestPacket p;
    p.areas = {{"1", "LOCAL", "Local chat"}, {"2", "FIDO_LINUX", "", 0x0029}};
    test::BwTestMessage first;
    first.number = 10;
    first.text = " Hello all.\r\rAnne\r";
    test::BwTestMessage second;
    second.from = "Bert";
    second.to = "Anne Author";
    second.subject = "Re: Hello";
    second.date = "Tue 02 Dec 26 08:15";
    second.number = 11;
    second.replyTo = 10;
    second.text = " Hi Anne.\r";
    test::BwTestMessage third;
    third.area = 1;
    third.from = "Carl";
    third.to = "John Smith";
    third.subject = "Just for you";
    third.number = 400;
    third.flags = 0x0001 | 0x0004;  // private, read
    third.text = " Between us.\r";
    p.messages = {first, second, third};
    return p;
}

BlueWaveReading Read(const test::BwTestPacket& packet, const std::function<void(test::TempDir&)>& damage = {}) {
    test::TempDir dir;
    test::WriteBlueWavePacket(dir.path(), packet);
    if (damage) damage(dir);
    EXPECT_TRUE(IsUnpackedBlueWavePacket(dir.path()));
    return ReadBlueWavePacket(dir.path(), packet.packetId);
}

// What the reader made of a message, in one line a test can compare whole.
std::string Seen(const ConvertedMessage& m) {
    std::string lines;
    for (const std::string& line : m.lines) lines += "|" + line;
    return std::to_string(m.conference) + " #" + std::to_string(m.number) + " ref " + std::to_string(m.reference) +
           " " + m.from + " > " + m.to + ": " + m.subject + (m.isPrivate ? " (private)" : "") +
           (m.isRead ? " (read)" : "") + lines;
}

std::vector<std::string> SeenAll(const ConvertedPacket& p) {
    std::vector<std::string> seen;
    for (const ConvertedMessage& m : p.messages) seen.push_back(Seen(m));
    return seen;
}

// Every record length an INF may declare: 0 and the original sizes are
// the same packet; larger ones have bytes to skip; smaller ones are read at
// the original sizes, and said.
TEST(BlueWavePacket, ReadsEveryRecordLength) {
    const struct {
        const char* name;
        uint16_t header, area, mix, fti;
        std::vector<std::string> problems;
    } cases[] = {
        {"zero", 0, 0, 0, 0, {}},
        {"the original sizes", 1230, 80, 14, 186, {}},
        {"larger, with bytes to skip", 1300, 96, 20, 200, {}},
        {"smaller",
         1230,
         60,
         10,
         150,
         {"LARKBW.INF says its area records are 60 bytes, fewer than the 80 of the format; they are read as 80",
          "LARKBW.INF says its MIX records are 10 bytes, fewer than the 14 of the format; they are read as 14",
          "LARKBW.INF says its FTI records are 150 bytes, fewer than the 186 of the format; they are read as 186"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::BwTestPacket packet = TwoAreas();
        packet.headerLength = c.header, packet.areaLength = c.area, packet.mixLength = c.mix;
        packet.ftiLength = c.fti;
        const BlueWaveReading reading = Read(packet);
        ASSERT_TRUE(reading.read);
        EXPECT_EQ(reading.problems, c.problems);
        const ConvertedPacket& p = reading.packet;
        EXPECT_EQ(p.format, "Blue Wave");
        EXPECT_EQ(p.bbsName, "Lark BBS");
        EXPECT_EQ(p.bbsId, "LARKBW");
        EXPECT_EQ(p.sysopName, "Sam Sysop");
        EXPECT_EQ(p.userName, "John Smith");
        EXPECT_EQ(p.aliasName, "");
        EXPECT_THAT(p.conferences, ElementsAre(std::pair<uint16_t, std::string>{1, "Local chat"},
                                               std::pair<uint16_t, std::string>{2, "FIDO_LINUX"}));
        EXPECT_THAT(SeenAll(p), ElementsAre("1 #10 ref 0 Anne Author > All: Hello|Hello all.||Anne",
                                            "1 #11 ref 10 Bert > Anne Author: Re: Hello|Hi Anne.",
                                            "2 #400 ref 0 Carl > John Smith: Just for you (private) (read)|Between us."));
        ASSERT_EQ(p.messages.size(), 3u);
        EXPECT_EQ(p.messages[1].day, 2);
        EXPECT_EQ(p.messages[1].hour, 8);
        EXPECT_EQ(p.messages[1].minute, 15);
        EXPECT_EQ(p.messages[0].year, 2026);
        ASSERT_EQ(p.filesBeside.size(), 1u);
        EXPECT_EQ(p.filesBeside[0].first, "BWAREAS.TXT");
        EXPECT_EQ(p.filesBeside[0].second, "1\tLOCAL\t33\n2\tFIDO_LINUX\t41\n");
    }
}

// CR ends a line, with or without LF behind it; a soft CR is passed over;
// the Ctrl-A lines are hidden, their MSGID and REPLY kept as ids, a CHRS
// of UTF-8 makes the message UTF-8.
TEST(BlueWavePacket, SplitsTextsAsTheFormatSays) {
    test::BwTestPacket packet = TwoAreas();
    packet.messages[0].text = " \x01MSGID: 1:2/3 0badcafe\rFirst line\r\nsecond\x8D line\r\n\x01PID: X 1\r\nLast";
    packet.messages[1].text = " \x01MSGID: 1:2/4 12345678\r\x01REPLY: 1:2/3 0badcafe\rOne\rTw\x93\r\r\r";
    packet.messages[2].text =
        " \x01" "CHRS: UTF-8 4\rGr\xC3\xBC\xC3\x9F" "e\r";
    packet.messages[2].subject = "Caf\xC3\xA9";
    const BlueWaveReading reading = Read(packet);
    EXPECT_THAT(reading.problems, IsEmpty());
    const auto& m = reading.packet.messages;
    ASSERT_EQ(m.size(), 3u);
    EXPECT_THAT(m[0].lines, ElementsAre("First line", "second line", "Last"));
    EXPECT_EQ(m[0].messageId, "1:2/3 0badcafe");
    EXPECT_THAT(m[1].lines, ElementsAre("One", "Tw\x93"));  // CP437, as it came
    EXPECT_EQ(m[1].inReplyTo, "1:2/3 0badcafe");
    EXPECT_FALSE(m[0].utf8);
    EXPECT_TRUE(m[2].utf8);
    EXPECT_EQ(m[2].subject, "Caf\xC3\xA9");
    EXPECT_THAT(m[2].lines, ElementsAre("Gr\xC3\xBC\xC3\x9F" "e"));
}

// Numbers are 16 bits and wrap past 65535: they go on counting, and a
// reply answers the nearest earlier message of its number in its area (or,
// with none before it, the first after it).
TEST(BlueWavePacket, KeepsThreadsAcrossTheWrap) {
    test::BwTestPacket packet;
    packet.areas = {{"1", "LOCAL", "Local"}, {"2", "OTHER", "Other"}};
    const struct {
        size_t area;
        uint16_t number, replyTo;
    } messages[] = {{0, 5, 0}, {0, 65535, 0}, {1, 3, 0}, {0, 3, 65535}, {0, 5, 5},
                    {0, 6, 5}, {0, 7, 8},     {0, 8, 0}, {0, 9, 3}};
    for (const auto& m : messages) {
        test::BwTestMessage message;
        message.area = m.area, message.number = m.number, message.replyTo = m.replyTo;
        packet.messages.push_back(message);
    }
    const BlueWaveReading reading = Read(packet);
    EXPECT_THAT(reading.problems, IsEmpty());
    std::vector<std::string> seen;
    for (const ConvertedMessage& m : reading.packet.messages)
        seen.push_back(std::to_string(m.conference) + " #" + std::to_string(m.number) + " ref " +
                       std::to_string(m.reference));
    EXPECT_THAT(seen, ElementsAre("1 #5 ref 0", "1 #65535 ref 0", "1 #65539 ref 65535", "1 #65541 ref 5",
                                  "1 #65542 ref 65541", "1 #65543 ref 65544", "1 #65544 ref 0", "1 #65545 ref 65539",
                                  "2 #3 ref 0"));
}

// An Internet area carries the RFC header as hidden lines: the long From,
// To and Subject are shown, Message-ID and References keep the thread, an
// encoded word makes the texts UTF-8. Version 3 numbers the Internet 1,
// revision 2 numbers it 2 (there with ECHO set), where 1 is QWK networks.
TEST(BlueWavePacket, ShowsTheLongFieldsOfInternetAreas) {
    const std::string longSubject =
        "A subject that runs on well past the seventy-one characters an FTI record holds for it";
    const struct {
        uint8_t version, networkType;
        bool internet;
    } cases[] = {{3, 1, true}, {2, 2, true}, {2, 1, false}, {3, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(c.networkType));
        test::BwTestPacket packet;
        packet.version = c.version;
        packet.areas = {{"7", "comp.lang.c", "C", 0x0029, c.networkType}};
        test::BwTestMessage m;
        m.from = "Anne Author";
        m.subject = longSubject.substr(0, 71);
        m.text = " \x01" "From: Anne Author <anne@example.org>\r\x01Subject: " + longSubject +
                 "\r\x01Message-ID: <a1@example.org>\r\x01Newsgroups: comp.lang.c\rPointers.\r";
        test::BwTestMessage reply;
        reply.from = "Bert";
        reply.subject = "Re: Gr=FC=DFe";
        reply.text = " \x01" "From: =?ISO-8859-1?Q?B=E9rt?= <bert@example.com>\r\x01Subject: =?ISO-8859-1?Q?Gr=FC=DFe?=\r"
                     "\x01References: <x0@example.org> <a1@example.org>\rFine \x81.\r";
        packet.messages = {m, reply};
        const BlueWaveReading reading = Read(packet);
        EXPECT_THAT(reading.problems, IsEmpty());
        const auto& got = reading.packet.messages;
        ASSERT_EQ(got.size(), 2u);
        if (c.internet) {
            EXPECT_EQ(got[0].from, "Anne Author <anne@example.org>");
            EXPECT_EQ(got[0].subject, longSubject);
            EXPECT_EQ(got[0].messageId, "<a1@example.org>");
            EXPECT_EQ(got[1].inReplyTo, "<a1@example.org>");
            EXPECT_TRUE(got[1].utf8);
            EXPECT_EQ(got[1].from, "B\xC3\xA9rt <bert@example.com>");
            EXPECT_EQ(got[1].subject, "Gr\xC3\xBC\xC3\x9F" "e");
            EXPECT_THAT(got[1].lines, ElementsAre("Fine \xC3\xBC."));  // the body's CP437 as UTF-8
        } else {
            EXPECT_EQ(got[0].from, "Anne Author");
            EXPECT_EQ(got[0].subject, longSubject.substr(0, 71));
            EXPECT_EQ(got[0].messageId, "");
            EXPECT_FALSE(got[1].utf8);
            EXPECT_THAT(got[1].lines, ElementsAre("Fine \x81."));
        }
        EXPECT_THAT(got[0].lines, ElementsAre("Pointers."));  // the hidden lines are not shown
    }
}

// What cannot be read is named, file and record, and the rest is read.
TEST(BlueWavePacket, NamesWhatItCannotReadAndReadsTheRest) {
    using PacketDamage = std::function<void(test::BwTestPacket&)>;
    using FileDamage = std::function<void(test::TempDir&)>;
    auto rewrite = [](test::TempDir& dir, const char* file, const std::function<void(std::string&)>& change) {
        std::string bytes = dir.Read(file);
        change(bytes);
        dir.Write(file, bytes);
    };
    const struct {
        const char* name;
        PacketDamage packet;
        FileDamage files;
        std::vector<std::string> problems;
        size_t messages;
    } cases[] = {
        {"a text past the end of the DAT",
         [](test::BwTestPacket& p) { p.messages[1].textOffset = 99999; }, nullptr,
         {"LARKBW.FTI header at byte 186 (message 11 of area 1): its text, 10 bytes at byte 99999, lies outside "
          "LARKBW.DAT (41 bytes)"},
         3},
        {"a length past the end of the DAT",
         [](test::BwTestPacket& p) { p.messages[2].textLength = 5000; }, nullptr,
         {"LARKBW.FTI header at byte 372 (message 400 of area 2): its text, 5000 bytes at byte 28, runs past the "
          "end of LARKBW.DAT (41 bytes); it is read as far as it goes"},
         3},
        {"a negative offset and length",
         [](test::BwTestPacket& p) { p.messages[0].textOffset = -1, p.messages[0].textLength = -5; }, nullptr,
         {"LARKBW.FTI header at byte 0 (message 10 of area 1): its text, -5 bytes at byte -1, lies outside "
          "LARKBW.DAT (41 bytes)"},
         3},
        {"a text without its leading blank",
         [](test::BwTestPacket& p) { p.messages[0].text = "Hello all.\r"; }, nullptr,
         {"LARKBW.FTI header at byte 0 (message 10 of area 1): its text does not start with the blank every text "
          "starts with; it may not be where the header says"},
         3},
        {"an area the INF lacks",
         nullptr, [&](test::TempDir& dir) {
             rewrite(dir, "LARKBW.MIX", [](std::string& b) { b[14] = '9'; });
         },
         {"LARKBW.MIX record 2: area \"9\" is not in the INF; its messages are read into area 3"},
         3},
        {"counts that run past the FTI",
         nullptr, [&](test::TempDir& dir) {
             rewrite(dir, "LARKBW.MIX", [](std::string& b) { b[20] = 9; });
         },
         {"LARKBW.MIX record 2 (area 2): 9 headers from byte 372, but LARKBW.FTI holds 1 of them"},
         3},
        {"an FTI cut inside a record",
         nullptr, [&](test::TempDir& dir) {
             rewrite(dir, "LARKBW.FTI", [](std::string& b) { b.resize(b.size() - 50); });
         },
         {"LARKBW.MIX record 2 (area 2): 1 header from byte 372, but LARKBW.FTI holds 0 of them and a cut-off one"},
         2},
        {"a MIX cut inside a record",
         nullptr, [&](test::TempDir& dir) {
             rewrite(dir, "LARKBW.MIX", [](std::string& b) { b.resize(b.size() - 4); });
         },
         {"LARKBW.MIX record 2 is cut off: 10 of its 14 bytes"},
         2},
        {"an INF cut inside an area record",
         nullptr, [&](test::TempDir& dir) {
             rewrite(dir, "LARKBW.INF", [](std::string& b) { b.resize(b.size() - 30); });
         },
         {"LARKBW.INF area record 2 is cut off: 50 of its 80 bytes",
          "LARKBW.MIX record 2: area \"2\" is not in the INF; its messages are read into area 2"},
         3},
        {"two areas claiming one header",
         nullptr, [&](test::TempDir& dir) {
             rewrite(dir, "LARKBW.MIX", [](std::string& b) { b[24] = 0, b[25] = 0, b[20] = 1; });
         },
         {"LARKBW.FTI header at byte 0: claimed by two MIX records; read once"},
         2},
        {"a header offset before the FTI",
         nullptr, [&](test::TempDir& dir) {
             rewrite(dir, "LARKBW.MIX", [](std::string& b) { b[24] = '\xFF', b[25] = '\xFF', b[26] = '\xFF', b[27] = '\xFF'; });
         },
         {"LARKBW.MIX record 2 (area 2): its headers start at byte -1, outside LARKBW.FTI (558 bytes)"},
         2},
        {"an absurd FTI length",
         nullptr, [&](test::TempDir& dir) {
             rewrite(dir, "LARKBW.INF", [](std::string& b) { b[982] = '\xFF', b[983] = '\xFF'; });
         },
         {"LARKBW.MIX record 1 (area 1): 2 headers from byte 0, but LARKBW.FTI holds 0 of them and a cut-off one",
          "LARKBW.MIX record 2 (area 2): 1 header from byte 372, but LARKBW.FTI holds 0 of them and a cut-off one"},
         0},
        {"a duplicate area number",
         [](test::BwTestPacket& p) { p.areas.push_back({"1", "AGAIN", "Again"}); }, nullptr,
         {"LARKBW.INF area record 3: area number \"1\" is an earlier record's too; the first is kept"},
         3},
        {"a missing DAT",
         nullptr, [](test::TempDir& dir) { std::filesystem::remove(dir.File("LARKBW.DAT")); },
         {"the packet holds no LARKBW.DAT"},
         3},
        {"a missing FTI",
         nullptr, [](test::TempDir& dir) { std::filesystem::remove(dir.File("LARKBW.FTI")); },
         {"the packet holds no LARKBW.FTI"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::BwTestPacket packet = TwoAreas();
        test::TempDir dir;
        if (c.packet) c.packet(packet);
        test::WriteBlueWavePacket(dir.path(), packet);
        if (c.files) c.files(dir);
        const BlueWaveReading reading = ReadBlueWavePacket(dir.path(), "LARKBW");
        EXPECT_TRUE(reading.read);
        EXPECT_EQ(reading.problems, c.problems);
        EXPECT_EQ(reading.packet.messages.size(), c.messages);
    }
}

// An INF that cannot be read leaves nothing to read, and says why.
TEST(BlueWavePacket, RefusesAnInfItCannotRead) {
    const struct {
        const char* name;
        std::function<void(test::TempDir&)> damage;
        std::string problem;
    } cases[] = {
        {"shorter than its header", [](test::TempDir& dir) { dir.Write("LARKBW.INF", std::string(900, '\0')); },
         "LARKBW.INF is 900 bytes, shorter than the 1230 of its header; the packet is damaged"},
        {"a header longer than the file",
         [](test::TempDir& dir) {
             std::string inf = dir.Read("LARKBW.INF");
             inf[976] = '\xFF', inf[977] = '\xFF';
             dir.Write("LARKBW.INF", inf);
         },
         "LARKBW.INF says its header is 65535 bytes, more than the file's 1390; the packet is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BlueWaveReading reading = Read(TwoAreas(), c.damage);
        EXPECT_FALSE(reading.read);
        EXPECT_THAT(reading.problems, ElementsAre(c.problem));
        EXPECT_THAT(reading.packet.messages, IsEmpty());
    }
}

// The inspector takes a zipped packet as the program does: converted, the
// mail to the user's name and to the alias personal, the thread by number.
TEST(BlueWavePacket, TheInspectorReadsAZippedPacket) {
    test::TempDir dir;
    test::BwTestPacket packet = TwoAreas();
    packet.aliasName = "Johnny";
    test::BwTestMessage toAlias;
    toAlias.area = 1;
    toAlias.from = "Dora";
    toAlias.to = "Johnny";
    toAlias.subject = "By your other name";
    toAlias.number = 401;
    toAlias.text = " Hi Johnny.\r\n";
    packet.messages.push_back(toAlias);
    const std::vector<std::string> files = test::WriteBlueWavePacket(dir.MakeDir("files"), packet);
    ASSERT_TRUE(PackZip(dir.File("LARKBW.MO1"), files).ok);
    std::ostringstream out, err;
    auto options = ParseInspectArguments({"--headers", "--bodies", "--threads", dir.File("LARKBW.MO1")}, err);
    ASSERT_TRUE(options);
    ASSERT_EQ(RunInspector(*options, out, err), 0) << err.str();
    const std::string report = out.str();
    for (const char* line : {"converted: Blue Wave\n", "bbsName: Lark BBS\n", "sysopName: Sam Sysop\n",
                             "userName: John Smith\n", "bbsId: LARKBW\n", "conference: 1 = Local chat - 1\n",
                             "conference: 2 = FIDO_LINUX - 2\n", "totalCount: 4\n", "personalCount: 2\n",
                             "allCount: 1\n",
                             "header: 128 | Anne Author | All | Hello | cp437\n"
                             "body: 128 | Hello all.\nbody: 128 | \nbody: 128 | Anne\nthread: 128 | -\n",
                             "header: 384 | Bert | Anne Author | Re: Hello | cp437\nbody: 384 | Hi Anne.\n"
                             "thread: 384 | 128\n",
                             "header: 640 | Carl | John Smith | Just for you | cp437\n",
                             "header: 896 | Dora | Johnny | By your other name | cp437\nbody: 896 | Hi Johnny.\n"})
        EXPECT_THAT(report, HasSubstr(line)) << line;
    EXPECT_EQ(report.find("problem: "), std::string::npos) << report;
    EXPECT_EQ(report.find("box: "), std::string::npos) << report;
}

// The INF named after the archive is read when there are more; its packet
// id finds the other files, and an empty id the INF's own root name.
TEST(BlueWavePacket, FindsItsFilesByThePacketId) {
    test::TempDir dir;
    test::BwTestPacket packet = TwoAreas();
    test::WriteBlueWavePacket(dir.path(), packet);
    std::string inf = dir.Read("LARKBW.INF");
    dir.Write("RENAMED.INF", inf);
    std::fill_n(inf.begin() + 987, 9, '\0');  // no packet id
    inf[235] = 'X';                            // and another system name
    dir.Write("NOID.INF", inf);
    dir.Write("NOID.MIX", dir.Read("LARKBW.MIX"));
    dir.Write("NOID.FTI", dir.Read("LARKBW.FTI"));
    dir.Write("NOID.DAT", dir.Read("LARKBW.DAT"));
    const struct {
        const char* archive;
        const char* bbsName;
    } cases[] = {{"LARKBW", "Lark BBS"}, {"renamed", "Lark BBS"}, {"NOID", "Xark BBS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive);
        const BlueWaveReading reading = ReadBlueWavePacket(dir.path(), c.archive);
        EXPECT_THAT(reading.problems, ElementsAre(std::string("the packet holds 3 INF files; ") +
                                                  (c.archive == std::string("renamed") ? "RENAMED" : c.archive) +
                                                  ".INF is read"));
        EXPECT_EQ(reading.packet.bbsName, c.bbsName);
        EXPECT_EQ(reading.packet.messages.size(), 3u);
    }
}

TEST(BlueWavePacket, KnowsItsArchiveNames) {
    for (const char* name : {"LARKBW.MO1", "larkbw.su0", "LARKBW.FR9", "LARKBW.SA0", "LARKBW.019", "LARKBW.0",
                             "LARKBW.TH3", "LARKBW.WE5", "LARKBW.TU0"})
        EXPECT_TRUE(IsBlueWavePacketName(name)) << name;
    for (const char* name : {"LARKBW.QWK", "LARKBW.MOX", "LARKBW.XY1", "LARKBW.1234", "LARKBW", ".019", "LARKBW.NEW"})
        EXPECT_FALSE(IsBlueWavePacketName(name)) << name;
}

}  // namespace
}  // namespace lp
