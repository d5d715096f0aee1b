// Larkpost: the program starts in its program directory, the current
// directory at start-up.
#include <QApplication>
#include <QDir>
#include <QTimer>

#include "platform/instance_lock.h"
#include "qt/qt_wave_player.h"
#include "shell/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Larkpost");
    std::string programDirectory = QDir::currentPath().toStdString();
    lp::InstanceLock lock(programDirectory);
    int status = 0;
    {
        lp::MainWindow window({programDirectory, lock.first()});
        QTimer::singleShot(0, &window, &lp::MainWindow::SetupMainWindow);
        status = QApplication::exec();
    }
    // The window and its sound player are gone; their last sound's stream
    // ends before the process does.
    lp::ReleaseSoundsBeforeExit();
    return status;
}
