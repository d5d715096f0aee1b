// A packet of today's systems in the real main window, offscreen: the header
// panel's long fields, the edit box without the kludge lines, and a UTF-8
// message's characters in the box and in the colour view.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/qwke_packet.h"
#include "support/window_test.h"
#include "view/body_view_widget.h"
#include "view/header_panel.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::OnNextModal;

class LongFieldsWindowTest : public test::WindowTest {
protected:
    std::unique_ptr<MainWindow> Open() {
        dir.MakeDir("WORK");
        test::WriteQwkePacket(dir.File("WORK"), test::LongFieldsSample());
        OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::No); });  // keep WORK
        auto window = std::make_unique<MainWindow>(MainWindowOptions{dir.path(), true});
        window->SetupMainWindow();
        window->state().settings.askGrabOff = 1;
        return window;
    }

    // To, From and Subj as the panel draws them.
    static std::vector<std::string> Panel(MainWindow& w) {
        std::vector<std::string> values;
        for (const PanelText& t : HeaderPanelFor(w.state(), w.client()->width()).texts)
            if (t.x == 75 && t.y > 4) values.push_back(t.text);
        return values;
    }

    static QString BoxText(MainWindow& w) { return w.messageEdit().widget()->toPlainText(); }

    void Next(MainWindow& w) { Child<QToolButton>(w.client(), "501")->click(); }
};

TEST_F(LongFieldsWindowTest, ShowsTheLongFieldsAndTheUtf8Characters) {
    std::unique_ptr<MainWindow> w = Open();
    // The personal message first: its long fields come from kludge lines,
    // which the box does not show.
    ASSERT_EQ(w->state().viewMode, ViewMode::kPersonal);
    EXPECT_EQ(Panel(*w),
              (std::vector<std::string>{"JOHN SMITH" + std::string(15, ' '), "Bartholomew Quackenbush-Smythe",
                                        "A subject that goes on well past twenty-five"}));
    EXPECT_EQ(BoxText(*w).toStdString(), "Only kludge lines carry the long fields here.\n");

    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Ok); });  // end of personal messages
    Next(*w);
    // In the window's width the right-hand column keeps its place in the
    // panel, and the subject gives way.
    EXPECT_EQ(Panel(*w)[2], "Re: Moving the weekly meeting to Thursday e...");
    EXPECT_FALSE(BoxText(*w).contains("Subject:"));
    Next(*w);
    EXPECT_EQ(Panel(*w), (std::vector<std::string>{"Zoë", "José Núñez", "Crème brûlée für alle – 甘い"}));
    EXPECT_EQ(BoxText(*w), QString::fromUtf8("Grüße aus Köln — ½ € übrig.\nZweite Zeile: 日本語.\n"));
    // The port reads the box as CP437, a character CP437 lacks as '?'.
    EXPECT_EQ(w->messageEdit().LineText(0), "Gr\x81\xE1"
                                            "e aus K\x94ln ? \xAB ? \x81"
                                            "brig.");

    // The colour view draws the same characters, one cell each.
    ASSERT_TRUE(w->RunCommand(258));
    const auto* body = w->client()->findChild<BodyViewWidget*>("BodyView");
    ASSERT_NE(body, nullptr);
    ASSERT_GE(body->runs().size(), 2u);
    EXPECT_EQ(body->runs()[0].text, "Grüße aus Köln — ½ € übrig.");
    EXPECT_EQ(body->runs()[1].text, "Zweite Zeile: 日本語.");

    // A reply quotes the characters of the box and is written in UTF-8.
    ASSERT_TRUE(w->RunCommand(259));
    ASSERT_TRUE(w->RunCommand(416));
    const QString quote = BoxText(*w);
    EXPECT_TRUE(quote.contains(QString::fromUtf8("\nJN> Grüße aus Köln — ½ € übrig.\nJN> Zweite Zeile: 日本語.\n")))
        << quote.toStdString();
    EXPECT_EQ(w->state().charset, Charset::kUtf8);
}

}  // namespace
}  // namespace lp
