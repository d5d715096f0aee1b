// The spelling check through the real window: button 508 and menu 414 check
// the message on show against the starter dictionary, SPELL's Add lands in
// lp.spl; menu 706 and F7 open SPELL on its own.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QImage>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "view/body_view_widget.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class SpellingWindowTest : public test::WindowTest {
protected:
    std::unique_ptr<MainWindow> Start(const std::vector<std::string>& lines) {
        test::TestMessage message;
        message.lines = lines;
        PacketInWork({message});
        return WindowTest::Start();
    }

    // The question, then SPELL on the unknown word, where act decides.
    static void ExpectCheck(const std::function<void(QWidget*)>& act) {
        OnNextModal([act](QWidget* box) {
            EXPECT_EQ(static_cast<QMessageBox*>(box)->text(), "\n\nCheck spelling of this message?");
            OnNextModal([act](QWidget* dialog) {
                EXPECT_EQ(dialog->objectName(), "SPELL");
                EXPECT_EQ(Child<QLineEdit>(dialog, "461")->text(), "LARKSONG");
                act(dialog);
            });
            ClickBoxButton(box, QMessageBox::Yes);
        });
    }
};

TEST_F(SpellingWindowTest, ButtonAndMenuCheckTheMessageAndAddLandsInTheDictionary) {
    auto w = Start({"The morning larksong was heard."});
    auto* button = Child<QToolButton>(w->client(), "508");
    ASSERT_TRUE(button && button->isEnabled());
    ExpectCheck([&](QWidget* dialog) {
        // The clock holds while SPELL is open.
        const int ticks = w->tickCount();
        for (int i = 0; i < 5; ++i) w->Tick();
        EXPECT_EQ(w->tickCount(), ticks);
        ClickChild(dialog, "1");
    });
    button->click();
    // The starter was copied in silently; OK added nothing.
    const std::string starter = dir.Read("lp.spl");
    EXPECT_GT(starter.size(), 600000u);
    EXPECT_EQ(starter.find("\r\nLARKSONG\r\n"), std::string::npos);

    QAction* item = w->action(414);
    ASSERT_TRUE(item && item->isEnabled());
    ExpectCheck([](QWidget* dialog) { ClickChild(dialog, "522"); });
    item->trigger();
    EXPECT_NE(dir.Read("lp.spl").find("\r\nLARKSONG\r\n"), std::string::npos);

    // Known now: the next check finds nothing to ask.
    QString said;
    OnNextModal([&](QWidget* box) {
        OnNextModal([&](QWidget* correct) {
            said = static_cast<QMessageBox*>(correct)->text();
            ClickBoxButton(correct, QMessageBox::Ok);
        });
        ClickBoxButton(box, QMessageBox::Yes);
    });
    item->trigger();
    EXPECT_EQ(said, "\n\nAll words check correct.");
    w->close();
}

TEST_F(SpellingWindowTest, MenuAndF7OpenSpellWithNoWord) {
    auto w = Start({"Hello."});
    QAction* item = w->action(706);
    ASSERT_TRUE(item && item->isEnabled());
    EXPECT_EQ(item->text(), "Spe&lling...");
    int opened = 0;
    auto expectEmpty = [&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "SPELL");
        EXPECT_EQ(Child<QLineEdit>(dialog, "461")->text(), "");
        ++opened;
        ClickChild(dialog, "1");
    };
    OnNextModal(expectEmpty);
    item->trigger();
    OnNextModal(expectEmpty);
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_F7);
    EXPECT_EQ(opened, 2);
    w->close();
}

// In the colour-text view the word asked about is scrolled into view and
// drawn inverted, and only it; the drawing after SPELL takes it away.
TEST_F(SpellingWindowTest, TheColourViewShowsTheUnknownWordInverted) {
    std::vector<std::string> lines(60, "All is well.");
    lines[45] = "The larksong rang out.";
    auto w = Start(lines);
    w->action(258)->trigger();  // the colour-text view
    BodyViewWidget& body = w->bodyView();
    ASSERT_TRUE(body.isVisible());
    auto grab = [&] { return body.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // Whether cell column of the first row looks the same in both pictures.
    auto sameCell = [](const QImage& a, const QImage& b, int column) {
        const QRect cell(3 + 8 * column, 61 - 59, 8, 12);
        const qreal scale = a.devicePixelRatio();
        return a.copy(QRectF(cell.topLeft() * scale, cell.size() * scale).toRect()) ==
               b.copy(QRectF(cell.topLeft() * scale, cell.size() * scale).toRect());
    };
    std::string topRow;
    QImage asked;
    ExpectCheck([&](QWidget* dialog) {
        ASSERT_FALSE(body.runs().empty());
        topRow = body.runs().front().text;
        asked = grab();
        ClickChild(dialog, "1");
    });
    w->action(414)->trigger();
    EXPECT_EQ(topRow, "The larksong rang out.");
    const QImage after = grab();
    ASSERT_EQ(body.runs().front().text, "The larksong rang out.");
    for (int column : {0, 3, 12, 13}) EXPECT_TRUE(sameCell(asked, after, column)) << column;
    for (int column = 4; column < 12; ++column) EXPECT_FALSE(sameCell(asked, after, column)) << column;
    w->close();
}

}  // namespace
}  // namespace lp
