// A packet of today's most-used producer read in the real main window,
// offscreen, through its menu items and keys: the texts of the header panel
// with the writer's zone, the body in the edit box and the colour view, the
// message's details, and the walk along a thread.
#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "qt/qt_edit_box.h"
#include "tables/command_ids.h"
#include "shell_qt/todays_window.h"
#include "view/body_view_widget.h"

namespace lp {
namespace {

using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class TodaysPacketWindowTest : public test::TodaysWindowTest {
protected:
    static test::TodayOptions Mixed() {
        test::TodayOptions o;
        o.count = 60;
        o.seed = 3;
        o.utf8Share = 0.3;
        o.repliesToOne = 4;
        o.announceMsgId = true;
        return o;
    }

    // The text lines as a message's model says they show, "\n"-ended, as
    // the edit box holds them.
    static std::string BoxText(const test::TodayMessage& m) {
        std::string text;
        for (const std::string& line : m.lines) text += line + "\n";
        return text;
    }

    // The colour view's rows: the runs of each row joined, in row order.
    static std::map<int, std::string> ViewRows(MainWindow& w) {
        std::map<int, std::string> rows;
        for (const ColoredRun& run : w.bodyView().runs()) rows[run.row] += run.text;
        return rows;
    }

    // A message's written lines as UTF-8.
    static std::string Shown(const test::TodayMessage& m, const std::string& bytes) {
        return m.utf8 ? bytes : Cp437ToUtf8(bytes);
    }
};

// A CP437 message with umlauts and the '*' that stood for π, a UTF-8 one
// whose Japanese subject the header copy cut inside a character, and a
// UTF-8 one with a long Cyrillic sender: the panel shows the whole texts,
// the edit box and the colour view the text lines, the top lines left out.
TEST_F(TodaysPacketWindowTest, ShowsTheWholeTextsAndTheBodyOfEachCharset) {
    std::unique_ptr<MainWindow> w = Open(Mixed());
    ASSERT_TRUE(w->state().totalCount > 0);
    for (int p : {1, 2, 3}) {
        const test::TodayMessage& m = packet.messages[static_cast<size_t>(General(p))];
        SCOPED_TRACE("message " + std::to_string(p) + " of conference 1001, " + m.charset);
        ASSERT_EQ(m.utf8, p != 1);
        Pick(*w, m.headerOffset);
        ASSERT_EQ(OnShow(*w), m.headerOffset);

        EXPECT_EQ(PanelValues(*w, kToRow).at(0), m.to);
        EXPECT_EQ(PanelValues(*w, kFromRow).at(0), m.from);
        EXPECT_EQ(PanelValues(*w, kSubjRow).at(0), m.subject);
        if (p == 2) {
            EXPECT_GT(m.subject.size(), 25u);
        }
        if (p == 3) {
            EXPECT_GT(m.from.size(), 25u);
        }

        ASSERT_TRUE(w->action(command::kEditBox)->isEnabled());
        w->action(command::kEditBox)->trigger();
        EXPECT_TRUE(w->messageEdit().widget()->isVisible());
        EXPECT_EQ(w->messageEdit().widget()->toPlainText().toStdString(), BoxText(m));

        w->action(command::kColorText)->trigger();
        std::vector<std::string> shown, expected;
        for (const auto& [row, text] : ViewRows(*w))
            if (!TrimTrailingBlanks(text).empty()) shown.push_back(Shown(m, TrimTrailingBlanks(text)));
        for (const std::string& line : m.lines)
            if (!line.empty()) expected.push_back(line);
        EXPECT_EQ(shown, expected);
    }
}

// The time in the panel is followed by the writer's offset from UTC, as
// WhenWritten gives it.
TEST_F(TodaysPacketWindowTest, TheTimeCarriesTheWritersZone) {
    std::unique_ptr<MainWindow> w = Open(Mixed());
    const std::pair<int, const char*> zones[] = {{-300, "-0500"}, {60, "+0100"}, {570, "+0930"}, {-240, "-0400"}};
    for (const auto& [minutes, text] : zones) {
        SCOPED_TRACE(text);
        const test::TodayMessage* m = nullptr;
        for (const test::TodayMessage& candidate : packet.messages)
            if (candidate.zoneMinutes == minutes && !m) m = &candidate;
        ASSERT_NE(m, nullptr);
        Pick(*w, m->headerOffset);
        ASSERT_EQ(OnShow(*w), m->headerOffset);
        // The header's own HH:MM, columns 17 to 21.
        const std::string time = packet.messagesDat.substr(static_cast<size_t>(m->headerOffset) + 16, 5);
        EXPECT_EQ(PanelValues(*w, kDateRow).at(1), time + " " + text);
    }
}

// View > Message Details and Ctrl+D: the dialog lists the message's
// HEADERS.DAT section key by key, its Message-ID among them, and every top
// line its body began with.
TEST_F(TodaysPacketWindowTest, DetailsListTheSectionAndTheTopLines) {
    std::unique_ptr<MainWindow> w = Open(Mixed());
    // A message of the QWK network area with the most top lines.
    const test::TodayMessage* m = nullptr;
    for (const test::TodayMessage& candidate : packet.messages)
        if (candidate.conference != 0 && (!m || candidate.topLineCount > m->topLineCount)) m = &candidate;
    ASSERT_NE(m, nullptr);
    ASSERT_GE(m->topLineCount, 3u);
    Pick(*w, m->headerOffset);
    ASSERT_EQ(OnShow(*w), m->headerOffset);

    // Its section as HEADERS.DAT holds it: "Utf8 = ..." first, shown as
    // the other keys are.
    char sectionName[32];
    std::snprintf(sectionName, sizeof sectionName, "[%llx]\n", static_cast<unsigned long long>(m->headerOffset));
    const size_t start = packet.headersDat.find(sectionName);
    ASSERT_NE(start, std::string::npos);
    const size_t from = start + std::strlen(sectionName);
    const std::string section = packet.headersDat.substr(from, packet.headersDat.find("\n\n", from) - from + 1);
    std::string expected = "HEADERS.DAT section:\n";
    for (size_t at = 0, end; (end = section.find('\n', at)) != std::string::npos; at = end + 1) {
        std::string line = section.substr(at, end - at);
        // A value is shown as read: the blanks that open it are no part of it.
        if (line.rfind("Utf8 = ", 0) == 0) line = "Utf8: " + line.substr(7);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            const size_t value = line.find_first_not_of(' ', colon + 1);
            line = line.substr(0, colon + 1) + (value == std::string::npos ? "" : " " + line.substr(value));
        }
        expected += Shown(*m, line) + "\n";
    }
    ASSERT_NE(expected.find("\nMessage-ID: " + m->messageId + "\n"), std::string::npos);
    expected += "\nTop lines of the body:";
    for (size_t k = 0; k < m->topLineCount; ++k) expected += "\n" + Shown(*m, m->writtenLines[k]);

