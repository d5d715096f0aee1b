#include "support/window_test.h"

#include <QMessageBox>

#include "compose/taglines.h"
#include "platform/files.h"
#include "support/modal_driver.h"

namespace lp::test {

WindowTest::WindowTest() { dir.Write("lp.tag", DefaultTaglineFile()); }

void WindowTest::TearDown() { ExpectModalsDone(); }

void WindowTest::PacketInWork(const std::vector<TestMessage>& messages) {
    dir.Write("WORK/CONTROL.DAT", ControlDat({}));
    dir.Write("WORK/MESSAGES.DAT", MessageFile(messages));
}

std::unique_ptr<MainWindow> WindowTest::Start() {
    if (FileExists(dir.File("WORK/CONTROL.DAT")))
        OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::No); });  // keep WORK
    auto window = std::make_unique<MainWindow>(MainWindowOptions{dir.path(), true});
    window->SetupMainWindow();
    return window;
}

}  // namespace lp::test
