#include "intake/scan_while_unpacking.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#include "formats/packet_info.h"
#include "intake/loader.h"
#include "platform/archive.h"
#include "platform/load_progress.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/qwk_writer.h"
#include "support/sample_packet.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/today_packet.h"

namespace lp {
namespace {

class NoProgress : public LoadProgress {
public:
    void Show(int32_t, int64_t, int64_t) override {}
};

// Everything a load leaves for the window, the search and the reply.
std::string Dump(const AppState& s, const test::ScriptedUi& ui, const test::RecordingSound& sound) {
    std::ostringstream out;
    auto list = [&](const char* name, const auto& l) {
        for (int i = 0; i < l.Count(); ++i) out << name << ' ' << l.At(i) << '\n';
    };
    for (int i = 0; i < s.MessageSelector.Count(); ++i) out << "line " << s.MessageSelector.Line(i) << '\n';
    list("offset", s.MessageOffsets);
    list("conference", s.ConferenceSelector);
    list("start", s.ConferenceStarts);
    list("personal", s.PersonalOffsets);
    list("all", s.AllOffsets);
    list("name", s.NameList);
    list("subject", s.SubjectList);
    for (int i = 0; i < s.threads.Count(); ++i) out << "thread " << ThreadOffsetOf(s, i) << ' ' << s.threads.Parent(i) << '\n';
    for (const auto& [offset, fields] : s.kludgeFields) out << "kludges " << offset << ' ' << fields.subject << '\n';
    for (const auto& [offset, to] : s.lineToCopies) out << "to copy " << offset << ' ' << to << '\n';
    out << "counts " << s.totalCount << ' ' << s.personalCount << ' ' << s.allCount << ' ' << s.hiddenCount << '\n';
    out << "mode " << static_cast<int>(s.viewMode) << " utf8 " << s.AnnouncesUtf8() << " sections "
        << s.headersDat.bytesHeld() << '\n';
    out << "last header " << s.settings.header.from << '|' << s.settings.header.subj << " conference "
        << s.currentConference << " messages " << s.settings.packetInfo.messages << '\n';
    for (const std::string& box : ui.Texts()) out << "box " << box << '\n';
    for (int event : sound.events) out << "sound " << event << '\n';
    return out.str();
}

struct Loaded {
    bool unpacked = false;
    bool taken = false;
    std::string dump;
};

// Unpacks packet into a WORK of its own and loads it as the program does
// after an unpack, with the scan while unpacking or without it.
Loaded UnpackAndLoad(const test::TempDir& root, const std::string& packet, const std::string& work, bool scan) {
    AppState state;
    state.programDirectory = root.path();
    state.paths().workDir = root.MakeDir(work);
    ScanWhileUnpacking scanning(state);
    UnpackResult result = UnpackFlat(packet, state.paths().workDir, {}, {}, scan ? &scanning : nullptr);
    Loaded loaded;
    loaded.unpacked = result.ok;
    if (!result.ok) return loaded;
    ReadControlFile(state.paths().workDir, state.packetInfo(), state.ConferenceNumbers, state.ConferenceNames);
    SelectSource(state, MessageSource::kInbox, "MESSAGES.DAT");
    test::ScriptedUi ui;
    test::RecordingSound sound;
    NoProgress progress;
    LoadMessages(state, ui, sound, progress, scan ? &scanning : nullptr);
    loaded.taken = scanning.taken();
    loaded.dump = Dump(state, ui, sound);
    return loaded;
}

void Zip(const std::string& directory, const std::string& packet, const std::string& members) {
    const std::string command = "cd '" + directory + "' && zip -q '" + packet + "' " + members;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct Case {
    const char* name;
    // Writes the packet's files into the directory and returns the archive.
    std::function<std::string(const test::TempDir&, const std::string&)> make;
    bool taken;  // the load takes the scan made while unpacking
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ScanWhileUnpackingTest : public ::testing::TestWithParam<Case> {};

// Whether or not the load takes the scan made while the packet landed,
// what it leaves is exactly what a load of the unpacked files leaves.
TEST_P(ScanWhileUnpackingTest, LeavesWhatALoadOfTheFilesLeaves) {
    const Case& c = GetParam();
    test::TempDir root;
    const std::string packet = c.make(root, root.MakeDir("files"));
    Loaded plain = UnpackAndLoad(root, packet, "plain", false);
    Loaded scanned = UnpackAndLoad(root, packet, "scanned", true);
    ASSERT_TRUE(plain.unpacked && scanned.unpacked);
    EXPECT_FALSE(plain.taken);
    EXPECT_EQ(scanned.taken, c.taken);
    EXPECT_EQ(scanned.dump, plain.dump);
    EXPECT_THAT(plain.dump, ::testing::HasSubstr("line "));
}

std::string ClassicPacket(const test::TempDir& root, const std::string& files, const std::string& order,
                          int messages = 800) {
    test::SampleConfig config;
    config.messages = messages;
    EXPECT_TRUE(test::WriteSamplePacket(files, config));
    Zip(files, root.File("classic.qwk"), order);
    return root.File("classic.qwk");
}

std::string TodaysPacket(const test::TempDir& root, const std::string& files, const std::string& order,
                         test::TodayOptions options = {}) {
    options.count = 400;
    EXPECT_TRUE(test::WriteTodayPacket(files, test::MakeTodayPacket(options)));
    Zip(files, root.File("today.qwk"), order);
    return root.File("today.qwk");
}

INSTANTIATE_TEST_SUITE_P(
    Packets, ScanWhileUnpackingTest,
    ::testing::Values(
        Case{"ClassicMessagesFirst",
             [](const test::TempDir& r, const std::string& f) { return ClassicPacket(r, f, "MESSAGES.DAT control.dat"); },
             true},
        Case{"ClassicControlFirst",
             [](const test::TempDir& r, const std::string& f) { return ClassicPacket(r, f, "control.dat MESSAGES.DAT"); },
             true},
        // A message file of megabytes is written behind the inflating, and
        // the scan reads the pieces the writer hands it.
        Case{"ClassicWrittenBehind",
             [](const test::TempDir& r, const std::string& f) {
                 std::string packet = ClassicPacket(r, f, "MESSAGES.DAT control.dat", 4000);
                 EXPECT_GT(std::filesystem::file_size(f + "/MESSAGES.DAT"), 4u << 20);
                 return packet;
             },
             true},
        // The scan waits for HEADERS.DAT and DOOR.ID, wherever they lie.
        Case{"TodaysHeadersDatBehind",
             [](const test::TempDir& r, const std::string& f) {
                 return TodaysPacket(r, f, "MESSAGES.DAT CONTROL.DAT HEADERS.DAT DOOR.ID TOREADER.EXT");
             },
             true},
        Case{"TodaysHeadersDatAhead",
             [](const test::TempDir& r, const std::string& f) {
                 test::TodayOptions options;
                 options.announceUtf8 = true;
                 options.withCycle = true;
                 return TodaysPacket(r, f, "DOOR.ID HEADERS.DAT TOREADER.EXT CONTROL.DAT MESSAGES.DAT", options);
             },
             true},
        Case{"TodaysWithoutHeadersDat",
             [](const test::TempDir& r, const std::string& f) {
                 test::TodayOptions options;
                 options.writeHeadersDat = false;
                 return TodaysPacket(r, f, "MESSAGES.DAT CONTROL.DAT DOOR.ID TOREADER.EXT", options);
             },
             true},
        // A damaged header has a box for the user: the load reads the file
        // itself and shows it, once.
        Case{"ADamagedHeader",
             [](const test::TempDir& r, const std::string& f) {
                 test::TestMessage good, bad;
                 bad.blocksField = "99999";
                 r.Write("files/MESSAGES.DAT", test::MessageFile({good, bad, good}));
                 r.Write("files/CONTROL.DAT", test::ControlDat({}));
                 Zip(f, r.File("damaged.qwk"), "MESSAGES.DAT CONTROL.DAT");
                 return r.File("damaged.qwk");
             },
             false},
        // Two message files that land on one name: only the later is kept,
        // which the scan cannot know while the first lands.
        Case{"TwoMessageFiles",
             [](const test::TempDir& r, const std::string& f) {
                 test::TestMessage one, two;
                 two.subj = "THE LATER ONE";
                 r.Write("files/messages.dat", test::MessageFile({one}));
                 r.Write("files/MESSAGES.DAT", test::MessageFile({two, two}));
                 r.Write("files/CONTROL.DAT", test::ControlDat({}));
                 Zip(f, r.File("two.qwk"), "messages.dat CONTROL.DAT MESSAGES.DAT");
                 return r.File("two.qwk");
             },
             false},
        // An archive that does not list its members ahead of their data.
        Case{"ATarball",
             [](const test::TempDir& r, const std::string& f) {
                 ClassicPacket(r, f, "MESSAGES.DAT control.dat");
                 const std::string command = "cd '" + f + "' && tar -cf '" + r.File("classic.tar") + "' MESSAGES.DAT control.dat";
                 EXPECT_EQ(std::system(command.c_str()), 0);
                 return r.File("classic.tar");
             },
             false}),
    ::testing::PrintToStringParamName());

// A packet whose message file turns out damaged at its end fails to
// unpack; the scan that followed it stops and nothing of it is taken.
TEST(ScanWhileUnpacking, AFailedUnpackLeavesNothingToTake) {
    test::TempDir root;
    const std::string files = root.MakeDir("files");
    const std::string packet = ClassicPacket(root, files, "control.dat MESSAGES.DAT");
    std::string bytes = root.Read("classic.qwk");
    // The last bytes of MESSAGES.DAT's data, just before the directory.
    const size_t directory = bytes.rfind("PK\1\2", bytes.rfind("PK\1\2") - 1);
    for (size_t i = directory - 400; i < directory - 100; ++i) bytes[i] = static_cast<char>(i * 13);
    root.Write("classic.qwk", bytes);

    Loaded scanned = UnpackAndLoad(root, packet, "work", true);
    EXPECT_FALSE(scanned.unpacked);

    AppState state;
    state.programDirectory = root.path();
    state.paths().workDir = root.MakeDir("again");
    ScanWhileUnpacking scanning(state);
    UnpackResult result = UnpackFlat(packet, state.paths().workDir, {}, {}, &scanning);
    ASSERT_FALSE(result.ok);
    SelectSource(state, MessageSource::kInbox, "MESSAGES.DAT");
    ScannedFile taken;
    EXPECT_FALSE(scanning.TakeInto(state, taken));
    EXPECT_EQ(state.MessageSelector.Count(), 0);
}

}  // namespace
}  // namespace lp
