#include "formats/settings_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::HasSubstr;

const char* const kWrongSizeText =
    "This new version of Larkpost requires a new LP.CFG file.\r\n"
    "I must delete the old one, it is no longer of use.";

PathSet OtherPaths(const std::string& tag) {
    PathSet paths;
    for (int i = 0; i < kPathCount; ++i) paths[i] = tag + std::to_string(i);
    return paths;
}

Settings StoredSettings() {
    Settings s;
    s.currentTagline = "Stored tagline";
    s.leftMargin = 4;
    s.rightMargin = 60;
    s.currentPosition = 17;
    s.messageSource = MessageSource::kDatabase;
    s.sourceFileName = "MY_MAIL.DB";
    s.paths = OtherPaths("/cfg/");
    s.packetInfo.bbsName = "Lark BBS";
    s.packetInfo.packetId = "0,LARK";
    s.header.subj = "Last subject";
    s.searchFromText = "JOHN";
    return s;
}

class SettingsFiles : public ::testing::Test {
protected:
    Settings StartUp() const {
        Settings s;
        SetPathDefaults(s.paths, program);
        return s;
    }

    test::TempDir dir;
    std::string program = dir.path();
    test::ScriptedUi ui;
};

TEST_F(SettingsFiles, WithoutFilesTheStartUpValuesStay) {
    Settings s = StartUp();
    ReadSettings(program, s, ui);
    ReadPaths(program, s.paths, ui);

    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(EncodeSettings(s), EncodeSettings(StartUp()));
    EXPECT_EQ(s.paths.qwkDir, program + "/QWK");
    EXPECT_EQ(s.paths.backupsDir, program + "/BACKUPS");
    EXPECT_EQ(s.paths.unarchiver, "PKUNZIP");
    EXPECT_EQ(s.paths.editor, "NOTEPAD useredit.txt");
    EXPECT_EQ(s.leftMargin, 8);
    EXPECT_EQ(s.rightMargin, 70);
}

struct WrongSizeCase {
    const char* name;
    const char* fileName;
    size_t size;
};

void PrintTo(const WrongSizeCase& c, std::ostream* out) { *out << c.name; }

class SettingsFilesWrongSize : public ::testing::TestWithParam<WrongSizeCase> {};

TEST_P(SettingsFilesWrongSize, IsReportedAndDeletedWhateverTheCase) {
    const WrongSizeCase& c = GetParam();
    test::TempDir dir;
    test::ScriptedUi ui;
    std::string bytes = EncodeSettings(StoredSettings());
    bytes.resize(c.size, 'x');
    dir.Write(c.fileName, bytes);

    Settings s;
    ReadSettings(dir.path(), s, ui);

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kWrongSizeText);
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxStop);
    EXPECT_EQ(ui.reveals, 1);
    EXPECT_TRUE(test::NamesIn(dir.path()).empty());
    EXPECT_EQ(EncodeSettings(s), EncodeSettings(Settings{}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFilesWrongSize,
    ::testing::Values(WrongSizeCase{"LowerCaseShort", "lp.cfg", 4607}, WrongSizeCase{"LowerCaseLong", "lp.cfg", 4736},
                      WrongSizeCase{"UpperCaseShort", "LP.CFG", 4607}, WrongSizeCase{"UpperCaseLong", "LP.CFG", 4736},
                      WrongSizeCase{"MixedCaseEmpty", "Lp.Cfg", 0}),
    ::testing::PrintToStringParamName());

// The right size, but junk where the paths stand: treated as a file of the
// wrong size, never turned into directories with binary names.
constexpr size_t kPathsAt = 368;

struct DamagedPathsCase {
    const char* name;
    std::function<void(std::string&)> damage;
};

void PrintTo(const DamagedPathsCase& c, std::ostream* out) { *out << c.name; }

class SettingsFilesDamaged : public ::testing::TestWithParam<DamagedPathsCase> {};

TEST_P(SettingsFilesDamaged, PathsWithControlBytesOrNoEndAreNoSettings) {
    test::TempDir dir;
    test::ScriptedUi ui;
    std::string bytes = EncodeSettings(StoredSettings());
    GetParam().damage(bytes);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kSettingsSize));
    dir.Write("lp.cfg", bytes);

    Settings s;
    ReadSettings(dir.path(), s, ui);

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kWrongSizeText);
    EXPECT_TRUE(test::NamesIn(dir.path()).empty());
    EXPECT_EQ(EncodeSettings(s), EncodeSettings(Settings{}));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SettingsFilesDamaged,
    ::testing::Values(
        DamagedPathsCase{"ControlByteInQwkPath", [](std::string& b) { b[kPathsAt + 3] = '\x01'; }},
        DamagedPathsCase{"LineBreakInWorkPath", [](std::string& b) { b[kPathsAt + 2 * kPathFieldWidth + 1] = '\n'; }},
        DamagedPathsCase{"LogPathWithoutAnEnd",
                         [](std::string& b) {
                             std::fill_n(b.begin() + kPathsAt + 9 * kPathFieldWidth, kPathFieldWidth, 'L');
                         }},
        DamagedPathsCase{"RandomBytes",
                         [](std::string& b) {
                             uint32_t seed = 7;
                             for (char& c : b) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
                         }}),
    ::testing::PrintToStringParamName());

