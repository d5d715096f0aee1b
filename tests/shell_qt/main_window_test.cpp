#include "compose/taglines.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QToolButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "formats/text.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "platform/instance_lock.h"
#include "qt/cp437_font.h"
#include "qt/qt_edit_box.h"
#include "shell/progress_window.h"
#include "support/bluewave_packet.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"
#include "tools/default_waves.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;
using ::testing::ElementsAre;

// Answers the next message box with button, remembering its text.
void AnswerBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    OnNextModal([=](QWidget* box) {
        if (text) *text = static_cast<QMessageBox*>(box)->text();
        ClickBoxButton(box, button);
    });
}

class MainWindowTest : public ::testing::Test {
protected:
    // A tagline file, as every start after the first has one.
    MainWindowTest() { dir.Write("lp.tag", DefaultTaglineFile()); }
    void TearDown() override { test::ExpectModalsDone(); }

    std::unique_ptr<MainWindow> Start(bool first = true) {
        auto window = std::make_unique<MainWindow>(MainWindowOptions{dir.path(), first});
        window->SetupMainWindow();
        return window;
    }

    // control.dat and MESSAGES.DAT zipped into QWK/LARKBBS.QWK.
    void PacketInQwk() {
        test::TestMessage toMe;
        toMe.to = "JOHN SMITH";
        std::string control = dir.Write("src/CONTROL.DAT", test::ControlDat({}));
        std::string messages = dir.Write("src/MESSAGES.DAT", test::MessageFile({toMe, {}, {}}));
        dir.MakeDir("QWK");
        ASSERT_TRUE(PackZip(dir.File("QWK/LARKBBS.QWK"), {control, messages}).ok);
        std::filesystem::remove_all(dir.File("src"));
    }

    test::TempDir dir;
};

TEST_F(MainWindowTest, FirstStartInAnEmptyDirectory) {
    std::filesystem::remove(dir.File("lp.tag"));
    QString taglines;
    AnswerBox(QMessageBox::Ok, &taglines);
    auto window = Start();
    EXPECT_EQ(taglines, "Tagline file 'lp.tag' not found.Creating default tagline file!");
    // The folders, the tagline file, the sound table and its wave files.
    std::vector<std::string> made = {"BACKUPS", "OUTBOX", "QWK", "REP", "WORK", "lp.snd", "lp.tag"};
    for (const std::string& name : DefaultWaveNames()) made.push_back(name);
    std::sort(made.begin(), made.end());
    EXPECT_EQ(test::NamesIn(dir.path()), made);
    EXPECT_EQ(window->messageEdit().Text(), "No INBOX or QWK packets found.\r\n");
    EXPECT_EQ(window->windowTitle(), "Larkpost v1.15");
    EXPECT_TRUE(window->action(401)->isChecked());  // the start-up tick stays
    EXPECT_TRUE(window->action(101)->isEnabled());
    EXPECT_TRUE(window->action(204)->isEnabled());   // Cut, the edit box's own
    EXPECT_FALSE(window->action(203)->isEnabled());  // grayed for good
    EXPECT_TRUE(window->action(258)->isChecked());
    // The default database is not made yet: the selector names no source
    // rather than INBOX, which is not what is loaded.
    EXPECT_EQ(window->state().settings.sourceFileName, "DEFAULT_.DB");
    EXPECT_EQ(Child<QComboBox>(window->client(), "539")->currentIndex(), -1);
    EXPECT_EQ(Child<QComboBox>(window->client(), "539")->currentText(), "");
    window->close();
    EXPECT_EQ(dir.Read("lp.cfg").size(), 4608u);
    EXPECT_EQ(dir.Read("lp.pth").size(), 1280u);
}

