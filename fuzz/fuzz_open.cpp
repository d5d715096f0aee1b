// Opens a packet twice, as the program does after the built-in unpacker:
// once reading the unpacked message file, once taking the scan made while
// the file was unpacked; everything the load leaves (every index, every box
// and sound, in order) must be the same both ways, whatever the message
// file holds.
//
// Input layout: one byte of flags, then the bytes of MESSAGES.DAT. The
// packet is a ZIP of stored members written here, so that every input
// unpacks; the flags say what lies beside the message file and in which
// order:
//   bit 0  control.dat before MESSAGES.DAT (else behind it)
//   bit 1  a DOOR.ID that says the system writes UTF-8 (today's packets' own)
//   bit 2  another member named messages.dat before MESSAGES.DAT
//   bit 3  no control.dat naming a BBS (nothing is loaded)
//
// `fuzz_open --make-seeds=DIR` writes a starting corpus into DIR and exits.

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/packet_info.h"
#include "fuzz_support.h"
#include "intake/loader.h"
#include "intake/scan_while_unpacking.h"
#include "platform/archive.h"
#include "platform/load_progress.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "support/qwk_writer.h"
#include "support/raw_zip.h"
#include "support/today_packet.h"

namespace lp::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr ArchiveLimits kLimits = {256 * 1024, 512 * 1024, 8};

class RecordingUi final : public Ui {
public:
    int MessageBox(const std::string& text, const std::string& caption, int style) override {
        events << "box " << caption << '|' << text << '|' << style << '\n';
        return kAnswerOk;
    }
    std::ostringstream& events;
    explicit RecordingUi(std::ostringstream& e) : events(e) {}
};

class RecordingSound final : public Sound {
public:
    explicit RecordingSound(std::ostringstream& e) : events(e) {}
    void Play(int event) override { events << "sound " << event << '\n'; }
    std::ostringstream& events;
};

class NoProgress final : public LoadProgress {
public:
    void Show(int32_t, int64_t, int64_t) override {}
};

template <class List>
void Put(std::ostringstream& out, const char* name, const List& list) {
    for (int i = 0; i < list.Count(); ++i) out << name << ' ' << list.At(i) << '\n';
}

std::string Dump(const AppState& s) {
    std::ostringstream out;
    for (int i = 0; i < s.MessageSelector.Count(); ++i) out << "line " << s.MessageSelector.Line(i) << '\n';
    Put(out, "offset", s.MessageOffsets);
    Put(out, "conference", s.ConferenceSelector);
    Put(out, "start", s.ConferenceStarts);
    Put(out, "personal", s.PersonalOffsets);
    Put(out, "all", s.AllOffsets);
    Put(out, "name", s.NameList);
    Put(out, "subject", s.SubjectList);
    for (int i = 0; i < s.threads.Count(); ++i)
        out << "thread " << ThreadOffsetOf(s, i) << ' ' << s.threads.Parent(i) << ' ' << s.threads.NumberOf(i) << '\n';
    for (const auto& [offset, fields] : s.kludgeFields)
        out << "kludges " << offset << ' ' << fields.from << '|' << fields.to << '|' << fields.subject << '\n';
    for (const auto& [offset, to] : s.lineToCopies) out << "to copy " << offset << ' ' << to << '\n';
    out << "counts " << s.totalCount << ' ' << s.personalCount << ' ' << s.allCount << ' ' << s.hiddenCount << '\n';
    out << "mode " << static_cast<int>(s.viewMode) << " utf8 " << s.AnnouncesUtf8() << " position "
        << s.settings.currentPosition << '\n';
    out << "last " << s.settings.header.from << '|' << s.settings.header.to << '|' << s.settings.header.subj << ' '
        << s.currentConference << ' ' << s.settings.packetInfo.messages << '\n';
    return out.str();
}

// The DOOR.ID of today's packets, as their producer writes it when its
// system writes UTF-8.
const std::string& Utf8DoorId() {
    static const std::string doorId = [] {
        test::TodayOptions options;
        options.count = 1;
        options.announceUtf8 = true;
        return test::MakeTodayPacket(options).doorId;
    }();
    return doorId;
}

std::string Packet(uint8_t flags, const std::string& messages) {
    test::TestControl control;
    control.conferences = {{"0", "Main Board"}, {"5", "Modems"}, {"7", "Chat"}};
    if (flags & 8) control.bbsName.clear();
    std::vector<std::pair<std::string, std::string>> members;
    if (flags & 1) members.emplace_back("control.dat", test::ControlDat(control));
    if (flags & 4) members.emplace_back("messages.dat", test::MessageFile({test::TestMessage{}}));
    members.emplace_back("MESSAGES.DAT", messages);
    if (flags & 2) members.emplace_back("DOOR.ID", Utf8DoorId());
    if (!(flags & 1)) members.emplace_back("control.dat", test::ControlDat(control));
    test::RawZip zip;
    std::vector<uint32_t> at;
    for (const auto& [name, data] : members) at.push_back(zip.AddLocal(name, data));
    for (size_t i = 0; i < members.size(); ++i) zip.AddEntry(members[i].first, members[i].second, at[i]);
    return zip.Bytes();
}

