// What the window does at its next start with a WORK that an unpack killed
// half-way left behind.
#include <QMessageBox>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formats/settings.h"
#include "intake/open_packet.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "platform/load_progress.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "support/window_test.h"

namespace lp {
namespace {

using ::testing::IsEmpty;

// Kills its own process the first time the unpack reports progress with
// some of MESSAGES.DAT on disk: the moment a tester's kill would hit.
class KillingProgress final : public LoadProgress {
public:
    explicit KillingProgress(std::string messages) : messages_(std::move(messages)) {}
    void Show(int32_t, int64_t, int64_t) override {}
    void ShowUnpacked(int64_t, int64_t) override {
        if (FileSize(messages_).value_or(0) > 0) raise(SIGKILL);
    }

private:
    std::string messages_;
};

class KilledUnpackWindowTest : public test::WindowTest {
protected:
    // Unpacks packet into WORK in a child process that is killed half-way.
    void UnpackKilledHalfWay(const std::string& packet) {
        dir.MakeDir("WORK");
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AppState state;
            state.programDirectory = dir.path();
            SetPathDefaults(state.paths(), dir.path());
            test::ScriptedUi ui;
            test::FakeProcesses processes;
            KillingProgress progress(dir.File("WORK/MESSAGES.DAT"));
            (void)Unpack(state, packet, ui, processes, progress);
            _exit(0);  // not killed: the test below fails
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the unpack was not killed";
    }
};

TEST_F(KilledUnpackWindowTest, TheNextStartEmptiesWorkSaysSoAndLoadsNothing) {
    std::vector<test::TestMessage> many(3000);
    for (auto& m : many) m.lines.assign(4, std::string(70, 'x'));
    const std::string messages = test::MessageFile(many);
    std::string control = dir.Write("src/CONTROL.DAT", test::ControlDat({}));
    std::string file = dir.Write("src/MESSAGES.DAT", messages);
    // Kept outside QWK, so that no packet manager comes up after the box.
    dir.MakeDir("incoming");
    ASSERT_TRUE(PackZip(dir.File("incoming/LARKBBS.QWK"), {control, file}).ok);
    UnpackKilledHalfWay(dir.File("incoming/LARKBBS.QWK"));
    ASSERT_LT(FileSize(dir.File("WORK/MESSAGES.DAT")).value_or(0), static_cast<int64_t>(messages.size()));
    ASSERT_TRUE(FileExists(dir.File("WORK/CONTROL.DAT")));

    QString text;
    test::OnNextModal([&](QWidget* box) {
        text = static_cast<QMessageBox*>(box)->text();
        test::ClickBoxButton(box, QMessageBox::Ok);
    });
    auto window = std::make_unique<MainWindow>(MainWindowOptions{dir.path(), true});
    window->SetupMainWindow();

    EXPECT_EQ(text, "\nThe packet LARKBBS.QWK was not unpacked to its end: the program was stopped while unpacking "
                    "it.\nThe WORK directory has been emptied; open the packet again to read it.");
    EXPECT_THAT(test::NamesIn(dir.File("WORK")), IsEmpty());
    EXPECT_EQ(window->state().totalCount, 0);
    EXPECT_EQ(window->state().settings.messageSource, MessageSource::kDatabase);
}

}  // namespace
}  // namespace lp