TEST_F(MainWindowTest, PacketInQwkIsChosenUnpackedAndLoaded) {
    PacketInQwk();
    OnNextModal([](QWidget* manager) {
        EXPECT_EQ(manager->objectName(), "PACKET");
        ClickChild(manager, "1");
    });
    auto window = Start();
    EXPECT_EQ(window->state().totalCount, 3);
    EXPECT_EQ(window->state().personalCount, 1);
    EXPECT_EQ(Child<QComboBox>(window->client(), "534")->count(), 3);
    EXPECT_GT(Child<QComboBox>(window->client(), "532")->count(), 0);
    EXPECT_EQ(Child<QComboBox>(window->client(), "539")->currentText(), "INBOX");
    // The selectors and their lists draw in the CP437 font, so the columns
    // of the message lines stand straight.
    for (const char* selector : {"532", "534", "539"}) {
        auto* combo = Child<QComboBox>(window->client(), selector);
        EXPECT_EQ(combo->font().family().toStdString(), Cp437Font().family().toStdString()) << selector;
        EXPECT_EQ(combo->view()->font().family().toStdString(), Cp437Font().family().toStdString()) << selector;
    }

    // Quitting with a reply in the outbox packs it into the reply packet.
    dir.Write("OUTBOX/LARKBBS.MSG", std::string(256, 'r'));
    QString question;
    AnswerBox(QMessageBox::Yes, &question);
    window->RunCommand(105);
    EXPECT_EQ(question, "The OUTBOX contains messages.\n\nSave them to a reply packet?");
    test::TempDir out;
    UnpackResult reply = UnpackFlat(dir.File("REP/LARKBBS.REP"), out.path());
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_THAT(reply.written, ElementsAre("LARKBBS.MSG"));
    EXPECT_THAT(test::NamesIn(dir.File("WORK")), ElementsAre());  // emptied without a question
}

// A SOUP packet in QWK opens as a QWK packet does: its mail and its news
// groups are conferences, the mail personal, the texts in UTF-8; what of it
// cannot be read is said in one box that names the packet.
TEST_F(MainWindowTest, ASoupPacketIsChosenUnpackedAndLoaded) {
    const std::string mail =
        "From: Anne <anne@example.org>\nTo: John Smith <john@example.net>\nSubject: Gr\xC3\xBC\xC3\x9F" "e\n"
        "Content-Type: text/plain; charset=utf-8\n\nHello John.\n";
    const std::string news = "From: bert@example.com\nNewsgroups: comp.lang.c\nSubject: Pointers\n\nFine.\n";
    std::string binary = {0, 0, 0, static_cast<char>(mail.size())};
    binary += mail;
    const std::string areas = dir.Write("src/AREAS", "0000001\tEmail\tbn\n0000002\tcomp.lang.c\tun\n0000003\tGone\tun\n");
    const std::string first = dir.Write("src/0000001.MSG", binary);
    const std::string second = dir.Write("src/0000002.MSG", "#! rnews " + std::to_string(news.size()) + "\n" + news);
    dir.MakeDir("QWK");
    ASSERT_TRUE(PackZip(dir.File("QWK/soup.zip"), {areas, first, second}).ok);
    std::filesystem::remove_all(dir.File("src"));
    OnNextModal([](QWidget* manager) {
        EXPECT_EQ(manager->objectName(), "PACKET");
        ClickChild(manager, "1");
    });
    QString said;
    AnswerBox(QMessageBox::Ok, &said);
    auto window = Start();
    EXPECT_EQ(said, "\nSome of the SOUP packet soup.zip could not be read:\nAREAS line 3: the packet holds no 0000003.MSG");
    EXPECT_EQ(window->state().totalCount, 2);
    EXPECT_EQ(window->state().personalCount, 1);
    EXPECT_EQ(window->state().packetInfo().userName, "John Smith");
    auto* conferences = Child<QComboBox>(window->client(), "532");
    ASSERT_EQ(conferences->count(), 2);
    EXPECT_THAT(conferences->itemText(0).toStdString(), ::testing::StartsWith("comp.lang.c - 2"));
    EXPECT_THAT(conferences->itemText(1).toStdString(), ::testing::StartsWith("Email - 1"));
    // The personal message on show: its long texts and its body.
    EXPECT_EQ(window->messageEdit().Text(), "Hello John.\r\n");
    EXPECT_EQ(window->state().header().subj.substr(0, 7), "Gr\xC3\xBC\xC3\x9F" "e");

    // Its replies are offered for the SOUP reply packet at the exit; No
    // leaves them in the OUTBOX, and no QWK reply packet is made.
    dir.Write("OUTBOX/SOUP.MSG", std::string(256, 'r'));
    QString asked;
    AnswerBox(QMessageBox::No, &asked);
    window->RunCommand(105);
    EXPECT_EQ(asked, "The OUTBOX contains messages.\n\nSave them to a reply packet?");
    EXPECT_FALSE(std::filesystem::exists(dir.File("REP/SOUP.REP")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("REP/reply.zip")));
    EXPECT_EQ(dir.Read("OUTBOX/SOUP.MSG"), std::string(256, 'r'));
}