TEST(SettingsFilesSound, PathsWithBlanksAndLettersOfOtherLanguages) {
    Settings fine = StoredSettings();
    fine.paths.qwkDir = "/home/j\xC3\xBCrgen/My Mail/QWK";
    EXPECT_TRUE(SettingsPathsAreSound(EncodeSettings(fine)));
}

TEST_F(SettingsFiles, DamagedPathsFileIsReportedAndLeftUnread) {
    std::string bytes = EncodePathSet(OtherPaths("/pth/"));
    bytes[kPathFieldWidth + 2] = '\x1B';
    dir.Write("lp.pth", bytes);

    Settings s = StartUp();
    ReadPaths(program, s.paths, ui);

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("lp.pth is damaged"));
    EXPECT_EQ(EncodePathSet(s.paths), EncodePathSet(StartUp().paths));
}

TEST_F(SettingsFiles, ExactSizeIsReadWholeAndGivesTheReplyNames) {
    std::string image = EncodeSettings(StoredSettings());
    dir.Write("LP.CFG", image);

    Settings s = StartUp();
    ReadSettings(program, s, ui);

    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(EncodeSettings(s), image);
    EXPECT_EQ(s.currentTagline, "Stored tagline");
    EXPECT_EQ(s.packetInfo.bbsId, "LARK");
    EXPECT_EQ(dir.Read("LP.CFG"), image);
}

TEST_F(SettingsFiles, PathsFileWinsOverThePathsInsideSettings) {
    dir.Write("lp.cfg", EncodeSettings(StoredSettings()));
    dir.Write("lp.pth", EncodePathSet(OtherPaths("/pth/")));

    Settings s = StartUp();
    ReadSettings(program, s, ui);
    ReadPaths(program, s.paths, ui);

    EXPECT_EQ(EncodePathSet(s.paths), EncodePathSet(OtherPaths("/pth/")));
    EXPECT_EQ(s.currentTagline, "Stored tagline");
}

TEST_F(SettingsFiles, StartUpOrderAndExitRoundTrip) {
    Settings s;
    LoadSettingsAtStartup(program, 1024, 768, s, ui);
    EXPECT_EQ(s.paths.workDir, program + "/WORK");
    EXPECT_EQ(s.windowX, 40);
    EXPECT_EQ(s.windowY, 124);
    EXPECT_EQ(s.windowWidth, 720);
    EXPECT_EQ(s.currentTagline, "Larkpost: Bicycle not included.");

    Settings stored = StoredSettings();
    ASSERT_TRUE(SaveSettingsAtExit(program, stored, ui));
    dir.Write("lp.pth", EncodePathSet(OtherPaths("/pth/")));
    LoadSettingsAtStartup(program, 640, 480, s, ui);
    EXPECT_EQ(s.currentTagline, "Stored tagline");
    EXPECT_EQ(s.paths.qwkDir, "/pth/0");  // lp.pth is read last
    EXPECT_EQ(s.packetInfo.repFileName, "LARK.REP");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SettingsFiles, WriteThenReadGivesBackEveryByte) {
    Settings stored = StoredSettings();
    PathSet paths = OtherPaths("/pth/");
    ASSERT_TRUE(WriteSettings(program, stored, ui));
    ASSERT_TRUE(WritePaths(program, paths, ui));

    EXPECT_EQ(test::NamesIn(program), (std::vector<std::string>{"lp.cfg", "lp.pth"}));
    EXPECT_EQ(dir.Read("lp.cfg"), EncodeSettings(stored));
    EXPECT_EQ(dir.Read("lp.pth"), EncodePathSet(paths));

    Settings s = StartUp();
    ReadSettings(program, s, ui);
    ReadPaths(program, s.paths, ui);
    EXPECT_TRUE(ui.boxes.empty());
    stored.paths = paths;
    EXPECT_EQ(EncodeSettings(s), EncodeSettings(stored));
}

