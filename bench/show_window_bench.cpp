// larkpost-bench-show-window [ROUNDS] [--utf8]: what a user waits for in the real
// window when the message of 32,767 blocks (about 4 MB of body, the most a
// QWK header's block count allows) comes on screen: from the Next command
// to the colour view painted, and from View "Edit Box" to the edit box
// painted, the tagline grab and the hidden box's fill included. The window
// runs offscreen unless QT_QPA_PLATFORM says otherwise; a step counts as
// done once every event it queued has been handled and the window has
// painted. Also says the memory the long message adds while it is shown:
// the heap in use (malloc's count) and the resident size, each against the
// small message before it. And the time the long message takes to come on
// screen when the edit box is the view.
//
// The last line is the one to compare:
//   show 32767 blocks: N ms colour view, M ms edit box
// with N and M the medians of the rounds (default 7). With --utf8 the long
// message is one of a system that writes UTF-8 ("Utf8 = true" in its
// HEADERS.DAT section), a character beyond ASCII on each line.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "compose/taglines.h"
#include "formats/text.h"
#include "shell/main_window.h"
#include "support/qwk_writer.h"
#include "support/qwke_packet.h"
#include "support/temp_dir.h"
#include "tables/command_ids.h"

namespace {

constexpr int kHugeBlocks = 32767;

void Fail(const char* what) {
    std::fprintf(stderr, "larkpost-bench-show-window: %s\n", what);
    std::exit(1);
}

// 62 characters and the line end, as many as the blocks hold; no tearline,
// so the tagline grab reads every line up to the first.
lp::test::TestMessage LongMessage(int blocks) {
    lp::test::TestMessage m;
    m.from = "HUGE";
    m.subj = "THE LONGEST";
    const std::string line = "> quoted text of a long message, line " + std::string(24, 'x');
    m.lines.assign(static_cast<size_t>(blocks - 1) * 128 / (line.size() + 1), line);
    if (lp::test::BlocksOf(m) != blocks) Fail("the long message has the wrong size");
    return m;
}

// The same in UTF-8: "é" for an "e", so a line takes as many bytes.
lp::test::QwkeMessage LongUtf8Message(int blocks) {
    lp::test::QwkeMessage m;
    m.from = "HUGE";
    m.subject = "THE LONGEST";
    m.utf8 = true;
    const std::string line = "> quoted t\xC3\xA9xt of a long message, line " + std::string(23, 'x');
    m.lines.assign(static_cast<size_t>(blocks - 1) * 128 / (line.size() + 1), line);
    if (lp::test::BlocksOf(lp::test::Written(m)) != blocks) Fail("the long message has the wrong size");
    return m;
}

lp::test::QwkeMessage SmallUtf8(const std::string& from) {
    lp::test::QwkeMessage m;
    m.from = from;
    m.utf8 = true;
    m.lines = {"A short message.", "", "Two lines and a blank one."};
    return m;
}

lp::test::TestMessage Small(const std::string& from) {
    lp::test::TestMessage m;
    m.from = from;
    m.lines = {"A short message.", "", "Two lines and a blank one."};
    return m;
}

// Answers start-up's question whether to erase WORK with No, once it is up.
void KeepWork() {
    QTimer::singleShot(5, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return KeepWork();
        if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
    });
}