// A Blue Wave packet in QWK opens as a QWK packet does: its areas are
// conferences with their titles, mail to the user's alias personal, an
// Internet area's long Subject shown; what of it cannot be read is said in
// one box that names the packet, and the areas' echotags stay in WORK.
TEST_F(MainWindowTest, ABlueWavePacketIsChosenUnpackedAndLoaded) {
    test::BwTestPacket packet;
    packet.aliasName = "Johnny";
    packet.areas = {{"1", "LOCAL", "Local chat"}, {"2", "comp.lang.c", "C programming", 0x0029, 1}};
    const std::string subject = "Pointers, arrays and the seventy-one characters an FTI subject field holds at most";
    test::BwTestMessage local;
    local.text = " Hello all.\r";
    test::BwTestMessage news;
    news.area = 1;
    news.from = "Anne Author";
    news.to = "Johnny";
    news.subject = subject.substr(0, 71);
    news.text = " \x01Subject: " + subject + "\r\x01Message-ID: <a1@example.org>\rHello Johnny.\r\nBye.\r\n";
    packet.messages = {local, news};
    const std::string src = dir.MakeDir("src");
    std::vector<std::string> files = test::WriteBlueWavePacket(src, packet);
    std::string mix = dir.Read("src/LARKBW.MIX");
    mix += mix.substr(14, 14);
    mix[28] = '9';  // a third record, of an area the INF lacks, claiming the news again
    dir.Write("src/LARKBW.MIX", mix);
    dir.MakeDir("QWK");
    ASSERT_TRUE(PackZip(dir.File("QWK/LARKBW.TU0"), files).ok);
    std::filesystem::remove_all(src);
    OnNextModal([](QWidget* manager) {
        EXPECT_EQ(manager->objectName(), "PACKET");
        ClickChild(manager, "1");
    });
    QString said;
    AnswerBox(QMessageBox::Ok, &said);
    auto window = Start();
    EXPECT_EQ(said, "\nSome of the Blue Wave packet LARKBW.TU0 could not be read:\n"
                    "LARKBW.MIX record 3: area \"9\" is not in the INF; its messages are read into area 3\n"
                    "LARKBW.FTI header at byte 186: claimed by two MIX records; read once");
    EXPECT_EQ(window->state().totalCount, 2);
    EXPECT_EQ(window->state().personalCount, 1);
    EXPECT_EQ(window->state().packetInfo().userName, "John Smith");
    auto* conferences = Child<QComboBox>(window->client(), "532");
    std::vector<std::string> items;
    for (int i = 0; i < conferences->count(); ++i) items.push_back(conferences->itemText(i).toStdString());
    std::sort(items.begin(), items.end());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_THAT(items[0], ::testing::StartsWith("C programming - 2"));
    EXPECT_THAT(items[1], ::testing::StartsWith("Local chat - 1"));
    // The personal message on show: its long subject and its body.
    EXPECT_EQ(window->messageEdit().Text(), "Hello Johnny.\r\nBye.\r\n");
    EXPECT_EQ(window->state().shownHeader.subject.text, subject);
    EXPECT_EQ(dir.Read("WORK/BWAREAS.TXT"), "1\tLOCAL\t33\n2\tcomp.lang.c\t41\n3\t\t0\n");

    // Its replies are offered for the Blue Wave reply packet at the exit;
    // No leaves them in the OUTBOX, and no QWK reply packet is made.
    const std::string outbox = "OUTBOX/" + window->state().packetInfo().msgFileName;
    dir.Write(outbox, std::string(256, 'r'));
    QString asked;
    AnswerBox(QMessageBox::No, &asked);
    window->RunCommand(105);
    EXPECT_EQ(asked, "The OUTBOX contains messages.\n\nSave them to a reply packet?");
    EXPECT_TRUE(test::NamesIn(dir.File("REP")).empty());
    EXPECT_EQ(dir.Read(outbox), std::string(256, 'r'));
}