TEST_F(SettingsFiles, WritingKeepsTheSpellingAlreadyThere) {
    dir.Write("LP.CFG", "old");
    dir.Write("Lp.Pth", "old");
    ASSERT_TRUE(WriteSettings(program, StoredSettings(), ui));
    ASSERT_TRUE(WritePaths(program, OtherPaths("/p/"), ui));

    EXPECT_EQ(test::NamesIn(program), (std::vector<std::string>{"LP.CFG", "Lp.Pth"}));
    EXPECT_EQ(dir.Read("LP.CFG"), EncodeSettings(StoredSettings()));
    EXPECT_EQ(dir.Read("Lp.Pth"), EncodePathSet(OtherPaths("/p/")));
}

TEST_F(SettingsFiles, FailedWritesAreReportedWithFileAndReason) {
    dir.Write("lp.cfg/in-the-way", "x");  // a directory where lp.cfg belongs
    EXPECT_FALSE(WriteSettings(program, StoredSettings(), ui));

    std::string missing = dir.File("gone");
    EXPECT_FALSE(WritePaths(missing, OtherPaths("/p/"), ui));

    ASSERT_EQ(ui.boxes.size(), 2u);
    for (const auto& box : ui.boxes) {
        EXPECT_EQ(box.caption, "Larkpost");
        EXPECT_EQ(box.style, kBoxExclamation);
    }
    EXPECT_THAT(ui.boxes[0].text, HasSubstr(dir.File("lp.cfg")));
    EXPECT_THAT(ui.boxes[0].text, HasSubstr(std::strerror(EISDIR)));
    EXPECT_THAT(ui.boxes[1].text, HasSubstr(missing + "/lp.pth"));
    EXPECT_THAT(ui.boxes[1].text, HasSubstr(std::strerror(ENOENT)));
    EXPECT_EQ(dir.Read("lp.cfg/in-the-way"), "x");
}

TEST_F(SettingsFiles, PathsFileTooShortIsReportedAndLeft) {
    std::string cut = EncodePathSet(OtherPaths("/pth/")).substr(0, 1000);
    dir.Write("LP.PTH", cut);

    Settings s = StartUp();
    ReadPaths(program, s.paths, ui);

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].style, kBoxExclamation);
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("LP.PTH is too short"));
    EXPECT_EQ(EncodePathSet(s.paths), EncodePathSet(StartUp().paths));
    EXPECT_EQ(dir.Read("LP.PTH"), cut);
}

TEST_F(SettingsFiles, PathsFileLongerIsReadFromItsFirstBlock) {
    dir.Write("lp.pth", EncodePathSet(OtherPaths("/pth/")) + std::string(100, 'x'));

    Settings s = StartUp();
    ReadPaths(program, s.paths, ui);

    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(EncodePathSet(s.paths), EncodePathSet(OtherPaths("/pth/")));
}

class CreateDirectoriesTest : public SettingsFiles {};

TEST_F(CreateDirectoriesTest, MakesTheFourPathsAndOutboxButNotDatabase) {
    PathSet paths;
    SetPathDefaults(paths, program);
    paths.workDir = "WORK";  // relative: taken from the program directory
    CreateDirectories(program, paths, ui);

    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(test::NamesIn(program), (std::vector<std::string>{"BACKUPS", "OUTBOX", "QWK", "REP", "WORK"}));
    for (const auto& name : test::NamesIn(program)) EXPECT_TRUE(DirectoryExists(dir.File(name))) << name;

    CreateDirectories(program, paths, ui);  // all there already: nothing to say
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CreateDirectoriesTest, MissingParentsAreReportedTogether) {
    PathSet paths;
    SetPathDefaults(paths, program);
    paths.qwkDir = program + "/no/QWK";
    paths.backupsDir = "gone/BACKUPS";
    CreateDirectories(program, paths, ui);

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxExclamation);
    const std::string& text = ui.boxes[0].text;
    size_t qwk = text.find(program + "/no/QWK");
    size_t backups = text.find(program + "/gone/BACKUPS");
    ASSERT_NE(qwk, std::string::npos) << text;
    ASSERT_NE(backups, std::string::npos) << text;
    EXPECT_LT(qwk, backups);
    EXPECT_THAT(text, HasSubstr(std::strerror(ENOENT)));
    EXPECT_EQ(test::NamesIn(program), (std::vector<std::string>{"OUTBOX", "REP", "WORK"}));
}

}  // namespace
}  // namespace lp
