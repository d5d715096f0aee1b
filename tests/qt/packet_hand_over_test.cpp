/*
 * Checks that a packet's path sent to a directory reaches the PacketHandOver listening there, and
 * that sending fails where none listens. Received arrives through the event loop, so Taken keeps
 * it running until enough paths have come.
 */
#include "qt/packet_hand_over.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lp {
namespace {

// Runs the event loop until the listener has taken `count` paths (or 3 s).
std::vector<std::string> Taken(PacketHandOver& listener, size_t count) {
    std::vector<std::string> paths;
    QObject::connect(&listener, &PacketHandOver::Received,
                     [&paths](const QString& path) { paths.push_back(path.toStdString()); });
    QElapsedTimer clock;
    clock.start();
    while (paths.size() < count && clock.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // After a timeout this returns what came so far, so the caller's comparison fails and the test
    // does not hang.
    return paths;
}

TEST(PacketHandOver, APacketHandedToTheDirectoryReachesItsListenerAndNoOther) {
    test::TempDir home, other;
    PacketHandOver listener, elsewhere;
    ASSERT_TRUE(listener.Listen(home.path()));
    ASSERT_TRUE(elsewhere.Listen(other.path()));
    // No such file is created; only the text travels, and its umlaut, ß and space must arrive
    // unchanged.
    const std::string path = "/tmp/downloads/Grüße LARKBBS.QWK";
    // The same directory however it is written.
    ASSERT_TRUE(PacketHandOver::Send(home.path() + "/.", path));
    EXPECT_EQ(Taken(listener, 1), std::vector<std::string>{path});
    int strays = 0;
    QObject::connect(&elsewhere, &PacketHandOver::Received, [&strays] { ++strays; });
    QCoreApplication::processEvents();
    EXPECT_EQ(strays, 0);
}

TEST(PacketHandOver, NothingIsHandedWhereNoInstanceListens) {
    test::TempDir home;
    EXPECT_FALSE(PacketHandOver::Send(home.path(), "/tmp/LARKBBS.QWK"));
}

}  // namespace
}  // namespace lp