TEST_F(MainWindowTest, AFailedOpenLeavesNothingOfTheOldMessageToAnswer) {
    dir.Write("WORK/CONTROL.DAT", test::ControlDat({}));
    test::TestMessage old;
    old.to = "JOHN SMITH";
    old.lines = {"The old message."};
    dir.Write("WORK/MESSAGES.DAT", test::MessageFile({old}));
    AnswerBox(QMessageBox::No);  // keep WORK
    auto window = Start();
    ASSERT_EQ(window->messageEdit().Text(), "The old message.\r\n");
    dir.Write("QWK/BROKEN.QWK", "not a packet at all");

    OnNextModal([](QWidget* manager) { ClickChild(manager, "1"); });
    AnswerBox(QMessageBox::Ok);  // the unpacker's failure
    window->RunCommand(101);

    EXPECT_EQ(window->state().totalCount, 0);
    EXPECT_EQ(window->messageEdit().Text(), "");
    EXPECT_FALSE(window->state().messageOnShow);
    EXPECT_EQ(TrimTrailingBlanks(window->state().header().from), "");
    window->RunCommand(416);  // Reply: nothing of the old message comes back
    EXPECT_EQ(window->messageEdit().Text().find("old message"), std::string::npos);
    window->close();
}

TEST_F(MainWindowTest, KeepingAnUnpackedPacketLoadsItWithoutUnpacking) {
    dir.Write("WORK/CONTROL.DAT", test::ControlDat({}));
    dir.Write("WORK/MESSAGES.DAT", test::MessageFile({{}, {}}));
    dir.Write("QWK/OTHER.QWK", "never opened");
    QString question;
    AnswerBox(QMessageBox::No, &question);
    auto window = Start();
    EXPECT_EQ(question, "\nErase WORK directory?");
    EXPECT_EQ(window->state().totalCount, 2);
    EXPECT_EQ(window->state().packetInfo().bbsName, "LARK BBS");
}

TEST_F(MainWindowTest, ExitButtonAsksBeforeLeaving) {
    auto window = Start();
    auto* exit = Child<QToolButton>(window->client(), "511");
    ASSERT_TRUE(exit->isEnabled());
    AnswerBox(QMessageBox::No);
    exit->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(FileExists(dir.File("lp.cfg")));
    AnswerBox(QMessageBox::Yes);
    exit->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(FileExists(dir.File("lp.cfg")));
}

// A packet named on the command line, from anywhere: copied into QWK beside
// the one of its name already there (which is kept), and opened with no
// packet manager in between; the original stays where it was.
TEST_F(MainWindowTest, APacketNamedOnTheCommandLineIsTakenIntoQwkAndOpened) {
    PacketInQwk();
    test::TempDir downloads;
    const std::string handed = downloads.File("LARKBBS.QWK");
    std::filesystem::copy_file(dir.File("QWK/LARKBBS.QWK"), handed);
    dir.Write("QWK/LARKBBS.QWK", "the packet read yesterday");
    auto window = std::make_unique<MainWindow>(MainWindowOptions{dir.path(), true, handed});
    window->SetupMainWindow();  // a packet manager would fail here: no modal is queued
    EXPECT_EQ(window->state().totalCount, 3);
    EXPECT_EQ(window->state().personalCount, 1);
    EXPECT_EQ(dir.Read("QWK/LARKBBS.QWK"), "the packet read yesterday");
    EXPECT_EQ(dir.Read("QWK/LARKBBS.QW1"), downloads.Read("LARKBBS.QWK"));
    EXPECT_TRUE(FileExists(handed));
}

// A packet dropped on the window, or on the edit box in it, is opened as
// one named on the command line; a reply packet dropped is refused.
TEST_F(MainWindowTest, APacketDroppedOnTheWindowIsTakenIntoQwkAndOpened) {
    PacketInQwk();
    test::TempDir downloads;
    const std::string dropped = downloads.File("LARKBBS.QWK");
    std::filesystem::rename(dir.File("QWK/LARKBBS.QWK"), dropped);
    const std::string reply = downloads.Write("LARKBBS.REP", "replies");
    auto window = Start();  // nothing to open yet
    ASSERT_EQ(window->state().totalCount, 0);
    auto drop = [&](QWidget* on, const std::string& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &event);
    };
    QString refused;
    AnswerBox(QMessageBox::Ok, &refused);
    drop(window.get(), reply);
    EXPECT_THAT(refused.toStdString(), ::testing::HasSubstr("is a reply packet"));
    EXPECT_EQ(window->state().totalCount, 0);

    drop(window->messageEdit().widget(), dropped);
    EXPECT_EQ(window->state().totalCount, 3);
    EXPECT_EQ(dir.Read("QWK/LARKBBS.QWK"), downloads.Read("LARKBBS.QWK"));
    EXPECT_TRUE(FileExists(dropped));
}

