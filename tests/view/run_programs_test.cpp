#include "view/run_programs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/text_buffer.h"
#include "platform/ui.h"
#include "tables/command_ids.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/program_directory.h"
#include "support/quiet_views.h"
#include "support/scripted_ui.h"
#include "view/navigation.h"

extern char** environ;

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts the program for real and returns once it has ended, so the user's
// OK always comes after the editor is done and no process is left behind.
class WaitingProcesses : public test::FakeProcesses {
public:
    bool StartDetached(const std::vector<std::string>& arguments, const std::string& directory) override {
        detached.push_back(arguments);
        detachedDirectories.push_back(directory);
        std::vector<char*> argv;
        for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
        pid_t pid = 0;
        int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) return false;
        int status = 0;
        waitpid(pid, &status, 0);
        return true;
    }
};

class CountingView : public test::QuietReadingView {
public:
    void ResetScroll() override { ++resets; }
    void RenderBody() override { ++rendered; }
    int resets = 0, rendered = 0;
};

class RunProgramsTest : public test::ProgramDirectoryTest {
protected:
    // A program of the test's own (an editor, an accessory): a shell script
    // in a folder that stands for PATH.
    std::string Script(const std::string& name, const std::string& body) {
        std::string path = bin.Write(name, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
        return path;
    }
    void RunEditor(const std::string& commandLine) {
        state.paths().editor = commandLine;
        RunUserEditor(reading, processes, PathLookup(bin.path()));
    }
    void SetText(const std::string& text) {
        edit.Append(text);
        edit.SetModified(false);
    }

    test::TempDir bin;
    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    CountingView view;
    WaitingProcesses processes;
    Reading reading{state, edit, ui, sound, view};
};

TEST_F(RunProgramsTest, EveryRunCommandShowsItsFailureWhenNothingIsInstalled) {
    const std::pair<int, const char*> commands[] = {
        {command::kCalendar, "\r\nCalendar failed."},
        {command::kFileManager, "\r\nFile Manager failed."},
        {command::kProgramManager, "\r\nProgram Manager failed."},
        {command::kNotepad, "\r\nNotepad failed."},
        {command::kCalculator, "\r\nCalculator failed."},
        {command::kTaskManager, "\r\nTask Manager failed."},
        {command::kControlPanel, "\r\nControl Panel failed."},
    };
    test::FakeProcesses fake;
    for (auto [id, text] : commands) RunAccessory(id, state, ui, fake, PathLookup(bin.path()));
    RunUserTelecom(state, ui, fake, PathLookup(bin.path()));

    ASSERT_EQ(ui.boxes.size(), 8u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(ui.boxes[i].text, commands[i].second);
    EXPECT_EQ(ui.boxes[7].text, "\r\nUser telecom failed.");
    for (const test::ShownBox& box : ui.boxes) {
        EXPECT_EQ(box.caption, "Larkpost");
        EXPECT_EQ(box.style, kBoxStop);
    }
    EXPECT_THAT(fake.detached, IsEmpty());
    EXPECT_THAT(sound.events, IsEmpty());
}

TEST_F(RunProgramsTest, AnInstalledProgramStartsInTheProgramDirectoryAndAFailedStartIsReported) {
    std::string calculator = Script("galculator", "exit 0\n");
    std::string terminal = Script("syncterm", "exit 0\n");
    test::FakeProcesses fake;
    RunAccessory(command::kCalculator, state, ui, fake, PathLookup(bin.path()));
    RunUserTelecom(state, ui, fake, PathLookup(bin.path()));  // TELIX, the default
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_THAT(fake.detached, ElementsAre(ElementsAre(calculator), ElementsAre(terminal)));
    EXPECT_THAT(fake.detachedDirectories, ElementsAre(dir.path(), dir.path()));

    fake.startsDetached = false;
    RunAccessory(command::kCalculator, state, ui, fake, PathLookup(bin.path()));
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nCalculator failed."));
}

// The editor changes the file where it runs (the program directory), and
// the box shows the change after OK; header and navigation stay.
TEST_F(RunProgramsTest, TheEditedTextIsShownAfterOk) {
    SetText("Dear Sysop,\r\nold news here\r\n");
    state.currentConference = 3;
    state.header().subj = "The subject";
    RunEditor(Script("edit.sh", "cp useredit.txt seen.txt\nsed -i 's/old/fresh/' useredit.txt\n") + " useredit.txt");

    EXPECT_EQ(dir.Read("seen.txt"), "Dear Sysop,\r\nold news here\r\n\r\n");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r\nWhen editor finishes\r\n click on OK.");
    EXPECT_EQ(ui.boxes[0].style, kBoxInformation);
    EXPECT_EQ(edit.Text(), "Dear Sysop,\r\nfresh news here\r\n");
    EXPECT_EQ(view.rendered, 1);
    EXPECT_FALSE(state.editBusy);
    EXPECT_EQ(state.currentConference, 3);
    EXPECT_EQ(state.header().subj, "The subject");
    EXPECT_THAT(sound.events, IsEmpty());
}

// Box drawing, accents, a lone LF inside a line (a character of it) and a
// tab go out as UTF-8 a desktop editor keeps, and come back as they were;
// the last line break closes the last line, so no empty line is added.
TEST_F(RunProgramsTest, AnUnchangedFileGivesBackExactlyTheText) {
    std::string untouched = Script("keep.sh", "exit 0\n");
    const std::string texts[] = {
        "\xC9\xCD\xBB caf\x82\r\n\xC8\xCD\xBC\r\n",
        "no break at the end",
        "a\nb\tc\r\n\r\n",
        "",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        edit.Clear();
        SetText(text);
        RunEditor(untouched);
        EXPECT_EQ(edit.Text(), text);
    }
    edit.Clear();
    SetText("\xC9\xCD\xBB\r\n");
    RunEditor(untouched);
    EXPECT_EQ(dir.Read("useredit.txt"), "\u2554\u2550\u2557\r\n\r\n");
}

TEST_F(RunProgramsTest, AFileTheEditorDeletedLeavesTheTextAndSaysSo) {
    SetText("Keep me\r\n");
    RunEditor(Script("delete.sh", "rm useredit.txt\n"));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "\r\nCannot read " + dir.File("useredit.txt") +
                                    ": No such file or directory\r\nThe message text is unchanged.");
    EXPECT_EQ(ui.boxes[1].style, kBoxStop);
    EXPECT_EQ(edit.Text(), "Keep me\r\n");
    EXPECT_EQ(view.rendered, 0);
}

// Not found, or found but not startable (its interpreter is missing): the
// file is written, the text stays exactly as it was.
TEST_F(RunProgramsTest, AnEditorThatCannotStartLeavesTheTextExactlyAsBefore) {
    const std::string broken = bin.Write("broken.sh", "#!/no/such/shell\n");
    chmod(broken.c_str(), 0755);
    for (const std::string& line : {std::string("no-such-editor useredit.txt"), broken}) {
        SCOPED_TRACE(line);
        ui.boxes.clear();
        edit.Clear();
        SetText("Line one\r\nLine two");
        RunEditor(line);
        EXPECT_THAT(ui.Texts(), ElementsAre("\r\nUser editor failed."));
        EXPECT_EQ(ui.boxes[0].style, kBoxStop);
        EXPECT_EQ(edit.Text(), "Line one\r\nLine two");
        EXPECT_FALSE(edit.IsModified());
        EXPECT_EQ(dir.Read("useredit.txt"), "Line one\r\nLine two\r\n");
    }
    EXPECT_EQ(view.rendered, 0);
}

TEST_F(RunProgramsTest, AFileThatCannotBeWrittenStartsNothing) {
    dir.MakeDir("useredit.txt");
    SetText("Unsaved reply\r\n");
    RunEditor(Script("edit.sh", "exit 0\n"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "\r\nCannot replace " + dir.File("useredit.txt") + ": Is a directory\r\nThe editor was not started.");
    EXPECT_EQ(ui.boxes[0].style, kBoxStop);
    EXPECT_THAT(processes.detached, IsEmpty());
    EXPECT_EQ(edit.Text(), "Unsaved reply\r\n");
}

TEST(TextFromUserEditTest, ReadsWhatDesktopEditorsLeave) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"one\ntwo\n", "one\r\ntwo"},                          // LF, the last one closing its line
        {"one\rtwo", "one\r\ntwo"},                            // CR, no break at the end
        {"a\r\n\r\n", "a\r\n"},                                // a break at the end opens no line
        {"\u20AC 5 caf\u00E9\n", "? 5 caf\x82"},               // outside CP437 -> "?"
        {"\xEF\xBB\xBF\u2554\u2550\u2557\n", "\xC9\xCD\xBB"},  // a byte-order mark is no character
        {"\xC9\xCD\xBB caf\x82\r\n", "\xC9\xCD\xBB caf\x82"},  // not UTF-8: CP437 bytes as they are
        {"tab\there\n", "tab\there"},
        {"end\x1A"
         "after",
         "end"},  // Ctrl-Z ends the text
        {std::string("zero\0byte", 9), "zero byte"},
        {"", ""},
        {std::string(100000, 'x') + "\n", std::string(100000, 'x')},  // a long line stays whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 40));
        EXPECT_EQ(TextFromUserEdit(c.bytes), c.text);
    }
}

}  // namespace
}  // namespace lp
