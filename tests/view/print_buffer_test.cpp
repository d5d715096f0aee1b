#include "view/print_buffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/printer.h"
#include "platform/text_buffer.h"
#include "support/program_directory.h"
#include "support/scripted_ui.h"
#include "view/view_dialogs.h"

namespace lp {
namespace {

using ::testing::ElementsAre;

class RecordingPrinter : public Printer {
public:
    Result PrintLines(const std::vector<std::string>& lines, const std::string& job) override {
        jobs.push_back(job);
        printed = lines;
        return answer;
    }
    Result answer = Result::Success();
    std::vector<std::string> jobs;
    std::vector<std::string> printed;
};

class AnsweringDialogs : public ViewDialogs {
public:
    bool RunPrint() override {
        ++runs;
        return ok;
    }
    bool ok = true;
    int runs = 0;
};

class PrintBufferTest : public test::ProgramDirectoryTest {
protected:
    PrintBufferTest() { box.Append("To all\r\n" + kLong + "\r\n"); }
    const std::string kLong = std::string(998, '=') + "\xB0\xDB";

    TextBuffer box;
    test::ScriptedUi ui;
    RecordingPrinter printer;
    AnsweringDialogs dialogs;
};

TEST_F(PrintBufferTest, OkWritesPrintTxtAndSendsOneJobWithEveryLineWhole) {
    PrintBuffer(state, box, ui, printer, dialogs);
    EXPECT_EQ(dialogs.runs, 1);
    EXPECT_EQ(ReadWholeFile(dir.File("print.txt")), "To all\r\n" + kLong + "\r\n\r\n");
    EXPECT_THAT(printer.jobs, ElementsAre("Larkpost"));
    EXPECT_THAT(printer.printed, ElementsAre("To all", kLong, ""));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PrintBufferTest, CancelPrintsNothing) {
    dialogs.ok = false;
    PrintBuffer(state, box, ui, printer, dialogs);
    EXPECT_FALSE(FileExists(dir.File("print.txt")));
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(PrintBufferTest, AFailedJobIsTold) {
    printer.answer = Result::Failure("No default printer is set up, so nothing was printed.");
    PrintBuffer(state, box, ui, printer, dialogs);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r\nNo default printer is set up, so nothing was printed.");
    EXPECT_EQ(ui.boxes[0].style, kBoxStop);
}

TEST_F(PrintBufferTest, WithoutPrintTxtNothingIsSent) {
    state.programDirectory = dir.File("not there");
    PrintBuffer(state, box, ui, printer, dialogs);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r\nCannot write " + dir.File("not there/print.txt") +
                                    ": No such file or directory\r\nNothing was printed.");
    EXPECT_TRUE(printer.jobs.empty());
}

TEST(PrintHelpLines, AreFiveEmptyLines) { EXPECT_THAT(PrintHelpLines(), ElementsAre("", "", "", "", "")); }

}  // namespace
}  // namespace lp