// Ctrl+Q is File > Exit: the exit sequence runs whole (here its word on
// replies that wait for another packet), the settings are written and the
// window goes.
TEST_F(MainWindowTest, CtrlQLeavesAsFileExitDoes) {
    auto window = Start();
    dir.Write("OUTBOX/LARKBBS.MSG", std::string(256, 'r'));
    QString told;
    AnswerBox(QMessageBox::Ok, &told);
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_THAT(told.toStdString(), ::testing::HasSubstr("Replies for LARKBBS wait in the OUTBOX"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(FileExists(dir.File("lp.cfg")));
}

TEST_F(MainWindowTest, SecondInstanceTouchesNothing) {
    InstanceLock first(dir.path());
    ASSERT_TRUE(first.first());
    InstanceLock second(dir.path());
    EXPECT_FALSE(second.first());
    QString text;
    AnswerBox(QMessageBox::Ok, &text);
    // As the program starts it: from the event loop, which must end.
    MainWindow window({dir.path(), second.first()});
    QTimer::singleShot(0, &window, &MainWindow::SetupMainWindow);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    EXPECT_EQ(QApplication::exec(), 0) << "the second instance did not end";
    EXPECT_EQ(text, "\nLarkpost is already running!");
    EXPECT_FALSE(window.isVisible());
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("lp.lck", "lp.tag"));
}

TEST_F(MainWindowTest, TheClockWaitsWhileTheProgramWaits) {
    auto window = Start();
    window->Tick();
    const int ticks = window->tickCount();
    ASSERT_GT(ticks, 0);

    int duringBox = -1;
    OnNextModal([&](QWidget* box) {
        window->Tick();
        duringBox = window->tickCount();
        ClickBoxButton(box, QMessageBox::Ok);
    });
    window->ui().MessageBox("A question", "Larkpost", kBoxOk);
    EXPECT_EQ(duringBox, ticks);

    window->progressWindow().OpenUnpack();
    window->Tick();
    window->progressWindow().Close();
    window->ui().SetBusy(true);  // an outside program runs
    window->Tick();
    window->ui().SetBusy(false);
    EXPECT_EQ(window->tickCount(), ticks);

    window->Tick();
    EXPECT_EQ(window->tickCount(), ticks + 1);
    window->close();
}

// How far a button's picture stands out from the face around it: the sum
// over the picture's pixels of their distance from the face's colour.
int64_t PictureContrast(QToolButton* button) {
    const QImage image = button->grab().toImage();
    QRect picture(QPoint(0, 0), button->iconSize());
    picture.moveCenter(button->rect().center());
    const QColor face = image.pixelColor(picture.left() - 2, picture.center().y());
    int64_t sum = 0;
    for (int y = picture.top(); y <= picture.bottom(); ++y)
        for (int x = picture.left(); x <= picture.right(); ++x) {
            QColor c = image.pixelColor(x, y);
            sum +=
                std::abs(c.red() - face.red()) + std::abs(c.green() - face.green()) + std::abs(c.blue() - face.blue());
        }
    return sum;
}

TEST_F(MainWindowTest, DisabledButtonsLookFaded) {
    auto window = Start();
    for (const char* id : {"501", "507", "512"}) {
        SCOPED_TRACE(id);
        auto* button = Child<QToolButton>(window->client(), id);
        button->setEnabled(true);
        const int64_t enabled = PictureContrast(button);
        button->setEnabled(false);
        const int64_t disabled = PictureContrast(button);
        EXPECT_LT(disabled * 2, enabled) << "disabled " << disabled << ", enabled " << enabled;
    }
    window->close();
}

TEST_F(MainWindowTest, LayoutFollowsTheClientSize) {
    auto window = Start();
    window->resize(400 + (window->width() - window->client()->width()),
                   300 + (window->height() - window->client()->height()));
    ASSERT_EQ(window->client()->width(), 400);
    EXPECT_EQ(Child<QComboBox>(window->client(), "534")->geometry(), QRect(320, 276, 80, 24));
    EXPECT_EQ(Child<QToolButton>(window->client(), "501")->geometry(), QRect(336, -1, 64, 30));
    EXPECT_EQ(window->messageEdit().widget()->geometry(), QRect(0, 59, 336, 218));
    // The message area's text keeps its cells of 8 pixels whatever the
    // desktop's font (ctest runs this at larger ones too).
    EXPECT_EQ(QFontMetrics(window->messageEdit().widget()->font()).horizontalAdvance(QChar('M')), 8);
    window->close();
}

}  // namespace
}  // namespace lp
