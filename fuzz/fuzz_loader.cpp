// Feeds arbitrary control.dat and message-file bytes to the loader and checks
// what every load must leave behind, whatever the bytes: indexes in step with
// each other, every offset on a plausible header inside the file, and a
// second load of the same file giving the same indexes.
//
// Input layout. Byte 0: bits 0-1 pick the source (0 database, 1 inbox,
// 2 outbox, 3 inbox without control.dat), bits 2-7 are n, and the next 16 * n * n
// bytes (fewer when the input is shorter) are control.dat. The rest is the
// message file; with nothing left there is no message file at all. The square
// keeps small control files finely divided and still reaches 63 KB. When the
// rest holds kHeadersMark, the bytes behind its first one are HEADERS.DAT,
// written beside the message file, and the message file ends before it.
//
// `fuzz_loader --make-seeds=DIR` writes a starting corpus into DIR and exits.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"

#include "formats/header_fields.h"
#include "formats/packet_info.h"
#include "formats/qwk_header.h"
#include "formats/text.h"
#include "platform/load_progress.h"
#include "intake/loader.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "support/qwk_writer.h"
#include "support/qwke_packet.h"
#include "support/today_packet.h"
#include "support/scripted_ui.h"

namespace lp::fuzz {
namespace {

using test::CountingUi;

namespace fs = std::filesystem;

constexpr const char* kDatabaseFile = "MY_MAIL.DB";
constexpr const char* kOutboxFile = "LARKBBS.MSG";
// The source of a run, as byte 0 picks it: the loader's own kinds, and one
// more for an inbox without control.dat.
constexpr int kDatabaseMode = static_cast<int>(MessageSource::kDatabase);
constexpr int kInboxMode = static_cast<int>(MessageSource::kInbox);
constexpr int kOutboxMode = static_cast<int>(MessageSource::kOutbox);
constexpr int kNoControlFile = 3;
// Splits the message file from HEADERS.DAT; no packet holds these bytes.
constexpr std::string_view kHeadersMark = "\xFF\xFEHEADERS.DAT\xFE\xFF";

// The program directory of this process, with WORK and OUTBOX below it.
class LoaderSandbox {
public:
    LoaderSandbox() {
        fs::create_directory(sandbox_.Path("WORK"));
        fs::create_directory(sandbox_.Path("OUTBOX"));
    }

    const std::string& root() const { return sandbox_.root(); }
    std::string Work(std::string_view name) const { return sandbox_.Path("WORK/" + std::string(name)); }

