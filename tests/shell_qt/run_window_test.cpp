// The Run menu in the real window: each item's failure when nothing is
// installed, and the user editor's round trip with an editor of the test's
// own, started detached like any other.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace lp {
namespace {

using test::ClickBoxButton;
using test::OnNextModal;

// PATH pointing at a folder of the test's own, for one test.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& path) {
        if (const char* old = std::getenv("PATH")) old_ = old;
        setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() {
        if (old_)
            setenv("PATH", old_->c_str(), 1);
        else
            unsetenv("PATH");
    }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    std::optional<std::string> old_;
};

class RunWindowTest : public test::WindowTest {
protected:
    RunWindowTest() {
        test::TestMessage message;
        message.lines = {"\xC9\xCD\xBB Old text", "Second line"};
        PacketInWork({message});
    }
    std::string Script(const std::string& name, const std::string& body) {
        std::string path = bin.Write(name, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
        return path;
    }
    // The box that comes up next: its text and icon, answered with OK once
    // waitFor (if any) exists in the program directory.
    void AnswerBox(QString* text, QMessageBox::Icon* icon, const std::string& waitFor = {}) {
        OnNextModal(
            [this, text, icon, waitFor](QWidget* box) {
                *text = static_cast<QMessageBox*>(box)->text();
                *icon = static_cast<QMessageBox*>(box)->icon();
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!waitFor.empty() && dir.Read(waitFor).empty() && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ClickBoxButton(box, QMessageBox::Ok);
            },
            15000);
    }

    test::TempDir bin;
};

TEST_F(RunWindowTest, EveryRunItemSaysItFailedWhenNothingIsInstalled) {
    ScopedPath emptyPath(bin.path());
    auto w = Start();
    const std::pair<int, QString> items[] = {
        {801, "\nCalendar failed."},      {802, "\nFile Manager failed."}, {803, "\nProgram Manager failed."},
        {804, "\nNotepad failed."},       {805, "\nCalculator failed."},   {806, "\nTask Manager failed."},
        {807, "\nControl Panel failed."}, {810, "\nUser telecom failed."},
    };
    for (const auto& [id, expected] : items) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(w->action(id)->isEnabled());
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        AnswerBox(&text, &icon);
        w->action(id)->trigger();
        EXPECT_EQ(text, expected);
        EXPECT_EQ(icon, QMessageBox::Critical);
    }
    w->close();
}

TEST_F(RunWindowTest, UserEditorShowsTheEditedTextAfterOk) {
    auto w = Start();
    ASSERT_EQ(w->messageEdit().LineText(0), "\xC9\xCD\xBB Old text");
    const std::string header = w->state().header().subj;
    w->state().paths().editor =
        Script("edit.sh", "sed -i 's/Old/New/' useredit.txt\necho done > finished.tmp\nmv finished.tmp finished\n") +
        " useredit.txt";
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    AnswerBox(&text, &icon, "finished");
    w->action(811)->trigger();

    EXPECT_EQ(text, "\nWhen editor finishes\n click on OK.");
    EXPECT_EQ(icon, QMessageBox::Information);
    // The box-drawing characters went out as UTF-8 and came back as CP437.
    EXPECT_TRUE(dir.Read("useredit.txt").starts_with("\u2554\u2550\u2557 New text\r\n"));
    EXPECT_EQ(w->messageEdit().LineText(0), "\xC9\xCD\xBB New text");
    EXPECT_EQ(w->messageEdit().LineText(1), "Second line");
    EXPECT_EQ(w->state().header().subj, header);
    w->close();
}

TEST_F(RunWindowTest, AnEditorThatCannotStartLeavesTheTextExactlyAsItWas) {
    auto w = Start();
    const std::string before = w->messageEdit().Text();
    w->state().paths().editor = bin.File("no-such-editor") + " useredit.txt";
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    AnswerBox(&text, &icon);
    w->action(811)->trigger();
    EXPECT_EQ(text, "\nUser editor failed.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(w->messageEdit().Text(), before);
    w->close();
}

}  // namespace
}  // namespace lp
