#include "formats/packet_info.h"

#include <gtest/gtest.h>

#include "formats/string_list.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::ControlDat;
using test::TestControl;

struct Parsed {
    PacketInfo info;
    StringList numbers, names;
};

Parsed Parse(const std::string& bytes) {
    Parsed p;
    ParseControlFile(bytes, p.info, p.numbers, p.names);
    return p;
}

TEST(ControlFile, ReadsEveryLineAndTheConferenceTable) {
    TestControl c;
    c.conferences = {{"0", "Main Board"}, {"7  ", "GENERAL   "}, {"300", "Sysop Chat"}};
    Parsed p = Parse(ControlDat(c));
    EXPECT_EQ(p.info.bbsName, "LARK BBS");
    EXPECT_EQ(p.info.location, "Springfield");
    EXPECT_EQ(p.info.dataNumber, "555-1234");
    EXPECT_EQ(p.info.sysopName, "Sam Sysop");
    EXPECT_EQ(p.info.packetId, "1234,LARKBBS");
    EXPECT_EQ(p.info.creation, "07-03-1995,13:05:00");
    EXPECT_EQ(p.info.userName, "JOHN SMITH");
    EXPECT_EQ(p.info.messages, "0");
    EXPECT_EQ(p.info.conferences, "2");
    EXPECT_EQ(p.info.lastConference, 2);
    ASSERT_EQ(p.numbers.Count(), 3);
    ASSERT_EQ(p.names.Count(), 3);
    EXPECT_EQ(p.numbers.At(1), "7");
    EXPECT_EQ(p.names.At(1), "GENERAL - 7");
    EXPECT_EQ(p.names.At(2), "Sysop Chat - 300");
    EXPECT_EQ(p.info.bbsId, "LARKBBS");
    EXPECT_EQ(p.info.msgFileName, "LARKBBS.MSG");
    EXPECT_EQ(p.info.repFileName, "LARKBBS.REP");
    EXPECT_EQ(p.info.qwkFileName, "LARKBBS.QWK");
}

struct LineEndCase {
    const char* name;
    std::string end;
};

void PrintTo(const LineEndCase& c, std::ostream* out) { *out << c.name; }

class ControlFileLineEnd : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(ControlFileLineEnd, EndsLinesAndLongLinesAreCut) {
    TestControl c;
    c.lineEnd = GetParam().end;
    c.bbsName = std::string(300, 'B');
    Parsed p = Parse(ControlDat(c) + "\x1A" "junk after the end mark");
    EXPECT_EQ(p.info.bbsName, std::string(255, 'B'));  // the rest of the line is skipped
    EXPECT_EQ(p.info.location, "Springfield");
    EXPECT_EQ(p.names.At(0), "Main Board - 0");
}

INSTANTIATE_TEST_SUITE_P(Ends, ControlFileLineEnd,
                         ::testing::Values(LineEndCase{"CrLf", "\r\n"}, LineEndCase{"Lf", "\n"},
                                           LineEndCase{"Cr", "\r"}),
                         ::testing::PrintToStringParamName());

TEST(ControlFile, CtrlZEndsTheText) {
    Parsed p = Parse("BBS\r\nPLACE\x1A\r\nnot read\r\n");
    EXPECT_EQ(p.info.location, "PLACE");
    EXPECT_EQ(p.info.dataNumber, "");
}

struct CountLineCase {
    const char* name;
    std::string line11;
    int pairs;
    std::string conferences;
};

void PrintTo(const CountLineCase& c, std::ostream* out) { *out << c.name; }

class ControlFileConferenceCount : public ::testing::TestWithParam<CountLineCase> {};

TEST_P(ControlFileConferenceCount, Line) {
    const CountLineCase& c = GetParam();
    TestControl control;
    control.lastConferenceLine = c.line11;
    Parsed p = Parse(ControlDat(control));
    EXPECT_EQ(p.numbers.Count(), c.pairs);
    EXPECT_EQ(p.names.Count(), c.pairs);
    EXPECT_EQ(p.info.conferences, c.conferences);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ControlFileConferenceCount,
    ::testing::Values(CountLineCase{"Zero", "0", 1, "0"},
                      // Leading blanks skipped, the rest dropped.
                      CountLineCase{"NumberAndWords", "  2 conferences follow", 3, "2"},
                      CountLineCase{"MinusOne", "-1", 0, "-1"},
                      CountLineCase{"NotANumberGivesNoConferences", "none", 0, ""},
                      CountLineCase{"Empty", "", 0, ""}),
    ::testing::PrintToStringParamName());

