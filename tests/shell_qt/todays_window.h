#pragma once
// The real main window over a packet laid out as today's most-used producer
// writes it, left unpacked in WORK by an earlier session, with the model of
// what each of its messages must show.

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/cp437.h"
#include "formats/settings.h"
#include "formats/text.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/today_packet.h"
#include "support/window_test.h"
#include "view/header_panel.h"

namespace lp::test {

class TodaysWindowTest : public WindowTest {
protected:
    // Rows of the header panel, as it lays them out.
    static constexpr int kDateRow = 4, kToRow = 17, kFromRow = 30, kSubjRow = 43;

    std::unique_ptr<MainWindow> Open(const TodayOptions& options) {
        packet = MakeTodayPacket(options);
        dir.MakeDir("WORK");
        EXPECT_TRUE(WriteTodayPacket(dir.File("WORK"), packet));
        // These tests read and answer: an earlier session said "stop
        // asking!" to the offer of a message's tagline.
        Settings settings;
        settings.askGrabOff = 1;
        SetPathDefaults(settings.paths, dir.path());
        dir.Write("lp.cfg", EncodeSettings(settings));
        std::unique_ptr<MainWindow> w = Start();
        // Wide enough for every long text of the panel.
        w->resize(1400 + w->width() - w->client()->width(), 600 + w->height() - w->client()->height());
        return w;
    }

    // The index of the p-th message of conference 1001, where the packet
    // keeps its cases.
    int General(int p) const {
        for (size_t i = 0; i < packet.messages.size(); ++i)
            if (packet.messages[i].conference == 1001) return static_cast<int>(i) + p;
        ADD_FAILURE() << "no conference 1001";
        return 0;
    }

    // Picks the message at offset in the message selector, as the user does.
    static void Pick(MainWindow& w, int64_t offset) {
        const OffsetList& offsets = w.state().MessageOffsets;
        for (int i = 0; i < offsets.Count(); ++i) {
            if (offsets.At(i) != std::to_string(offset)) continue;
            auto* messages = Child<QComboBox>(w.client(), "534");
            messages->setCurrentIndex(i);
            emit messages->activated(i);
            return;
        }
        ADD_FAILURE() << "no message at " << offset << " in the selector";
    }

    // The header offset of the message on show.
    static std::optional<int64_t> OnShow(MainWindow& w) {
        if (!w.state().messageOnShow) return std::nullopt;
        return OffsetAtPosition(w.state());
    }

    // The values the panel draws on row y (its labels left out), left to
    // right, as UTF-8 with their trailing blanks trimmed: date, time and
    // number; To and conference; From and Ref; Subj and status.
    static std::vector<std::string> PanelValues(MainWindow& w, int y) {
        std::vector<std::string> values;
        for (const PanelText& t : HeaderPanelFor(w.state(), w.client()->width()).texts)
            if (t.y == y && !(t.color == kHeaderLabel))
                values.push_back(TrimTrailingBlanks(t.utf8 ? t.text : Cp437ToUtf8(t.text)));
        return values;
    }

    static void Key(MainWindow& w, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Accelerators reach the window the user works in.
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, key, modifiers);
    }

    TodayPacket packet;
};

}  // namespace lp::test
