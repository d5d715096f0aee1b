// larkpost-bench-open [--shape words|text] [COUNT...]: what a user waits for
// in the real window, from Enter in the packet manager to the first message
// on screen, for a generated packet of each size (default 1,000 and 100,000
// messages) of the shape (default words; text compresses like real mail),
// three rounds each. The window runs offscreen unless QT_QPA_PLATFORM says
// otherwise; the message counts as on screen once every event the open
// queued has been handled and the window has painted.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "compose/taglines.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "shell/main_window.h"
#include "support/sample_packet.h"
#include "support/temp_dir.h"

namespace {

// Presses OK (Enter) in the packet manager as soon as it is up, and notes
// the moment.
void PressOkInPacketManager(QElapsedTimer& clock, qint64& pressedAt) {
    QTimer::singleShot(5, [&clock, &pressedAt] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != "PACKET") {
            PressOkInPacketManager(clock, pressedAt);
            return;
        }
        pressedAt = clock.elapsed();
        if (auto* ok = modal->findChild<QWidget*>("1")) QMetaObject::invokeMethod(ok, "click");
    });
}

// Milliseconds from OK to the first message painted.
double OpenOnce(const std::string& packet) {
    lp::test::TempDir dir;
    dir.Write("lp.tag", lp::DefaultTaglineFile());
    dir.MakeDir("QWK");
    std::filesystem::copy_file(packet, dir.File("QWK/SAMPLE.QWK"));
    QElapsedTimer clock;
    clock.start();
    qint64 pressedAt = -1;
    PressOkInPacketManager(clock, pressedAt);
    lp::MainWindow window(lp::MainWindowOptions{dir.path(), true});
    window.show();
    window.SetupMainWindow();
    QApplication::processEvents();
    window.repaint();
    const qint64 shownAt = clock.elapsed();
    if (pressedAt < 0 || !window.state().messageOnShow) {
        std::fprintf(stderr, "larkpost-bench-open: the packet did not open\n");
        std::exit(1);
    }
    window.close();
    return static_cast<double>(shownAt - pressedAt);
}

std::string MakePacket(const lp::test::TempDir& where, int count, lp::test::SampleShape shape) {
    const std::string source = where.MakeDir("sample-" + std::to_string(count));
    lp::test::SampleConfig config = lp::test::SampleConfigFor(shape);
    config.messages = count;
    if (!lp::test::WriteSamplePacket(source, config)) {
        std::fprintf(stderr, "larkpost-bench-open: cannot write a sample into %s\n", source.c_str());
        std::exit(1);
    }
    const std::string packet = where.File("SAMPLE-" + std::to_string(count) + ".QWK");
    lp::Result packed = lp::PackZip(packet, {source + "/control.dat", source + "/MESSAGES.DAT"});
    if (!packed.ok) {
        std::fprintf(stderr, "larkpost-bench-open: %s\n", packed.error.c_str());
        std::exit(1);
    }
    std::filesystem::remove_all(source);
    return packet;
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless told otherwise (QT_QPA_PLATFORM=xcb under a display
    // server times what that server adds).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    std::vector<int> counts;
    lp::test::SampleShape shape = lp::test::SampleShape::kWords;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--shape" && i + 1 < argc && std::string(argv[i + 1]) == "text") {
            shape = lp::test::SampleShape::kText;
            ++i;
        } else if (argument == "--shape" && i + 1 < argc && std::string(argv[i + 1]) == "words") {
            ++i;
        } else if (const int count = std::atoi(argv[i]); count > 0) {
            counts.push_back(count);
        } else {
            std::fprintf(stderr, "usage: larkpost-bench-open [--shape words|text] [COUNT...]\n");
            return 2;
        }
    }
    if (counts.empty()) counts = {1000, 100000};

    lp::test::TempDir packets;
    constexpr int kRounds = 3;
    std::printf("%s shape\n%-10s %s\n", shape == lp::test::SampleShape::kText ? "text" : "words", "messages",
                "Enter in the packet manager to the first message on screen (ms)");
    for (int count : counts) {
        const std::string packet = MakePacket(packets, count, shape);
        OpenOnce(packet);  // warm-up: the page cache, the fonts
        std::vector<double> rounds;
        for (int round = 0; round < kRounds; ++round) rounds.push_back(OpenOnce(packet));
        std::sort(rounds.begin(), rounds.end());
        std::printf("%-10d %.0f-%.0f (median %.0f)\n", count, rounds.front(), rounds.back(), rounds[kRounds / 2]);
    }
    return 0;
}