TEST(ControlFile, ShortFileGivesEmptyFieldsAndEntries) {
    Parsed p = Parse("ONLY BBS\r\nX\r\nY\r\nZ\r\n1,ID\r\nC\r\nU\r\n8\r\n9\r\n10\r\n2\r\n5\r\nFIVE\r\n");
    ASSERT_EQ(p.numbers.Count(), 3);
    EXPECT_EQ(p.names.At(0), "FIVE - 5");
    EXPECT_EQ(p.numbers.At(1), "");
    EXPECT_EQ(p.names.At(2), " - ");
}

TEST(ControlFile, HugeCountIsBoundedByTheConferenceRange) {
    TestControl c;
    c.lastConferenceLine = "2147483647";
    Parsed p = Parse(ControlDat(c));
    EXPECT_EQ(p.numbers.Count(), 65536);
}

TEST(ControlFile, MissingFileChangesNothing) {
    test::TempDir dir;
    PacketInfo info;
    info.bbsName = "OLD";
    StringList numbers, names;
    numbers.Insert("1", -1);
    EXPECT_FALSE(ReadControlFile(dir.path(), info, numbers, names));
    EXPECT_EQ(info.bbsName, "OLD");
    EXPECT_EQ(numbers.Count(), 1);

    dir.Write("CONTROL.DAT", ControlDat(TestControl{}));  // found without regard to case
    EXPECT_TRUE(ReadControlFile(dir.path(), info, numbers, names));
    EXPECT_EQ(info.bbsName, "LARK BBS");
    EXPECT_EQ(numbers.Count(), 1);
}

struct ReplyNamesCase {
    const char* name;
    std::string packetId;
    std::string bbsId;
    std::string rep;
};

void PrintTo(const ReplyNamesCase& c, std::ostream* out) { *out << c.name; }

class DeriveReplyNamesOf : public ::testing::TestWithParam<ReplyNamesCase> {};

TEST_P(DeriveReplyNamesOf, FromPacketId) {
    const ReplyNamesCase& c = GetParam();
    PacketInfo info;
    info.bbsName = "Some BBS";
    info.packetId = c.packetId;
    DeriveReplyNames(info);
    EXPECT_EQ(info.bbsId, c.bbsId);
    EXPECT_EQ(info.repFileName, c.rep);
}

INSTANTIATE_TEST_SUITE_P(
    PacketIds, DeriveReplyNamesOf,
    ::testing::Values(ReplyNamesCase{"NumberAndId", "1234,MYBBS", "MYBBS", "MYBBS.REP"},
                      // No comma: the whole line.
                      ReplyNamesCase{"NoComma", "MYBBS", "MYBBS", "MYBBS.REP"},
                      // After the first comma.
                      ReplyNamesCase{"TwoCommas", "1,A,B", "A,B", "A,B.REP"},
                      ReplyNamesCase{"Blanks", "7, SPACED ", "SPACED", "SPACED.REP"},
                      // Never another directory.
                      ReplyNamesCase{"Slashes", "9,../../etc/x", ".._.._etc_x", ".._.._etc_x.REP"},
                      ReplyNamesCase{"NothingAfterTheComma", "1234,", "", ""}),
    ::testing::PrintToStringParamName());

TEST(DeriveReplyNames, WithoutABbsNameTheNamesKeepTheirValues) {
    PacketInfo keep;
    keep.msgFileName = "OLD.MSG";
    keep.packetId = "1,NEW";
    DeriveReplyNames(keep);
    EXPECT_EQ(keep.msgFileName, "OLD.MSG");
}

TEST(ConferenceNameOf, ExactNumberOnly) {
    StringList numbers, names;
    for (auto [n, name] : {std::pair{"12", "TWELVE - 12"}, {"7", "A VERY LONG CONFERENCE NAME - 7"}}) {
        numbers.Insert(n, -1);
        names.Insert(name, -1);
    }
    EXPECT_EQ(ConferenceNameOf(12, numbers, names), "TWELVE - 12");
    EXPECT_EQ(ConferenceNameOf(1, numbers, names), "1");  // not 12's name
    EXPECT_EQ(ConferenceNameOf(7, numbers, names), "A VERY LONG CONFERENCE NA");
    EXPECT_EQ(ConferenceNameOf(12, numbers, names), "TWELVE - 12");
}

}  // namespace
}  // namespace lp
