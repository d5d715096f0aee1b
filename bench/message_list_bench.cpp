// larkpost-bench-message-list [--shape words|text] [--threads] [COUNT]: the
// Message List window over the generated sample packet (default 100,000
// messages of the words shape, whose headers answer nothing; --threads makes
// four messages in five answer one of the four before them), timed
// by hand like the open: the window made, shown and painted on the message
// on show, flat and in threads, then a sort by each column (a click on its
// head: the keys made, the rows sorted, the view reset and painted again).
// Five rounds each, after one that warms the page cache; the figures are
// the fastest and slowest round and the median, in milliseconds. The window
// runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "formats/packet_info.h"
#include "intake/loader.h"
#include "platform/load_progress.h"
#include "platform/text_buffer.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/quiet_views.h"
#include "support/sample_packet.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "view/message_list_window.h"
#include "view/navigation.h"

namespace {

constexpr int kRounds = 5;

class NoProgress : public lp::LoadProgress {
public:
    void Open() override {}
    void Show(int32_t, int64_t, int64_t) override {}
};

// Every event the step queued handled and the window painted.
void Settle(QWidget& window) {
    QApplication::processEvents();
    window.repaint();
}

void Report(const char* what, const std::function<double()>& once) {
    once();  // warm-up
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) rounds.push_back(once());
    std::sort(rounds.begin(), rounds.end());
    std::printf("%-34s %6.1f-%6.1f (median %6.1f)\n", what, rounds.front(), rounds.back(), rounds[kRounds / 2]);
}

// Four messages in five answer one of the four before them, by the
// reference field of their header: threads of every depth and breadth.
bool AnswerEarlierMessages(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    std::vector<char> header(128);
    long at = 128;
    std::vector<std::string> numbers;
    for (int i = 0; std::fseek(file, at, SEEK_SET) == 0 && std::fread(header.data(), 1, 128, file) == 128; ++i) {
        numbers.emplace_back(header.data() + 1, 7);
        if (i % 5 != 0) {
            std::string reference = numbers[static_cast<size_t>(std::max(0, i - 1 - i % 4))];
            reference.resize(8, ' ');
            std::fseek(file, at + 108, SEEK_SET);
            std::fwrite(reference.data(), 1, 8, file);
        }
        const int blocks = std::atoi(std::string(header.data() + 116, 6).c_str());
        if (blocks < 1) break;
        at += 128L * blocks;
    }
    return std::fclose(file) == 0;
}

}  // namespace

// The offscreen plugin says once a window what it cannot do; the figures
// are what this prints.
void Quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtWarningMsg && type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int main(int argc, char** argv) {
    qInstallMessageHandler(Quiet);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    int count = 100000;
    lp::test::SampleShape shape = lp::test::SampleShape::kWords;
    bool answering = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--threads") {
            answering = true;
        } else if (argument == "--shape" && i + 1 < argc &&
            (std::string(argv[i + 1]) == "text" || std::string(argv[i + 1]) == "words")) {
            shape = std::string(argv[++i]) == "text" ? lp::test::SampleShape::kText : lp::test::SampleShape::kWords;
        } else if ((count = std::atoi(argv[i])) <= 0) {
            std::fprintf(stderr, "usage: larkpost-bench-message-list [--shape words|text] [--threads] [COUNT]\n");
            return 2;
        }
    }

    lp::test::TempDir dir;
    lp::test::SampleConfig config = lp::test::SampleConfigFor(shape);
    config.messages = count;
    if (!lp::test::WriteSamplePacket(dir.MakeDir("WORK"), config) ||
        (answering && !AnswerEarlierMessages(dir.File("WORK/MESSAGES.DAT")))) {
        std::fprintf(stderr, "larkpost-bench-message-list: cannot write the sample\n");
        return 1;
    }
    lp::AppState state;
    state.programDirectory = dir.path();
    lp::SetPathDefaults(state.paths(), dir.path());
    lp::test::ScriptedUi ui;
    lp::test::RecordingSound sound;
    NoProgress progress;
    lp::ReadControlFile(dir.File("WORK"), state.packetInfo(), state.ConferenceNumbers, state.ConferenceNames);
    lp::LoadMessages(state, ui, sound, progress);
    lp::TextBuffer edit;
    lp::test::QuietReadingView view;
    lp::Reading reading{state, edit, ui, sound, view};
    state.viewMode = lp::ViewMode::kOther;
    state.settings.currentPosition = state.totalCount / 2;
    lp::ShowMessage(reading);
    std::printf("%d messages, %d threads' replies\n", state.totalCount, [&] {
        int replies = 0;
        for (int i = 0; i < state.threads.Count(); ++i) replies += state.threads.Parent(i) >= 0;
        return replies;
    }());

    for (bool threads : {false, true}) {
        // The switch is kept in lp.lst, which the window reads when made.
        dir.Write("lp.lst", std::string("0 0 900 600\r\nthreads ") + (threads ? "1" : "0") + "\r\n");
        Report(threads ? "open, threads" : "open, flat", [&] {
            QElapsedTimer clock;
            clock.start();
            lp::MessageListWindow window(reading, dir.path(), nullptr);
            window.Open();
            Settle(window);
            const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            window.hide();
            return ms;
        });
        lp::MessageListWindow window(reading, dir.path(), nullptr);
        window.Open();
        Settle(window);
        QHeaderView* header = window.view()->header();
        for (int column = 0; column < lp::kMessageColumns; ++column) {
            const std::string what = std::string("sort by ") +
                                     lp::ListColumnTitle(static_cast<lp::ListColumn>(column)) +
                                     (threads ? ", threads" : ", flat");
            Qt::SortOrder order = Qt::AscendingOrder;
            Report(what.c_str(), [&] {
                QElapsedTimer clock;
                clock.start();
                header->setSortIndicator(column, order);
                Settle(window);
                order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
                return static_cast<double>(clock.nsecsElapsed()) / 1e6;
            });
        }
        window.hide();
    }
    return 0;
}