    for (const char* road : {"menu", "Ctrl+D"}) {
        SCOPED_TRACE(road);
        QString name, text;
        OnNextModal([&](QWidget* dialog) {
            name = dialog->objectName();
            if (auto* box = test::Child<QPlainTextEdit>(dialog, "101")) text = box->toPlainText();
            ClickChild(dialog, "1");
        });
        if (std::string(road) == "menu") {
            ASSERT_TRUE(w->action(command::kMessageDetails)->isEnabled());
            w->action(command::kMessageDetails)->trigger();
        } else {
            Key(*w, Qt::Key_D, Qt::ControlModifier);
        }
        test::ExpectModalsDone();
        EXPECT_EQ(name.toStdString(), "DETAILS");
        EXPECT_EQ(text.toStdString(), expected);
        EXPECT_EQ(OnShow(*w), m->headerOffset);
    }
}

// Alt+Down from a message shows its first reply; Alt+Up (and Messages >
// Answered) from a reply shows the message it answers, and Alt+Down (and
// Messages > Next Reply) then goes on to the reply behind that one. A message that answers
// nothing says so and stays on show.
TEST_F(TodaysPacketWindowTest, AltUpAndAltDownWalkTheThread) {
    std::unique_ptr<MainWindow> w = Open(Mixed());
    ASSERT_GE(packet.manyRepliesTo, 0);
    const test::TodayMessage& parent = packet.messages[static_cast<size_t>(packet.manyRepliesTo)];
    ASSERT_EQ(parent.parentOffset, -1);
    std::vector<int64_t> replies;  // in file order
    for (const test::TodayMessage& m : packet.messages)
        if (m.parentOffset == parent.headerOffset) replies.push_back(m.headerOffset);
    ASSERT_GE(replies.size(), 4u);

    const std::string answered = std::to_string(parent.number);

    Pick(*w, parent.headerOffset);
    ASSERT_EQ(OnShow(*w), parent.headerOffset);
    Key(*w, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(OnShow(*w), replies[0]);
    // Ref is the number of the message answered.
    EXPECT_EQ(PanelValues(*w, kFromRow).at(1), answered);
    // Up again, and down to the reply behind the one shown.
    Key(*w, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(OnShow(*w), parent.headerOffset);
    Key(*w, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(OnShow(*w), replies[1]);

    // From a later reply up to the message it answers, by the menu, and on
    // to the reply behind it.
    Pick(*w, replies[2]);
    ASSERT_TRUE(w->action(command::kAnsweredMessage)->isEnabled());
    w->action(command::kAnsweredMessage)->trigger();
    EXPECT_EQ(OnShow(*w), parent.headerOffset);
    EXPECT_EQ(PanelValues(*w, kFromRow).at(0), parent.from);
    w->action(command::kNextReply)->trigger();
    EXPECT_EQ(OnShow(*w), replies[3]);
    EXPECT_EQ(PanelValues(*w, kFromRow).at(1), answered);

    // The key does what the menu item does.
    Pick(*w, replies[1]);
    Key(*w, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(OnShow(*w), parent.headerOffset);
    EXPECT_EQ(PanelValues(*w, kSubjRow).at(0), parent.subject);

    // The first message answers nothing.
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    OnNextModal([&](QWidget* box) {
        auto* message = qobject_cast<QMessageBox*>(box);
        if (message) {
            text = message->text();
            icon = message->icon();
        }
        ClickBoxButton(box, QMessageBox::Ok);
    });
    Key(*w, Qt::Key_Up, Qt::AltModifier);
    test::ExpectModalsDone();
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_TRUE(text.contains("answers no message")) << text.toStdString();
    EXPECT_EQ(OnShow(*w), parent.headerOffset);
}

}  // namespace
}  // namespace lp