class OpenSandbox {
public:
    std::string Path(const std::string& name) const { return sandbox_.Path(name); }
    const std::string& root() const { return sandbox_.root(); }

private:
    Sandbox sandbox_;
};

OpenSandbox& TheSandbox() {
    static OpenSandbox sandbox;
    return sandbox;
}

struct Opened {
    bool unpacked = false;
    bool taken = false;
    std::string dump;
};

Opened Open(const std::string& archive, const std::string& work, bool scan) {
    std::error_code ignored;
    fs::remove_all(work, ignored);
    fs::create_directories(work);
    AppState state;
    state.programDirectory = TheSandbox().root();
    state.paths().workDir = work;
    ScanWhileUnpacking scanning(state);
    UnpackResult result = UnpackFlat(archive, work, kLimits, {}, scan ? &scanning : nullptr);
    Opened opened;
    opened.unpacked = result.ok;
    if (!result.ok) return opened;
    std::ostringstream events;
    ReadControlFile(work, state.packetInfo(), state.ConferenceNumbers, state.ConferenceNames);
    if (!state.packetInfo().bbsName.empty()) {
        SelectSource(state, MessageSource::kInbox, "MESSAGES.DAT");
        RecordingUi ui(events);
        RecordingSound sound(events);
        NoProgress progress;
        LoadMessages(state, ui, sound, progress, scan ? &scanning : nullptr);
    }
    opened.taken = scanning.taken();
    opened.dump = events.str() + Dump(state);
    return opened;
}

void RunOne(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const std::string messages(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string archive = TheSandbox().Path("packet.qwk");
    WriteFile(archive, Packet(data[0], messages));
    const Opened plain = Open(archive, TheSandbox().Path("plain"), false);
    const Opened scanned = Open(archive, TheSandbox().Path("scanned"), true);
    Require(plain.unpacked == scanned.unpacked, "the scan while unpacking changed whether the packet unpacked");
    Require(!plain.taken, "a load without the scan took one");
    Require(scanned.dump == plain.dump, "the load that took the scan made while unpacking left other indexes");
    // Two files on one name: the scan cannot know which one stays.
    if (data[0] & 4) Require(!scanned.taken, "a scan of a message file that another replaced was taken");
}

}  // namespace

std::map<std::string, std::string> Seeds() {
    using test::TestMessage;
    auto message = [](const char* to, uint16_t conference, const char* subject, const char* ref = "") {
        TestMessage m;
        m.to = to;
        m.conference = conference;
        m.subj = subject;
        m.ref = ref;
        m.num = std::to_string(100 + conference);
        return m;
    };
    const std::string normal = test::MessageFile({message("ALL", 0, "Hello"), message("JOHN SMITH", 5, "Re: Hello", "100"),
                                                  message("ALL", 7, "Chat"), message("SYSOP", 5, "Modems")});
    TestMessage damaged = message("ALL", 5, "Broken");
    damaged.blocksField = "999";
    TestMessage topLines = message("ALL", 0, "Long");
    topLines.lines = {"@MSGID: 1:2/3 12345678", "To: A much longer name than the header holds",
                      "Subject: A subject far longer than twenty-five characters", "", "Body."};
    const std::string withDamage = test::MessageFile({message("ALL", 0, "Before"), damaged, message("ALL", 7, "After")});
    const std::string withTopLines = test::MessageFile({topLines, message("ALL", 0, "Re: Long", "100")});
    std::map<std::string, std::string> seeds;
    seeds["messages-first"] = std::string(1, '\0') + normal;
    seeds["control-first"] = std::string(1, '\1') + normal;
    seeds["utf8-announced"] = std::string(1, '\3') + withTopLines;
    seeds["damaged-header"] = std::string(1, '\0') + withDamage;
    seeds["two-message-files"] = std::string(1, '\4') + normal;
    seeds["no-bbs"] = std::string(1, '\10') + normal;
    seeds["padding"] = std::string(1, '\0') + normal + std::string(1024, ' ');
    return seeds;
}

}  // namespace lp::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lp::fuzz::HandleMakeSeeds("fuzz_open", *argc, *argv);
    lp::fuzz::TheSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lp::fuzz::RunOne(data, size);
    return 0;
}