    // Where the message file of source lives, and the name the loader is given.
    std::string MessagePath(int source) const {
        switch (source) {
            case kDatabaseMode: return sandbox_.Path(kDatabaseFile);
            case kOutboxMode: return sandbox_.Path(std::string("OUTBOX/") + kOutboxFile);
            default: return Work("MESSAGES.DAT");
        }
    }

private:
    Sandbox sandbox_;
};

LoaderSandbox& TheSandbox() {
    static LoaderSandbox sandbox;
    return sandbox;
}

// The bar may only grow and never passes the end of the file.
class CheckingProgress final : public LoadProgress {
public:
    void Open() override { count_ = position_ = 0; }
    void Show(int32_t count, int64_t position, int64_t size) override {
        Require(count >= count_, "the progress count went back");
        Require(position >= position_, "the progress bar shrank");
        Require(position >= 0 && position <= size, "the progress position is outside the file");
        count_ = count;
        position_ = position;
    }

private:
    int32_t count_ = 0;
    int64_t position_ = 0;
};

struct Input {
    int mode = kInboxMode;
    std::string_view control;
    std::string_view messages;
    std::optional<std::string_view> headers;
};

Input Split(const uint8_t* data, size_t size) {
    Input input;
    if (size == 0) return input;
    input.mode = data[0] & 3;
    size_t n = data[0] >> 2;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    size_t controlLength = std::min(rest.size(), 16 * n * n);
    input.control = rest.substr(0, controlLength);
    input.messages = rest.substr(controlLength);
    if (size_t mark = input.messages.find(kHeadersMark); mark != std::string_view::npos) {
        input.headers = input.messages.substr(mark + kHeadersMark.size());
        input.messages = input.messages.substr(0, mark);
    }
    return input;
}

int64_t OffsetOf(std::string_view text) {
    ParsedInt parsed = ParseInt(text);
    Require(parsed.ok() && DecimalText(parsed.value) == text, "an offset is not plain decimal text");
    return parsed.value;
}

template <class List>
std::vector<std::string> Entries(const List& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.At(i));
    return entries;
}

std::vector<std::string> Entries(const MessageLines& lines) {
    std::vector<std::string> entries;
    for (int i = 0; i < lines.Count(); ++i) entries.push_back(lines.Line(i));
    return entries;
}

// A list filled by the first load: sorted, and no text twice, both without
// regard to case.
void CheckUniqueSorted(const StringList& list, const char* what) {
    for (int i = 1; i < list.Count(); ++i) Require(CompareNoCase(list.At(i - 1), list.At(i)) < 0, what);
}

// offsets holds MessageOffsets entries only, in file order.
void CheckSubsequence(const OffsetList& offsets, const std::set<int64_t>& all, const char* what) {
    int64_t previous = -1;
    for (int i = 0; i < offsets.Count(); ++i) {
        int64_t offset = OffsetOf(offsets.At(i));
        Require(all.count(offset) == 1 && offset > previous, what);
        previous = offset;
    }
}

void CheckLoad(const AppState& app, int source, std::string_view file, bool firstLoad) {
    const int64_t size = static_cast<int64_t>(file.size());
    Require(app.MessageOffsets.Count() == app.totalCount, "MessageOffsets and totalCount differ");
    Require(app.MessageSelector.Count() == app.totalCount, "MessageSelector and totalCount differ");
    Require(app.ConferenceSelector.Count() == app.ConferenceStarts.Count(),
            "ConferenceSelector and ConferenceStarts differ");
    Require(app.personalCount == app.PersonalOffsets.Count(), "personalCount and PersonalOffsets differ");
    Require(app.allCount == app.AllOffsets.Count(), "allCount and AllOffsets differ");
    Require(app.packetInfo().messages == DecimalText(app.totalCount), "the messages field is not the count");
    if (size <= kBlockSize) Require(app.totalCount == 0, "messages loaded from a file without any");

    // Every offset is a header the scan could take: on a block boundary,
    // behind the banner, its body inside the file and clear of the next one.
    std::set<int64_t> offsets;
    std::map<uint16_t, int64_t> firstOfConference;
    int64_t endOfPrevious = kBlockSize;
    HeaderFields fields;
    for (int i = 0; i < app.MessageOffsets.Count(); ++i) {
        int64_t offset = OffsetOf(app.MessageOffsets.At(i));
        Require(offset % kBlockSize == 0, "an offset is not a multiple of 128");
        Require(offset >= endOfPrevious, "offsets not ascending, or a message overlaps the one before");
        Require(offset + kBlockSize <= size, "a header lies past the end of the file");
        QwkHeader header = HeaderFromBytes(file.substr(static_cast<size_t>(offset)));
        int32_t numBlocks = ParseNumBlocks(header);
        Require(IsPlausible(numBlocks, size - offset - kBlockSize), "an indexed header is not plausible");
        endOfPrevious = offset + kBlockSize + BodyBytes(numBlocks);
        offsets.insert(offset);
        firstOfConference.emplace(ConferenceOf(header), offset);

        if (!firstLoad) continue;
        QuickCopy(header, fields);
        Require(app.NameList.ContainsNoCase(TrimTrailingBlanks(fields.to)), "a to name is missing from NameList");
        Require(app.NameList.ContainsNoCase(TrimTrailingBlanks(fields.from)), "a from name is missing from NameList");
        Require(app.SubjectList.ContainsNoCase(TrimTrailingBlanks(fields.subj)),
                "a subject is missing from SubjectList");
    }

    // Every parent is a message of the threads, and every walk up ends.
    const Threads& threads = app.threads;
    Require(threads.Count() >= app.totalCount, "a message is missing from the threads");
    for (int i = 0; i < threads.Count(); ++i) {
        int steps = 0;
        for (int at = threads.Parent(i); at >= 0; at = threads.Parent(at)) {
            Require(at < threads.Count(), "a parent outside the threads");
            Require(++steps <= threads.Count(), "a walk up a thread does not end");
        }
        for (int32_t reply : threads.Replies(i)) Require(threads.Parent(reply) == i, "a reply of another parent");
    }

    // One entry per conference, located by the first message of its first
    // run, also when bad blocks stand before the very first message.
    Require(app.ConferenceSelector.Count() == static_cast<int>(firstOfConference.size()),
            "ConferenceSelector does not have one entry per conference");
    std::multiset<int64_t> starts, firsts;
    for (int i = 0; i < app.ConferenceStarts.Count(); ++i) starts.insert(OffsetOf(app.ConferenceStarts.At(i)));
    for (const auto& [conference, offset] : firstOfConference) firsts.insert(offset);
    Require(starts == firsts, "ConferenceStarts are not the conferences' first messages");

    CheckSubsequence(app.PersonalOffsets, offsets, "PersonalOffsets is not a part of MessageOffsets");
    CheckSubsequence(app.AllOffsets, offsets, "AllOffsets is not a part of MessageOffsets");
    if (firstLoad) {
        CheckUniqueSorted(app.NameList, "NameList is not sorted and unique");
        CheckUniqueSorted(app.SubjectList, "SubjectList is not sorted and unique");
    }

    Require(app.viewMode <= ViewMode::kAll, "viewMode out of range");
    if (source == kDatabaseMode) Require(app.viewMode == ViewMode::kOther, "a database is not shown in file order");
    Require(app.settings.currentPosition == 1, "currentPosition is not 1 after a load");
    // Long fields change a line's texts, never its shape.
    for (int i = 0; i < app.MessageSelector.Count(); ++i)
        Require(app.MessageSelector.ToField(i).size() == kLineFieldWidth &&
                    app.MessageSelector.SubjectField(i).size() == kLineFieldWidth,
                "a selector line lost the shape of its to and subject fields");
}

struct Indexes {
    std::vector<std::string> selector, offsets, conferences, starts, personal, all;
    int32_t total, personalCount, allCount;
    ViewMode viewMode;
    int boxes;
    bool operator==(const Indexes&) const = default;
};

Indexes IndexesOf(const AppState& app, int boxes) {
    return {Entries(app.MessageSelector), Entries(app.MessageOffsets), Entries(app.ConferenceSelector),
            Entries(app.ConferenceStarts), Entries(app.PersonalOffsets), Entries(app.AllOffsets),
            app.totalCount,  app.personalCount, app.allCount, app.viewMode, boxes};
}

// What HEADERS.DAT may not change: which messages load, where, in which
// conference runs, and which are personal or to ALL.
struct Placement {
    std::vector<std::string> offsets, conferences, starts, personal, all;
    bool operator==(const Placement&) const = default;
};

Placement PlacementOf(const AppState& app) {
    return {Entries(app.MessageOffsets), Entries(app.ConferenceSelector), Entries(app.ConferenceStarts),
            Entries(app.PersonalOffsets), Entries(app.AllOffsets)};
}

void RunOne(const Input& input) {
    const LoaderSandbox& sandbox = TheSandbox();
    int source = input.mode == kNoControlFile ? kInboxMode : input.mode;
    for (int s : {kDatabaseMode, kInboxMode, kOutboxMode}) RemoveFile(sandbox.MessagePath(s));
    RemoveFile(sandbox.Work("control.dat"));
    auto headersBeside = [&](int s) {
        return (fs::path(sandbox.MessagePath(s)).parent_path() / "HEADERS.DAT").string();
    };
    const std::string headersPath = headersBeside(source);
    for (int s : {kDatabaseMode, kInboxMode, kOutboxMode}) RemoveFile(headersBeside(s));
    if (input.mode != kNoControlFile) WriteFile(sandbox.Work("control.dat"), input.control);
    if (!input.messages.empty()) WriteFile(sandbox.MessagePath(source), input.messages);
    if (input.headers) WriteFile(headersPath, *input.headers);

    AppState app;
    app.programDirectory = sandbox.root();
    app.paths().workDir = "WORK";
    app.settings.messageSource = static_cast<MessageSource>(source);
    app.settings.sourceFileName = source == kDatabaseMode ? kDatabaseFile
                                  : source == kOutboxMode ? kOutboxFile
                                                      : "MESSAGES.DAT";
    bool read = ReadControlFile(JoinPath(sandbox.root(), "WORK"), app.packetInfo(), app.ConferenceNumbers,
                                app.ConferenceNames);
    Require(read == (input.mode != kNoControlFile), "control.dat read, or not, against what is there");
    Require(app.ConferenceNumbers.Count() == app.ConferenceNames.Count(), "the conference table is out of step");

    SilentSound sound;
    CheckingProgress progress;
    CountingUi first;
    LoadMessages(app, first, sound, progress);
    CheckLoad(app, source, input.messages, true);
    Indexes before = IndexesOf(app, first.boxes);

    // A load replaces the indexes whole, so loading again changes nothing.
    CountingUi second;
    LoadMessages(app, second, sound, progress);
    CheckLoad(app, source, input.messages, false);
    Require(IndexesOf(app, second.boxes) == before, "a second load of the same file differs");

    // Without HEADERS.DAT the same messages load in the same places.
    if (!input.headers) return;
    const Placement with = PlacementOf(app);
    RemoveFile(headersPath);
    CountingUi third;
    LoadMessages(app, third, sound, progress);
    CheckLoad(app, source, input.messages, false);
    Require(PlacementOf(app) == with, "HEADERS.DAT changed which messages load, or where");
    Require(third.boxes == second.boxes, "HEADERS.DAT changed the boxes a load shows");
}

// ---------------------------------------------------------------------------
// The starting corpus: packets as producers write them and the damage real
// packets show.

using test::TestControl;
using test::TestMessage;

TestMessage Message(std::string to, uint16_t conference, std::string subj = "TEST", int lines = 3) {
    TestMessage m;
    m.to = std::move(to);
    m.from = "SAM SYSOP";
    m.subj = std::move(subj);
    m.conference = conference;
    m.lines.assign(static_cast<size_t>(lines), "A line of text that fills some of the block, and then some more.");
    return m;
}

std::vector<TestMessage> NormalMessages() {
    std::vector<TestMessage> messages;
    const uint16_t conferences[] = {5, 5, 7, 5, 0, 0, 7};
    const char* recipients[] = {"ALL", "JOHN SMITH", "john smith", "MARY JONES", "All", "JOHN SMITHSON", "ALL"};
    for (int i = 0; i < 7; ++i) messages.push_back(Message(recipients[i], conferences[i], "Re: JOHN SMITH", i % 3 + 1));
    return messages;
}

TestControl NormalControl() {
    TestControl control;
    control.conferences = {{"0", "Main Board"}, {"5", "Modems"}, {"7", "Chat"}};
    return control;
}

TestMessage WithBlocks(TestMessage m, std::string field) {
    m.blocksField = std::move(field);
    return m;
}

// Byte 0 and the control.dat bytes padded with empty lines to the length
// byte 0 gives them.
std::string Encode(int mode, std::string control, std::string_view messages) {
    size_t n = 0;
    while (16 * n * n < control.size() && n < 63) ++n;
    control.resize(std::min(control.size(), 16 * n * n));
    while (control.size() + 2 <= 16 * n * n) control += "\r\n";
    if (control.size() < 16 * n * n) control += "\n";
    return std::string(1, static_cast<char>(mode | (n << 2))) + control + std::string(messages);
}

}  // namespace