// Milliseconds from the command to the window painted.
double Timed(lp::MainWindow& window, int command) {
    QElapsedTimer clock;
    clock.start();
    if (!window.RunCommand(command)) Fail("a command did not run");
    QApplication::processEvents();
    window.repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void Untimed(lp::MainWindow& window, int command) {
    if (!window.RunCommand(command)) Fail("a command did not run");
    QApplication::processEvents();
    window.repaint();
}

// Heap in use, malloc's arenas and its own mappings together.
double HeapMb() {
    struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1e6;
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

bool HugeOnShow(lp::MainWindow& window) {
    return window.state().messageOnShow && lp::TrimTrailingBlanks(window.state().header().from) == "HUGE";
}

struct Spread {
    double low, median, high;
};

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    int rounds = 7;
    bool utf8 = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--utf8")
            utf8 = true;
        else
            rounds = std::max(1, std::atoi(argv[i]));
    }

    lp::test::TempDir dir;
    dir.Write("lp.tag", lp::DefaultTaglineFile());
    if (utf8) {
        lp::test::QwkePacket packet;
        packet.messages = {SmallUtf8("FIRST"), SmallUtf8("BEFORE"), LongUtf8Message(kHugeBlocks), SmallUtf8("AFTER")};
        dir.MakeDir("WORK");
        lp::test::WriteQwkePacket(dir.File("WORK"), packet);
    } else {
        dir.Write("WORK/CONTROL.DAT", lp::test::ControlDat({}));
        dir.Write("WORK/MESSAGES.DAT",
                  lp::test::MessageFile({Small("FIRST"), Small("BEFORE"), LongMessage(kHugeBlocks), Small("AFTER")}));
    }

    KeepWork();
    lp::MainWindow window(lp::MainWindowOptions{dir.path(), true});
    window.SetupMainWindow();
    QApplication::processEvents();
    if (window.state().totalCount != 4) Fail("the packet did not load");
    // Every message in order, in the colour view (the default view).
    Untimed(window, lp::command::kOther);
    Untimed(window, lp::command::kColorText);
    Untimed(window, lp::command::kNext);  // BEFORE

    double firstResident = 0;
    std::vector<double> colour, editBox, small, heapAdded, residentAdded, heapInBox, residentInBox;
    for (int round = 0; round <= rounds; ++round) {
        const double heapBefore = HeapMb(), residentBefore = ResidentMb();
        const double shown = Timed(window, lp::command::kNext);
        if (!HugeOnShow(window)) Fail("the long message is not on show");
        if (utf8 != (window.state().charset == lp::Charset::kUtf8)) Fail("the long message is in the wrong charset");
        const double heapShown = HeapMb(), residentShown = ResidentMb();
        const double switched = Timed(window, lp::command::kEditBox);
        const double heapSwitched = HeapMb(), residentSwitched = ResidentMb();
        Untimed(window, lp::command::kColorText);
        const double back = Timed(window, lp::command::kPrevious);
        if (round == 0) {  // warm-up: the page cache, the fonts, the allocator
            firstResident = residentShown - residentBefore;
            continue;
        }
        colour.push_back(shown);
        editBox.push_back(switched);
        small.push_back(back);
        heapAdded.push_back(heapShown - heapBefore);
        residentAdded.push_back(residentShown - residentBefore);
        heapInBox.push_back(heapSwitched - heapBefore);
        residentInBox.push_back(residentSwitched - residentBefore);
    }
    // The user who reads in the edit box: Next to the long message with the
    // edit box as the view.
    std::vector<double> inBox;
    Untimed(window, lp::command::kEditBox);
    for (int round = 0; round <= rounds; ++round) {
        const double shown = Timed(window, lp::command::kNext);
        if (!HugeOnShow(window)) Fail("the long message is not on show");
        Untimed(window, lp::command::kPrevious);
        if (round > 0) inBox.push_back(shown);
    }
    Untimed(window, lp::command::kColorText);
    window.close();

    const double messageMb = kHugeBlocks * 128 / 1e6;
    const Spread c = SpreadOf(colour), e = SpreadOf(editBox);
    const Spread h = SpreadOf(heapAdded), r = SpreadOf(residentAdded);
    const Spread hb = SpreadOf(heapInBox), rb = SpreadOf(residentInBox);
    std::printf("%d rounds, the message %.1f MB\n", rounds, messageMb);
    std::printf("colour view: %.1f-%.1f ms (median %.1f)\n", c.low, c.high, c.median);
    std::printf("edit box:    %.1f-%.1f ms (median %.1f)\n", e.low, e.high, e.median);
    const Spread b = SpreadOf(inBox), sm = SpreadOf(small);
    std::printf("the small message before it, after the edit box: %.1f-%.1f ms (median %.1f)\n", sm.low, sm.high,
                sm.median);
    std::printf("shown with the edit box as the view: %.1f-%.1f ms (median %.1f)\n", b.low, b.high, b.median);
    std::printf("added while shown in colour: heap %.1f MB (%.1f-%.1f), resident %.1f MB (%.1f-%.1f)\n", h.median,
                h.low, h.high, r.median, r.low, r.high);
    std::printf("added while shown in the box: heap %.1f MB (%.1f-%.1f), resident %.1f MB (%.1f-%.1f)\n", hb.median,
                hb.low, hb.high, rb.median, rb.low, rb.high);
    std::printf("resident size the first show took from the system: %.1f MB\n", firstResident);
    std::printf("show %d blocks%s: %.0f ms colour view, %.0f ms edit box\n", kHugeBlocks, utf8 ? " (UTF-8)" : "",
                c.median, e.median);
    return 0;
}
