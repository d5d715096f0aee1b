// Larkpost: the program starts in its program directory, the current
// directory at start-up.
#include <QApplication>
#include <QDir>
#include <QTimer>

#include "platform/instance_lock.h"
#include "shell/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Larkpost");
    std::string programDirectory = QDir::currentPath().toStdString();
    lp::InstanceLock lock(programDirectory);
    lp::MainWindow window({programDirectory, lock.first()});
    QTimer::singleShot(0, &window, &lp::MainWindow::SetupMainWindow);
    return QApplication::exec();
}