std::map<std::string, std::string> Seeds() {
    std::map<std::string, std::string> seeds;
    const std::string control = ControlDat(NormalControl());
    const std::string normal = test::MessageFile(NormalMessages());
    seeds["normal-inbox"] = Encode(kInboxMode, control, normal);
    seeds["normal-database"] = Encode(kDatabaseMode, control, normal);
    seeds["normal-outbox"] = Encode(kOutboxMode, control, normal);
    seeds["normal-no-control"] = Encode(kNoControlFile, "", normal);

    std::vector<TestMessage> many;
    for (int i = 0; i < 25; ++i)
        many.push_back(Message(i % 4 ? "ALL" : "JOHN SMITH", static_cast<uint16_t>(i / 6), "x", 1));
    seeds["twenty-five"] = Encode(kInboxMode, control, test::MessageFile(many));

    auto damaged = [&](std::vector<TestMessage> middle) {
        std::vector<TestMessage> messages = {Message("ALL", 0)};
        messages.insert(messages.end(), middle.begin(), middle.end());
        messages.push_back(Message("JOHN SMITH", 5));
        messages.push_back(Message("ALL", 7));
        return test::MessageFile(messages);
    };
    TestMessage base = Message("ALL", 5);
    seeds["zero-blocks"] =
        Encode(kInboxMode, control, damaged({WithBlocks(base, "0"), WithBlocks(base, "0"), WithBlocks(base, "0")}));
    seeds["blank-blocks"] = Encode(kDatabaseMode, control, damaged({WithBlocks(base, "      ")}));
    seeds["oversize-200"] = Encode(kInboxMode, control, damaged({WithBlocks(base, "200")}));
    seeds["oversize-32768"] = Encode(kDatabaseMode, control, damaged({WithBlocks(base, "32768")}));
    seeds["oversize-999999"] = Encode(kOutboxMode, control, damaged({WithBlocks(base, "999999")}));
    seeds["negative-blocks"] = Encode(kInboxMode, control, damaged({WithBlocks(base, "-3")}));
    seeds["hex-blocks"] = Encode(kDatabaseMode, control, damaged({WithBlocks(base, "$7FFF")}));
    seeds["past-eof"] = Encode(kDatabaseMode, control, damaged({WithBlocks(base, "30")}));

    // Enough distinct names and lines to outgrow the first sizes of the
    // lists and of the name table, within the 64 KB an input may have.
    std::vector<TestMessage> crowd;
    for (int i = 0; i < 505; ++i) {
        TestMessage m = Message("TO " + std::to_string(i), static_cast<uint16_t>(i % 37), "S" + std::to_string(i), 0);
        m.from = "FROM " + std::to_string(i);
        m.lines.clear();
        crowd.push_back(m);
    }
    seeds["many-names"] = Encode(kDatabaseMode, "", test::MessageFile(crowd));

    std::string zeroInFields = normal;
    for (size_t at = 128 + 21 + 10; at < zeroInFields.size(); at += 384) zeroInFields[at] = '\0';
    seeds["zero-bytes-in-header"] = Encode(kInboxMode, control, zeroInFields);

    seeds["cut-in-body"] = Encode(kInboxMode, control, normal.substr(0, normal.size() - 200));
    seeds["cut-in-header"] = Encode(kDatabaseMode, control, normal.substr(0, normal.size() - 128 * 2 - 60));
    seeds["cut-odd-length"] = Encode(kDatabaseMode, control, normal.substr(0, normal.size() - 1));
    seeds["banner-only"] = Encode(kInboxMode, control, normal.substr(0, 128));
    seeds["banner-and-a-bit"] = Encode(kInboxMode, control, normal.substr(0, 129));

    std::string padded = normal + test::Block(' ') + test::Block('\0') + test::Block(' ');
    seeds["trailing-padding"] = Encode(kInboxMode, control, padded);
    std::string padInside = test::MessageFile({Message("ALL", 0)}) + test::Block('\0') +
                            test::MessageBytes(Message("JOHN SMITH", 5)) + test::MessageBytes(Message("ALL", 5));
    seeds["padding-then-mail"] = Encode(kDatabaseMode, control, padInside);

    seeds["control-ctrl-z"] = Encode(kInboxMode, control + "\x1A" "99\r\n1\r\nJUNK BOARD\r\n", normal);
    TestControl lf = NormalControl();
    lf.lineEnd = "\n";
    seeds["control-lf"] = Encode(kInboxMode, ControlDat(lf), normal);
    TestControl cr = NormalControl();
    cr.lineEnd = "\r";
    seeds["control-cr"] = Encode(kOutboxMode, ControlDat(cr), normal);
    TestControl huge = NormalControl();
    huge.lastConferenceLine = "2147483647";
    seeds["control-huge-line-11"] = Encode(kInboxMode, ControlDat(huge), normal);
    TestControl longLine = NormalControl();
    longLine.lastConferenceLine = std::string(600, '9');
    longLine.userName = std::string(400, 'J');
    seeds["control-long-lines"] = Encode(kInboxMode, ControlDat(longLine), normal);
    TestControl negative = NormalControl();
    negative.lastConferenceLine = "-1";
    seeds["control-negative-count"] = Encode(kInboxMode, ControlDat(negative), normal);
    seeds["control-short"] = Encode(kInboxMode, "LARK BBS\r\nSpringfield\r\n", normal);
    TestControl blankUser = NormalControl();
    blankUser.userName = "   ";
    seeds["control-blank-user"] = Encode(kInboxMode, ControlDat(blankUser), normal);

    // Today's packets: long fields in HEADERS.DAT and kludge lines, UTF-8,
    // and HEADERS.DAT damaged the ways real files are.
    test::QwkePacket qwke = test::LongFieldsSample();
    std::vector<TestMessage> written;
    for (const test::QwkeMessage& m : qwke.messages) written.push_back(test::Written(m));
    const std::string qwkeFile = test::MessageFile(written);
    const std::string qwkeControl = ControlDat(qwke.control);
    auto withHeaders = [&](int mode, const std::string& headers) {
        return Encode(mode, qwkeControl, qwkeFile + std::string(kHeadersMark) + headers);
    };
    seeds["qwke-inbox"] = withHeaders(kInboxMode, test::HeadersDatText(qwke.messages));
    seeds["qwke-outbox"] = withHeaders(kOutboxMode, test::HeadersDatText(qwke.messages, "\n"));
    seeds["qwke-kludges-only"] = Encode(kInboxMode, qwkeControl, qwkeFile);
    seeds["qwke-shifted"] =
        withHeaders(kInboxMode, test::DamagedHeadersDat(qwke.messages, test::HeadersDamage::kShiftedOffsets));
    seeds["qwke-duplicates"] =
        withHeaders(kDatabaseMode, test::DamagedHeadersDat(qwke.messages, test::HeadersDamage::kDuplicates));
    seeds["qwke-cut-short"] =
        withHeaders(kInboxMode, test::DamagedHeadersDat(qwke.messages, test::HeadersDamage::kCutShort));

    // As today's producer lays them out: "Key: value" sections, UTF-8
    // bodies ended by LF, top lines in any order, threads with a cycle.
    test::TodayOptions today;
    today.count = 24;
    today.withCycle = true;
    today.repliesToOne = 3;
    today.invalidUtf8 = true;
    const test::TodayPacket todays = test::MakeTodayPacket(today);
    seeds["today-inbox"] = Encode(kInboxMode, todays.controlDat, todays.messagesDat + std::string(kHeadersMark) +
                                                                     todays.headersDat);
    seeds["today-no-headers"] = Encode(kInboxMode, todays.controlDat, todays.messagesDat);
    return seeds;
}

}  // namespace lp::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lp::fuzz::HandleMakeSeeds("fuzz_loader", *argc, *argv);
    lp::fuzz::TheSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lp::fuzz::RunOne(lp::fuzz::Split(data, size));
    return 0;
}
