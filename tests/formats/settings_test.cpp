#include "formats/settings.h"

#include <gtest/gtest.h>

namespace lp {
namespace {

// Offset of the first byte where a and b differ, -1 when they are equal;
// a whole-image comparison that points at the field at fault.
long FirstDifference(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

struct Placed {
    int offset;
    std::string bytes;
};

std::string ImageOf(size_t size, const std::vector<Placed>& placed) {
    std::string image(size, '\0');
    for (const auto& p : placed) image.replace(p.offset, p.bytes.size(), p.bytes);
    return image;
}

TEST(SettingsImage, StartUpValuesLandAtTheirOffsets) {
    Settings settings;
    std::string expected = ImageOf(kSettingsSize, {
        {0, "Larkpost: Bicycle not included."},
        {308, "MESSAGES.DAT"},
        {324, "*.txt"},
        {332, "\x01"},    // currentPosition 1
        {342, "\x01"},    // messageSource Inbox
        {344, "\x0F\x03\x04"},  // message, quote and tag colours
        {347, "\x08\x46"},      // margins 8 and 70
        {349, "\xFE\x3E\x2D"},  // separators 254, ">" and "-"
        {352, "\x01"},    // buttonBar right
        {354, "\x01"},    // colorTextView
        {357, "\x01"},    // tagPickRandom
        {364, "\x01"},    // askEraseWorkAtStart
        {366, "\x01"},    // quoteBox
    });
    EXPECT_EQ(FirstDifference(EncodeSettings(settings), expected), -1);
}

// Every field set to a value unlike its start-up value, so a field that is
// skipped or misplaced shows in the image and after decoding.
Settings FilledSettings() {
    Settings s;
    s.currentTagline = "Tagline";
    s.reserved256.front() = 0x11;
    s.reserved256.back() = 0x12;
    s.sourceFileName = "MY_MAIL.DB";
    s.importPattern = "*.msg";
    s.reserved330 = {0x21, 0x22};
    s.currentPosition = -2;
    s.windowX = 40;
    s.windowY = 300;
    s.windowWidth = 720;
    s.windowHeight = -520;
    s.messageSource = MessageSource::kOutbox;
    s.backgroundColor = 1;
    s.messageColor = 2;
    s.quoteColor = 5;
    s.tagColor = 6;
    s.leftMargin = 9;
    s.rightMargin = 77;
    s.taglineSeparator = 250;
    s.quoteSeparator = 124;
    s.tearlineChar = 61;
    s.buttonBar = 2;
    s.reserved353 = 0x53;
    s.colorTextView = 0;
    s.tagDontChange = 1;
    s.tagPickSequence = 1;
    s.tagPickRandom = 0;
    s.tagGuessBest = 1;
    s.tagConferenceSpecific = 1;
    s.spellWhileTyping = 1;
    s.spellWhenSending = 1;
    s.autoGrabOff = 1;
    s.askGrabOff = 1;
    s.askEraseWorkAtStart = 0;
    s.askEraseWorkAtExit = 1;
    s.quoteBox = 0;
    s.unused367 = 0x67;
    s.paths = {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"};
    s.unused1648.front() = 0x31;
    s.unused1648.back() = 0x32;
    s.packetInfo.bbsName = "Lark BBS";
    s.packetInfo.location = "Town";
    s.packetInfo.dataNumber = "555-0100";
    s.packetInfo.sysopName = "SYSOP";
    s.packetInfo.packetId = "0,LARK";
    s.packetInfo.creation = "07-03-1995,13:05:00";
    s.packetInfo.userName = "JOHN SMITH";
    s.packetInfo.messages = "42";
    s.packetInfo.conferences = "7";
    s.lastFound.front() = 0x41;
    s.lastFound.back() = 0x42;
    s.header = {"*", "123", "07-03-95", "13:05", "ALL", "JOHN", "Hello", "pw", "99", "3",
                "\xE1", "\x07", "\x08", "\x09"};
    s.searchToText = "toText";
    s.searchFromText = "fromText";
    s.searchSubjectText = "subject";
    return s;
}

TEST(SettingsImage, EveryFieldAtItsOffset) {
    std::string expected = ImageOf(kSettingsSize, {
        {0, "Tagline"},
        {256, "\x11"}, {307, "\x12"},
        {308, "MY_MAIL.DB"},
        {324, "*.msg"},
        {330, "\x21\x22"},
        {332, "\xFE\xFF"},  // -2
        {334, "\x28\x00"}, {336, "\x2C\x01"}, {338, "\xD0\x02"}, {340, "\xF8\xFD"},
        {342, "\x02\x01\x02\x05\x06\x09\x4D\xFA\x7C\x3D\x02\x53"},
        {354, std::string("\x00\x01\x01\x00\x01\x01\x01\x01\x01\x01\x00\x01\x00\x67", 14)},
        {368, "P0"}, {436, "P1"}, {504, "P2"}, {572, "P3"}, {640, "P4"},
        {708, "P5"}, {776, "P6"}, {844, "P7"}, {912, "P8"}, {980, "P9"},
        {1648, "\x31"}, {1727, "\x32"},
        {1728, "Lark BBS"}, {1984, "Town"}, {2240, "555-0100"}, {2496, "SYSOP"},
        {2752, "0,LARK"}, {3008, "07-03-1995,13:05:00"}, {3264, "JOHN SMITH"},
        {3520, "42"}, {3776, "7"},
        {4032, "\x41"}, {4075, "\x42"},
        {4076, "*"}, {4108, "123"}, {4140, "07-03-95"}, {4172, "13:05"}, {4204, "ALL"},
        {4236, "JOHN"}, {4268, "Hello"}, {4300, "pw"}, {4332, "99"}, {4364, "3"},
        {4396, "\xE1"}, {4428, "\x07"}, {4460, "\x08"}, {4492, "\x09"},
        {4524, "toText"}, {4556, "fromText"}, {4588, "subject"},
    });
    std::string image = EncodeSettings(FilledSettings());
    ASSERT_EQ(image.size(), static_cast<size_t>(kSettingsSize));
    EXPECT_EQ(FirstDifference(image, expected), -1);
    // lp.cfg holds lp.pth's block unchanged.
    EXPECT_EQ(image.substr(368, kPathSetSize), EncodePathSet(FilledSettings().paths));
}

TEST(SettingsImage, DecodingGivesBackEveryByte) {
    std::string image = EncodeSettings(FilledSettings());
    // The reserved blocks hold whatever an older program left there.
    const std::pair<int, int> reserved[] = {{256, 308}, {330, 332}, {353, 354},
                                            {367, 368}, {1648, 1728}, {4032, 4076}};
    for (auto [from, to] : reserved)
        for (int i = from; i < to; ++i) image[i] = static_cast<char>(i * 7 + 1);

    Settings decoded;
    DecodeSettings(image, decoded);
    EXPECT_EQ(FirstDifference(EncodeSettings(decoded), image), -1);
    EXPECT_EQ(decoded.currentPosition, -2);
    EXPECT_EQ(decoded.windowHeight, -520);
    EXPECT_EQ(decoded.header.netTag, "\x09");
    EXPECT_EQ(decoded.paths.logFile, "P9");
}

TEST(SettingsImage, PositionBeyondSixteenBitsIsStoredAsTheLargest) {
    Settings s;
    s.currentPosition = 40000;
    std::string image = EncodeSettings(s);
    EXPECT_EQ(image.substr(332, 2), "\xFF\x7F");
    Settings decoded;
    DecodeSettings(image, decoded);
    EXPECT_EQ(decoded.currentPosition, 32767);
}

// Every text field filled past its width.
std::string LongTextsImage() {
    Settings s;
    s.currentTagline = std::string(300, 't');
    s.sourceFileName = "ABCDEFGHIJKLMNOPQRST";
    s.importPattern = "*.text";
    s.paths.qwkDir = std::string(80, 'q');
    s.header.subj = std::string(40, 's');
    s.searchSubjectText = "a subject of thirty characters";
    return EncodeSettings(s);
}

struct LongTextCase {
    const char* name;
    int offset, width;
    std::string kept;
};

void PrintTo(const LongTextCase& c, std::ostream* out) { *out << c.name; }

class SettingsImageLongText : public ::testing::TestWithParam<LongTextCase> {};

TEST_P(SettingsImageLongText, KeepsRoomForTheTerminator) {
    const LongTextCase& c = GetParam();
    EXPECT_EQ(LongTextsImage().substr(c.offset, c.width), c.kept + '\0') << "field at " << c.offset;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SettingsImageLongText,
    ::testing::Values(LongTextCase{"CurrentTagline", 0, 256, std::string(255, 't')},
                      LongTextCase{"SourceFileName", 308, 16, "ABCDEFGHIJKLMNO"},
                      LongTextCase{"ImportPattern", 324, 6, "*.tex"},
                      LongTextCase{"QwkDirectory", 368, 68, std::string(67, 'q')},
                      LongTextCase{"HeaderSubject", 4268, 32, std::string(31, 's')},
                      LongTextCase{"SearchSubjectText", 4588, 20, "a subject of thirty"}),
    ::testing::PrintToStringParamName());

TEST(SettingsImage, ATextCutToItsFieldDecodesAsCut) {
    Settings decoded;
    DecodeSettings(LongTextsImage(), decoded);
    EXPECT_EQ(decoded.searchSubjectText, "a subject of thirty");
}

TEST(SettingsImage, DecodingATextStopsAtItsTerminatorOrItsWidth) {
    std::string image = EncodeSettings(Settings{});
    image.replace(308, 16, std::string("AB\0CD", 5) + std::string(11, 'z'));
    image.replace(4204, 32, std::string(32, 'x'));  // header.to without terminator
    Settings decoded;
    DecodeSettings(image, decoded);
    EXPECT_EQ(decoded.sourceFileName, "AB");
    EXPECT_EQ(decoded.header.to, std::string(31, 'x'));
    EXPECT_EQ(decoded.header.from, "");  // the next field is not run into
}

TEST(PathsImage, TenFieldsInSetupOrderThenZeros) {
    PathSet paths;
    const char* names[] = {"/q", "/r", "/w", "/b", "/d", "zip", "unzip", "term", "edit", "/log"};
    for (int i = 0; i < kPathCount; ++i) paths[i] = names[i];
    EXPECT_EQ(paths.qwkDir, "/q");
    EXPECT_EQ(paths.databaseDir, "/d");
    EXPECT_EQ(paths.archiver, "zip");
    EXPECT_EQ(paths.logFile, "/log");

    std::string image = EncodePathSet(paths);
    std::vector<Placed> placed;
    for (int i = 0; i < kPathCount; ++i) placed.push_back({68 * i, names[i]});
    EXPECT_EQ(FirstDifference(image, ImageOf(kPathSetSize, placed)), -1);

    PathSet decoded;
    DecodePathSet(image, decoded);
    for (int i = 0; i < kPathCount; ++i) EXPECT_EQ(decoded[i], names[i]);
}

TEST(SettingsDefaults, PathsAreBelowTheProgramDirectory) {
    PathSet paths;
    SetPathDefaults(paths, "/home/u/lp");
    const PathSet expected = {"/home/u/lp/QWK", "/home/u/lp/REP",      "/home/u/lp/WORK",
                              "/home/u/lp/BACKUPS", "/home/u/lp/DATABASE", "PKZIP",
                              "PKUNZIP",        "TELIX",               "NOTEPAD useredit.txt",
                              "/home/u/lp/LP.LOG"};
    for (int i = 0; i < kPathCount; ++i) EXPECT_EQ(paths[i], expected[i]) << "path " << i;
}

TEST(SettingsDefaults, PathsThatWouldNotFitAreRelative) {
    // 60 characters: "/QWK" makes 64, "/LP.LOG" exactly 67, "/BACKUPS" 68.
    std::string program = "/" + std::string(59, 'd');
    PathSet paths;
    SetPathDefaults(paths, program);
    EXPECT_EQ(paths.qwkDir, program + "/QWK");
    EXPECT_EQ(paths.repDir, program + "/REP");
    EXPECT_EQ(paths.workDir, program + "/WORK");
    EXPECT_EQ(paths.backupsDir, "BACKUPS");
    EXPECT_EQ(paths.databaseDir, "DATABASE");
    EXPECT_EQ(paths.logFile, program + "/LP.LOG");
    EXPECT_EQ(paths.archiver, "PKZIP");

    SetPathDefaults(paths, "/" + std::string(80, 'd'));
    for (int i = 0; i < kPathCount; ++i) EXPECT_LE(paths[i].size(), 67u) << "path " << i;
    EXPECT_EQ(paths.qwkDir, "QWK");
    EXPECT_EQ(paths.logFile, "LP.LOG");
}

TEST(SettingsDefaults, WindowRectangleDependsOnTheScreen) {
    struct Case {
        int screenWidth, screenHeight;
        int16_t x, y, width, height;
    };
    const Case cases[] = {
        {640, 480, 0, 0, 640, 480},
        {800, 600, 40, 40, 720, 520},
        {1024, 768, 40, 124, 720, 520},
        {1920, 1081, 40, 280, 720, 520},
    };
    for (const auto& c : cases) {
        Settings s;
        SetWindowDefaults(s, c.screenWidth, c.screenHeight);
        EXPECT_EQ(s.windowX, c.x) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(s.windowY, c.y) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(s.windowWidth, c.width) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(s.windowHeight, c.height) << c.screenWidth << "x" << c.screenHeight;
    }
}

}  // namespace
}  // namespace lp
