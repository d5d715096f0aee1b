#include "view/import_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/text_buffer.h"
#include "support/fake_ports.h"
#include "support/program_directory.h"
#include "support/quiet_views.h"
#include "support/scripted_ui.h"
#include "view/navigation.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class RenderCountingView : public test::QuietReadingView {
public:
    void RenderBody() override { ++rendered; }
    int rendered = 0;
};

class ImportExportTest : public test::ProgramDirectoryTest {
protected:
    // A message on show: its body ends with an empty line, the caret at its end.
    void ShowThreeLines() {
        SystemInsertion showing(state);
        box.Append("First line\r\nSecond line\r\nThird line\r\n");
    }
    std::string Imported(std::string_view bytes) {
        TextBuffer fresh;
        const std::string path = dir.Write("in.txt", bytes);
        EXPECT_TRUE(ImportFile(state, fresh, path).ok);
        return fresh.Text();
    }

    TextBuffer box;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    RenderCountingView view;
    Reading reading{state, box, ui, sound, view};
};

TEST_F(ImportExportTest, AShownMessageOfThreeLinesExportsAsFourAndComesBackWhole) {
    ShowThreeLines();
    const std::string path = dir.File("out.txt");
    ASSERT_TRUE(ExportFile(box, path).ok);
    EXPECT_EQ(ReadWholeFile(path), "First line\r\nSecond line\r\nThird line\r\n\r\n");

    TextBuffer back;
    ASSERT_TRUE(ImportFile(state, back, path).ok);
    EXPECT_EQ(back.Text(), "First line\r\nSecond line\r\nThird line\r\n\r\n");
}

TEST_F(ImportExportTest, LinesGoInAndOutWholeWithTheirBytes) {
    const std::string longLine = std::string(999, 'x') + "\xDB";
    ASSERT_EQ(longLine.size(), 1000u);
    EXPECT_EQ(Imported(longLine + "\r\n"), longLine + "\r\n");

    TextBuffer composed;
    composed.Append("\xC9\xCD\xBB box\r\n" + longLine);
    ASSERT_TRUE(ExportFile(composed, dir.File("long.txt")).ok);
    EXPECT_EQ(ReadWholeFile(dir.File("long.txt")), "\xC9\xCD\xBB box\r\n" + longLine + "\r\n");
}

TEST_F(ImportExportTest, LineEndsOfEveryKindAndCtrlZEndsTheText) {
    EXPECT_EQ(Imported("dos\r\nunix\nmac\rlast"), "dos\r\nunix\r\nmac\r\nlast\r\n");
    EXPECT_EQ(Imported("text\r\n\x1A"
                       "SAUCE00 junk"),
              "text\r\n");
    EXPECT_EQ(Imported(""), "\r\n");  // an empty file is one empty line
}

TEST_F(ImportExportTest, ALinuxTextComesInThroughTheTableOtherBytesStay) {
    // "Café €5" in UTF-8 with a byte-order mark: é is CP437 0x82, € has none.
    EXPECT_EQ(Imported("\xEF\xBB\xBF"
                       "Caf\xC3\xA9 \xE2\x82\xAC"
                       "5\tend\n"),
              "Caf\x82 ?5\tend\r\n");
    // CP437 bytes are no valid UTF-8 and stay as they are.
    EXPECT_EQ(Imported("Caf\x82 \xC9\xCD\xBB\r\n"), "Caf\x82 \xC9\xCD\xBB\r\n");
    // Plain ASCII, tabs and control glyphs included, is never touched.
    EXPECT_EQ(Imported("a\tb\x01\r\n"), "a\tb\x01\r\n");
}

TEST_F(ImportExportTest, ImportGoesInAtTheCaretWithTheTypingRulesKeptOut) {
    box.Append("one\r\ntwo");
    box.SetSelection(3, 3);
    std::vector<bool> busy;
    box.SetChangeHandler([&] { busy.push_back(state.editBusy); });
    ASSERT_TRUE(ImportFile(state, box, dir.Write("mid.txt", "new\n")).ok);
    EXPECT_EQ(box.Text(), "onenew\r\n\r\ntwo");
    EXPECT_THAT(busy, ElementsAre(true));
    EXPECT_FALSE(state.editBusy);
}

struct PatternCase {
    const char* path;
    const char* pattern;
};

TEST(NextImportPattern, IsTheExtensionOfTheBaseNameCutToFive) {
    const PatternCase cases[] = {
        {"/home/u/NOTES.DOC", "*.DOC"},   {"/home/u/notes.tar.gz", "*.gz"},
        {"/home/u/README", "*.txt"},      // no "." keeps the pattern
        {"/home/u.old/README", "*.txt"},  // a "." of the folder is none of the name
        {"/home/u/paper.latex", "*.lat"}, {"/home/u/x.\xC3\xA9\xC3\xA9", "*.\xC3\xA9"},  // never half a UTF-8 character
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NextImportPattern(c.path, "*.txt"), c.pattern);
    }
}

TEST_F(ImportExportTest, ImportAsciiOffersThePatternAppendsAndRemembersTheExtension) {
    ShowThreeLines();
    const std::string notes = dir.Write("NOTES.DOC", "one\r\ntwo\r\nthree\r\n");
    ui.AnswerFile(notes);
    ImportAscii(reading);
    EXPECT_THAT(ui.fileDialogs, ElementsAre("open|*.txt|" + dir.path()));
    EXPECT_EQ(box.Text(), "First line\r\nSecond line\r\nThird line\r\none\r\ntwo\r\nthree\r\n");
    EXPECT_FALSE(box.IsVisible());
    EXPECT_EQ(view.rendered, 1);
    EXPECT_EQ(state.settings.importPattern, "*.DOC");

    ui.AnswerFile(std::nullopt);  // Cancel: nothing at all
    ExportAscii(reading);
    EXPECT_EQ(ui.fileDialogs.back(), "save|*.DOC|" + dir.path());
    EXPECT_EQ(view.rendered, 1);
}

TEST_F(ImportExportTest, FailuresNameTheFileAndTheReasonAndLeaveTheBox) {
    ShowThreeLines();
    const std::string before = box.Text();
    const std::string missing = dir.File("gone.txt");
    dir.MakeDir("folder.txt");
    ui.AnswerFile(missing);
    ui.AnswerFile(dir.File("folder.txt"));
    ui.AnswerFile(dir.File("no such folder/out.txt"));
    ImportAscii(reading);
    ImportAscii(reading);
    ExportAscii(reading);
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].text, "\r\nCannot import " + missing + ": No such file or directory");
    EXPECT_EQ(ui.boxes[0].style, kBoxStop);
    EXPECT_EQ(ui.boxes[1].text, "\r\nCannot import " + dir.File("folder.txt") + ": not a regular file");
    EXPECT_THAT(ui.boxes[2].text, HasSubstr(dir.File("no such folder/out.txt") + ": No such file or directory"));
    EXPECT_EQ(box.Text(), before);
    EXPECT_TRUE(box.IsVisible());
    EXPECT_EQ(state.settings.importPattern, "*.txt");
    EXPECT_EQ(view.rendered, 0);
}

}  // namespace
}  // namespace lp
