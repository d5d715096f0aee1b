// Larkpost [--home DIR] [PACKET.QWK]: the program starts in its program
// directory, where it keeps its files (platform/program_home.h): `--home
// DIR`, LARKPOST_HOME, or ~/Larkpost, made on first start; a packet named
// is taken into its QWK folder and opened (intake/handed_packet.h).
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/instance_lock.h"
#include "platform/program_home.h"
#include "platform/ui.h"
#include "qt/packet_hand_over.h"
#include "qt/qt_ui.h"
#include "qt/qt_wave_player.h"
#include "shell/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Larkpost");
    // Qt has taken its own options out of argv.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const lp::ProgramHome home = lp::ChooseProgramHome(arguments, std::getenv("LARKPOST_HOME"), std::getenv("HOME"));
    if (!home.usable.ok) {
        lp::QtUi ui(nullptr);
        ui.MessageBox(home.usable.error, lp::kCaption, lp::kBoxStop);
        return 1;
    }
    // Beside --home: at most one packet to open.
    std::string packet;
    for (const std::string& argument : home.rest) {
        const bool option = argument.size() > 1 && argument[0] == '-';
        if (option || !packet.empty()) {
            lp::QtUi ui(nullptr);
            ui.MessageBox((option ? "Unknown option " + argument : "One packet at a time, not " + argument) +
                              "\r\n\r\nUsage: larkpost [--home DIR] [PACKET.QWK]",
                          lp::kCaption, lp::kBoxStop);
            return 2;
        }
        // Named from where the program was started, before it moves home.
        packet = QFileInfo(QString::fromStdString(argument)).absoluteFilePath().toStdString();
    }
    // What the program writes by a relative name lands there too.
    QDir::setCurrent(QString::fromStdString(home.directory));
    const std::string& programDirectory = home.directory;
    lp::InstanceLock lock(programDirectory);
    // A second instance handed a packet gives it to the one running here.
    if (!lock.first() && !packet.empty() && lp::PacketHandOver::Send(programDirectory, packet)) return 0;
    int status = 0;
    {
        lp::MainWindow window({programDirectory, lock.first(), packet});
        lp::PacketHandOver handOver;
        if (lock.first()) {
            handOver.Listen(programDirectory);
            QObject::connect(&handOver, &lp::PacketHandOver::Received, &window,
                             [&window](const QString& path) { window.OpenPacketFrom(path.toStdString()); });
        }
        QTimer::singleShot(0, &window, &lp::MainWindow::SetupMainWindow);
        status = QApplication::exec();
    }
    // The window and its sound player are gone; their last sound's stream
    // ends before the process does.
    lp::ReleaseSoundsBeforeExit();
    return status;
}
