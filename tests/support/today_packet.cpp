#include "support/today_packet.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <utility>

#include "formats/cp437.h"
#include "support/qwk_writer.h"

namespace lp::test {

namespace {

constexpr size_t kBlock = 128;
constexpr size_t kCopy = 25;  // bytes of a text the header holds
constexpr char kCp437LineEnd = static_cast<char>(0xE3);
const char* const kSystemId = "LARKBBS";
const char* const kSystemName = "Lark's Nest";
const char* const kHost = "lark.example";
const char* const kUserName = "Rita Reader";

// A small generator of our own: the same seed gives the same packet with
// any standard library.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    uint32_t Next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
    }
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    bool Percent(int p) { return Below(100) < p; }
    double Unit() { return Next() / 4294967296.0; }

private:
    uint64_t state_;
};

enum class AreaKind { kMail, kLocal, kQwkNet, kFido };

struct Area {
    uint16_t number;
    const char* code;   // the system's name of the area, in ids
    const char* name;   // CONTROL.DAT
    const char* flags;  // TOREADER.EXT; null: no AREA line (e-mail)
    AreaKind kind;
};

// Conference 0 is e-mail, as the producer numbers it; the others are its
// (group + 1) * 1000 + area + 1.
constexpr Area kAreas[] = {
    {0, "mail", "E-mail", nullptr, AreaKind::kMail},
    {1001, "general", "Local General Chat", "aOLH", AreaKind::kLocal},
    {1002, "programming", "Local Programming", "pOLH", AreaKind::kLocal},
    {2001, "dove-general", "DOVE-Net General", "aOQH", AreaKind::kQwkNet},
    {3001, "fido-carnival", "FidoNet BBS Carnival", "aOEH", AreaKind::kFido},
};
constexpr int kGeneral = 1;  // kAreas index of conference 1001

struct Zone {
    const char* offset;  // as WhenWritten writes it: "Z" for UTC
    uint16_t code;       // the producer's zone code
    int minutes;         // east of UTC
};
// -0500 EST, +0100 CET, +0930 ACST, UTC, -0400 EDT, +0200 CEST.
constexpr Zone kZones[] = {{"-0500", 0x412C, -300}, {"+0100", 0x103C, 60},   {"+0930", 0x123A, 570},
                           {"Z", 0x0000, 0},        {"-0400", 0xC12C, -240}, {"+0200", 0x903C, 120}};
constexpr int kZoneCount = static_cast<int>(std::size(kZones));
constexpr Zone kSystemZone = kZones[0];

// A text and whether CP437 holds every character of it.
struct Text {
    const char* utf8;
    bool cp437;
};

// clang-format off
const Text kNames[] = {
    {"Sam Sysop", true}, {"Mary Lou Watkins", true}, {"Dave Kowalski", true}, {"Ana Peña", true},
    {"Bob Carver", true}, {"Kim Lee", true}, {"Lars Åkesson", true}, {"François Lefèvre", true},
    {"Zoë Hart", true}, {"Maximilian Featherstonehaugh", true}, {"Theodora Winterbottom-Fitzgerald", true},
    {"Jürgen Groß-Schönfeld", true}, {"Ольга Смирнова", false}, {"山田 太郎", false}, {"さくら ゆき", false},
};
const char* const kFirst[] = {"John", "Mary", "Bob", "Alice", "Dave", "Susan", "Pete", "Linda",
                              "Mike", "Karen", "Tom", "Nancy", "Jim", "Lisa", "Bill", "Ann"};
const char* const kLast[] = {"Smith", "Jones", "Brown", "Miller", "Davis", "Wilson", "Moore",
                             "Taylor", "Clark", "Hall", "Young", "King", "Wright", "Hill"};
const Text kSubjects[] = {
    {"Weekly meeting", true}, {"New door game installed", true},
    {"Re-wiring the node 2 modem bank tonight", true}, {"Café menu", true},
    {"Looking for old ANSI art", true}, {"Question about QWK networking setup", true}, {"Hello", true},
    {"Vintage hardware swap meet this weekend", true}, {"Power outage", true},
    {"Über-long subject line about the BBS list maintenance", true},
    {"Встреча клуба в субботу", false}, {"Привет из Новосибирска", false}, {"日本語の件名", false},
};
const Text kLines[] = {
    {"Hi everyone,", true},
    {"I finally got the old 14.4 modem working again.", true},
    {"Does anybody still run a FidoNet point?", true},
    {"Thanks for the tips last week.", true},
    {"See you all at the meeting on Thursday.", true},
    {"The new door game is up: try it from the main menu.", true},
    {"I'll bring the spare cables and the null-modem adapter.", true},
    {"> Did the upgrade go well?", true},
    {"> I think so, but node 3 keeps dropping carrier.", true},
    {"Grüße aus Köln, und schöne Feiertage!", true},
    {"Ça marche très bien, merci à tous.", true},
    {"╔══════╗ ║ Lark ║ ╚══════╝", true},
    {"Temperature: 21°C, ½ of the day sunny.", true},
    {"\x1b[1;33mNEW:\x1b[0m the file area was re-indexed.", true},
    {"\x1b[0;36mCyan text for the art fans\x1b[0m", true},
    {"\x1b[1;31m*** Node 2 down for repairs ***\x1b[0m", true},
    {"Привет всем! Как дела на станции?", false},
    {"ひらがなとカタカナのテストです。", false},
    {"日本語のメッセージもちゃんと読めますか？", false},
    {"The new keyboard cost 45 € at the flea market.", false},
};
// clang-format on
const char* const kPiLine = "Der Kreisumfang ist 2·π·r, sagte der Lehrer.";
const char* const kJapaneseSubject = "こんにちは、みなさん。あしたのミーティングについてのおしらせです";
const char* const kCyrillicName = "Владимир Александрович Кузнецов";
const char* const kLongTo = "Everybody on the Lark network";
const char* const kInvalidLine = "Latin-1 slipped in: caf\xE9 au lait.";

template <typename T, size_t N>
const T& Pick(const T (&items)[N], Rng& rng) {
    return items[rng.Below(static_cast<int>(N))];
}

// A text whose every character CP437 holds when cp437Only.
const char* PickText(const Text* items, size_t n, bool cp437Only, Rng& rng) {
    for (;;) {
        const Text& t = items[rng.Below(static_cast<int>(n))];
        if (t.cp437 || !cp437Only) return t.utf8;
    }
}

// UTF-8 to CP437 bytes: ASCII (controls such as ESC included) as it is,
// the rest through the project's table, '?' where CP437 has no glyph.
std::string ToCp437(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        const size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t cp = lead & (0xFF >> (n + 1));
        for (size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        i += n;
        auto byte = UnicodeToCp437(cp);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

bool FitsCp437(std::string_view utf8) {
    std::string bytes = ToCp437(utf8);
    return std::count(bytes.begin(), bytes.end(), '?') == std::count(utf8.begin(), utf8.end(), '?');
}

std::string Printf(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// A local time, minutes after 2026-11-01 00:00.
struct Clock {
    int year, month, day, hour, minute;
};
Clock ClockAt(int64_t minutes) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    Clock c{2026, 11, 1, static_cast<int>(minutes / 60 % 24), static_cast<int>(minutes % 60)};
    for (int64_t days = minutes / (24 * 60); days > 0; --days) {
        const bool leap = c.year % 4 == 0 && (c.year % 100 != 0 || c.year % 400 == 0);
        const int inMonth = kDays[c.month - 1] + (c.month == 2 && leap ? 1 : 0);
        if (++c.day > inMonth) {
            c.day = 1;
            if (++c.month > 12) c.month = 1, ++c.year;
        }
    }
    return c;
}
std::string Stamp(const Clock& c) { return Printf("%04d%02d%02d%02d%02d00", c.year, c.month, c.day, c.hour, c.minute); }
// "WhenWritten:  " and its kin: the stamp with its offset padded to 20, the
// zone code in lower-case hexadecimal.
std::string WhenValue(const Clock& c, const Zone& zone) {
    return Printf("%-20s %04x", (Stamp(c) + zone.offset).c_str(), static_cast<unsigned>(zone.code));
}

// The message as planned, its texts UTF-8.
struct Draft {
    int area = 0;      // kAreas index
    int position = 0;  // in its conference's run
    uint32_t number = 0, reference = 0;
    bool utf8 = false;
    std::string from, to, subject;
    std::string messageId, inReplyTo;
    int zone = 0;
    int64_t minutes = 0;
    std::string replyTo, forwardedBy;
    std::vector<std::string> text;  // UTF-8, before the line-end rule
    bool blankAfterTop = true;
    bool invalidUtf8 = false;
    bool tagline = true;
    bool editor = false, columns = false, tags = false, mailer = false;
    int answers = -1;  // the earlier message a reply of the random kind answers (index)
};

std::string IdOf(const Draft& d) {
    return Printf("<%08X.%u.%s@%s>", 0x6A000000u + static_cast<uint32_t>(d.minutes * 60), d.number, kAreas[d.area].code,
                  kHost);
}

std::string RandomName(Rng& rng, bool cp437Only) {
    if (rng.Percent(30)) return PickText(kNames, std::size(kNames), cp437Only, rng);
    return std::string(Pick(kFirst, rng)) + " " + Pick(kLast, rng);
}

std::string ReSubject(const std::string& subject) { return subject.rfind("Re: ", 0) == 0 ? subject : "Re: " + subject; }

// How many messages each conference's run holds, in kAreas order.
std::vector<int> RunSizes(const TodayOptions& o) {
    const int count = std::max(0, o.count);
    std::vector<int> sizes(std::size(kAreas), 0);
    sizes[0] = count / 50;
    const int rest = count - sizes[0];
    const int needed = 14 + std::max(0, o.repliesToOne);
    sizes[kGeneral] = std::min(rest, std::max(rest * 2 / 5, needed));
    int left = rest - sizes[kGeneral];
    sizes[2] = left / 3;
    sizes[3] = (left - sizes[2]) / 2;
    sizes[4] = left - sizes[2] - sizes[3];
    return sizes;
}

void Answer(Draft& d, const Draft& parent, bool byId) {
    d.reference = parent.number;
    if (byId) d.inReplyTo = parent.messageId;
    d.subject = ReSubject(parent.subject);
    d.to = parent.from;
}

std::vector<Draft> Plan(const TodayOptions& o, TodayPacket& packet) {
    Rng rng(o.seed);
    const bool noUtf8 = o.utf8Share <= 0, allUtf8 = o.utf8Share >= 1;
    std::vector<Draft> drafts;
    std::vector<int> sizes = RunSizes(o);
    // Numbers per conference, from nearby starts: the same number occurs in
    // several conferences, as on a real system.
    for (int a = 0; a < static_cast<int>(sizes.size()); ++a) {
        uint32_t number = 100 + static_cast<uint32_t>(rng.Below(20));
        for (int p = 0; p < sizes[a]; ++p) {
            Draft d;
            d.area = a;
            d.position = p;
            d.number = number;
            number += 1 + static_cast<uint32_t>(rng.Below(3));
            d.minutes = static_cast<int64_t>(drafts.size()) * 7 + rng.Below(7);
            d.messageId = IdOf(d);
            drafts.push_back(std::move(d));
        }
    }
    int general = 0;  // index of the first message of conference 1001
    for (int a = 0; a < kGeneral; ++a) general += sizes[a];
    const int generalCount = sizes[kGeneral];
    auto inGeneral = [&](int p) -> Draft* { return p < generalCount ? &drafts[general + p] : nullptr; };

    for (size_t i = 0; i < drafts.size(); ++i) {
        Draft& d = drafts[i];
        d.zone = i < static_cast<size_t>(kZoneCount) ? static_cast<int>(i) : rng.Below(kZoneCount);
        d.utf8 = !noUtf8 && (allUtf8 || rng.Unit() < o.utf8Share);
        const bool cp437Only = !d.utf8;
        d.from = RandomName(rng, cp437Only);
        d.to = rng.Percent(45) ? "All" : RandomName(rng, cp437Only);
        d.subject = PickText(kSubjects, std::size(kSubjects), cp437Only, rng);
        const int lines = 2 + rng.Below(8);
        for (int k = 0; k < lines; ++k) {
            if (k > 0 && rng.Percent(12)) d.text.emplace_back();  // a paragraph break
            d.text.emplace_back(PickText(kLines, std::size(kLines), cp437Only, rng));
        }
        d.blankAfterTop = rng.Percent(75);
        d.tagline = rng.Percent(85);
        d.editor = rng.Percent(60);
        d.columns = rng.Percent(50);
        d.tags = rng.Percent(8);
        d.mailer = rng.Percent(12);
        if (kAreas[d.area].kind == AreaKind::kMail) {
            d.to = kUserName;
            if (rng.Percent(40)) d.replyTo = d.from;
            continue;
        }
        if (rng.Percent(6)) d.replyTo = d.from;
        // Replies to one of the last messages of the same run, most by id.
        if (d.position > 0 && rng.Percent(50)) {
            const size_t parent = i - 1 - static_cast<size_t>(rng.Below(std::min(d.position, 30)));
            Answer(d, drafts[parent], !rng.Percent(4));
            d.answers = static_cast<int>(parent);
        }
    }

    // The cases at fixed places in conference 1001.
    auto plain = [&](Draft* d, bool utf8) {
        d->answers = -1;
        d->utf8 = utf8;
        d->reference = 0;
        d->inReplyTo.clear();
    };
    if (Draft* d = inGeneral(0)) {
        plain(d, allUtf8);
        d->from = "Sam Sysop";
        d->to = "All";
        d->subject = "Welcome to the new message base";
    }
    if (Draft* d = inGeneral(1)) {
        plain(d, allUtf8);
        d->from = "Jürgen Groß-Schönfeld";
        d->text = {"Hallo zusammen,", kPiLine, "Viele Grüße aus München."};
    }
    if (Draft* d = inGeneral(2); d && !noUtf8) {
        plain(d, true);
        d->subject = kJapaneseSubject;
        d->text = {"ひらがなとカタカナのテストです。", "See you tomorrow."};
    }
    if (Draft* d = inGeneral(3); d && !noUtf8) {
        plain(d, true);
        d->from = kCyrillicName;
        d->text = {"Привет всем! Как дела на станции?", "Владимир"};
    }
    if (Draft* d = inGeneral(4)) {  // answers message 1 by its number only
        plain(d, d->utf8);
        if (Draft* parent = inGeneral(1)) Answer(*d, *parent, false);
        d->to = kLongTo;
    }
    if (Draft* d = inGeneral(5)) {  // an id of elsewhere; the number finds message 0
        plain(d, d->utf8);
        if (Draft* parent = inGeneral(0)) Answer(*d, *parent, false);
        d->inReplyTo = "<69F00000.9999.general@elsewhere.example>";
    }
    if (Draft* d = inGeneral(6)) {  // an id of elsewhere, no number
        plain(d, d->utf8);
        d->inReplyTo = "<69F00000.8888.general@elsewhere.example>";
        d->subject = "Re: A thread from another system";
    }
    if (Draft* d = inGeneral(7)) {  // its own number as reference
        plain(d, d->utf8);
        d->reference = d->number;
    }
    if (Draft* d = inGeneral(8)) {
        d->forwardedBy = "Sam Sysop";
    }
    if (Draft* d = inGeneral(9); d && o.invalidUtf8 && !noUtf8) {
        plain(d, true);
        d->invalidUtf8 = true;
        d->text.insert(d->text.begin() + 1, kInvalidLine);
    }
    // A answers B and B answers A, both by id.
    Draft* cycleA = o.withCycle ? inGeneral(10) : nullptr;
    Draft* cycleB = o.withCycle ? inGeneral(12) : nullptr;
    if (cycleA && cycleB) {
        plain(cycleA, cycleA->utf8);
        plain(cycleB, cycleB->utf8);
        cycleA->subject = cycleB->subject = "Which came first?";
        cycleA->reference = cycleB->number;
        cycleA->inReplyTo = cycleB->messageId;
        cycleB->reference = cycleA->number;
        cycleB->inReplyTo = cycleA->messageId;
        packet.cycleFirst = general + 10;
        packet.cycleSecond = general + 12;
    }
    if (o.repliesToOne > 0 && generalCount > 0) {
        for (int p = 14, made = 0; made < o.repliesToOne && p < generalCount; ++p, ++made) {
            Draft& d = drafts[general + p];
            plain(&d, d.utf8);
            Answer(d, drafts[general], true);
            packet.manyRepliesTo = general;
        }
    }
    // The random replies take the final texts of what they answer.
    for (Draft& d : drafts)
        if (d.answers >= 0) {
            d.subject = ReSubject(drafts[static_cast<size_t>(d.answers)].subject);
            d.to = drafts[static_cast<size_t>(d.answers)].from;
        }
    // A text CP437 cannot hold makes its message UTF-8, as the producer's
    // message base marks it; without UTF-8 in the packet it cannot occur.
    for (Draft& d : drafts) {
        if (d.utf8) continue;
        bool fits = FitsCp437(d.from) && FitsCp437(d.to) && FitsCp437(d.subject);
        for (const auto& line : d.text) fits = fits && FitsCp437(line);
        if (!fits) d.utf8 = true;
    }
    return drafts;
}

// The n-th order of k items (n below k!).
std::vector<int> Order(int k, int n) {
    std::vector<int> items(static_cast<size_t>(k)), order;
    for (int i = 0; i < k; ++i) items[static_cast<size_t>(i)] = i;
    while (!items.empty()) {
        int rest = 1;
        for (int i = 2; i < static_cast<int>(items.size()); ++i) rest *= i;
        const int at = n / rest;
        n %= rest;
        order.push_back(items[static_cast<size_t>(at)]);
        items.erase(items.begin() + at);
    }
    return order;
}

struct Written {
    std::vector<std::string> lines;  // charset bytes
    size_t top = 0, firstShown = 0;
};

// The body lines of a draft in its charset. orders counts, per set of top
// lines, how many messages had that set, so that each gets the next order.
Written BodyOf(const Draft& d, std::map<unsigned, int>& orders) {
    auto bytes = [&](std::string_view text) { return d.utf8 ? std::string(text) : ToCp437(text); };
    std::vector<std::pair<unsigned, std::string>> top;  // kind bit, line
    const std::string to = bytes(d.to), from = bytes(d.from), subject = bytes(d.subject);
    if (to.size() > kCopy) top.emplace_back(1u << 0, "To: " + to);
    if (from.size() > kCopy) top.emplace_back(1u << 1, "From: " + from);
    if (subject.size() > kCopy) top.emplace_back(1u << 2, "Subject: " + subject);
    const AreaKind kind = kAreas[d.area].kind;
    if (kind == AreaKind::kQwkNet) top.emplace_back(1u << 3, "@VIA: VERT");
    if (kind != AreaKind::kMail) {
        top.emplace_back(1u << 4, "@MSGID: " + d.messageId);
        if (!d.inReplyTo.empty()) top.emplace_back(1u << 5, "@REPLY: " + d.inReplyTo);
    }
    if (kZones[d.zone].code) top.emplace_back(1u << 6, Printf("@TZ: %04x", static_cast<unsigned>(kZones[d.zone].code)));
    if (!d.replyTo.empty()) top.emplace_back(1u << 7, "@REPLYTO: " + bytes(d.replyTo));

    unsigned set = 0;
    for (const auto& [bit, line] : top) set |= bit;
    int orderCount = 1;
    for (int i = 2; i <= static_cast<int>(top.size()); ++i) orderCount *= i;
    Written w;
    for (int index : Order(static_cast<int>(top.size()), orders[set]++ % orderCount))
        w.lines.push_back(top[static_cast<size_t>(index)].second);
    w.top = w.firstShown = w.lines.size();
    if (!d.forwardedBy.empty()) {
        const Clock c = ClockAt(d.minutes);
        w.lines.push_back(bytes(Printf("Forwarded from %s on %02d/%02d/%02d %02d:%02d", d.forwardedBy.c_str(), c.month,
                                       c.day, c.year % 100, c.hour, c.minute)));
        w.lines.emplace_back();
    } else if (w.top > 0 && d.blankAfterTop) {
        w.lines.emplace_back();
        ++w.firstShown;
    }
    for (const std::string& line : d.text) w.lines.push_back(bytes(line));
    if (d.tagline) {
        w.lines.emplace_back("---");
        w.lines.push_back(bytes(std::string(" ■ Synchronet ■ ") + kSystemName + " - " + kHost));
    }
    // A character equal to the line end is written as '*': byte 227 (π) in
    // CP437; in UTF-8 the line end is LF, which no text line holds.
    if (!d.utf8)
        for (std::string& line : w.lines) std::replace(line.begin(), line.end(), kCp437LineEnd, '*');
    return w;
}

// exportedAt: the minute the packet was made.
std::string SectionOf(const Draft& d, int64_t offset, int64_t exportedAt) {
    auto bytes = [&](std::string_view text) { return d.utf8 ? std::string(text) : ToCp437(text); };
    const Area& area = kAreas[d.area];
    const Clock written = ClockAt(d.minutes);
    std::string s = Printf("[%llx]\n", static_cast<unsigned long long>(offset));
    s += d.utf8 ? "Utf8 = true\n" : "Utf8 = false\n";
    s += "Message-ID: " + d.messageId + "\n";
    if (!d.inReplyTo.empty()) s += "In-Reply-To: " + d.inReplyTo + "\n";
    s += "WhenWritten:  " + WhenValue(written, kZones[d.zone]) + "\n";
    s += "WhenImported: " + WhenValue(ClockAt(d.minutes + 3), kSystemZone) + "\n";
    s += "WhenExported: " + WhenValue(ClockAt(exportedAt), kSystemZone) + "\n";
    s += Printf("ExportedFrom: %s %s %u\n", kSystemId, area.code, d.number);
    s += "Sender: " + bytes(d.from) + "\n";
    if (area.kind == AreaKind::kQwkNet) s += "SenderNetAddr: VERT\n";
    if (area.kind == AreaKind::kFido) s += Printf("SenderNetAddr: 1:218/%u\n", 700 + d.number % 50);
    if (area.kind == AreaKind::kMail || area.kind == AreaKind::kLocal)
        s += std::string("Organization: ") + kSystemName + "\n";
    s += "Subject: " + bytes(d.subject) + "\n";
    s += "To: " + bytes(d.to) + "\n";
    if (area.kind == AreaKind::kFido) {
        s += "X-FTN-AREA: BBS_CARNIVAL\n";
        s += Printf("X-FTN-MSGID: 1:218/%u %08x\n", 700 + d.number % 50, 0x5f000000u + d.number);
        s += "X-FTN-PID: SBBSecho 3.20-Linux\n";
    }
    if (d.editor) s += "Editor: SlyEdit v1.88\n";
    if (d.columns) s += "Columns: 80\n";
    if (d.tags) s += "Tags: qwk bbs retro\n";
    if (d.mailer) s += "X-Mailer: Larkmail/1.4 (Linux)\n";
    s += Printf("Conference: %u\n", static_cast<unsigned>(area.number));
    s += "\n";
    return s;
}

std::string HeaderOf(const Draft& d, int blocks) {
    auto bytes = [&](std::string_view text) { return d.utf8 ? std::string(text) : ToCp437(text); };
    const Clock c = ClockAt(d.minutes);
    TestMessage t;
    t.status = kAreas[d.area].kind == AreaKind::kMail ? '+' : ' ';
    t.num = std::to_string(d.number);
    t.date = Printf("%02d-%02d-%02d", c.month, c.day, c.year % 100);
    t.time = Printf("%02d:%02d", c.hour, c.minute);
    // The header's copies: the first 25 bytes, a UTF-8 character cut in two
    // when it straddles byte 25.
    t.to = bytes(d.to);
    t.from = bytes(d.from);
    t.subj = bytes(d.subject);
    t.ref = std::to_string(d.reference);
    t.conference = kAreas[d.area].number;
    t.blocksField = std::to_string(blocks);
    std::string header = HeaderBlock(t);
    header[125] = header[126] = ' ';  // the producer leaves the logical number blank
    return header;
}

// The parents by the rule of TodayMessage::parentOffset.
void SetParents(TodayPacket& packet) {
    auto& ms = packet.messages;
    std::map<std::string, size_t> byId;
    std::map<std::pair<uint16_t, uint32_t>, size_t> byNumber;
    for (size_t i = 0; i < ms.size(); ++i) {
        byId.emplace(ms[i].messageId, i);
        byNumber.emplace(std::pair{ms[i].conference, ms[i].number}, i);
    }
    std::vector<int> parent(ms.size(), -1);
    for (size_t i = 0; i < ms.size(); ++i) {
        auto id = ms[i].inReplyTo.empty() ? byId.end() : byId.find(ms[i].inReplyTo);
        if (id != byId.end()) {
            parent[i] = static_cast<int>(id->second);
        } else if (ms[i].reference != 0) {
            auto n = byNumber.find({ms[i].conference, ms[i].reference});
            if (n != byNumber.end()) parent[i] = static_cast<int>(n->second);
        }
        if (parent[i] == static_cast<int>(i)) parent[i] = -1;
    }
    // Cut each cycle at its member first in the file.
    std::vector<int> walk(ms.size(), -1);  // the walk that reached a message
    for (size_t start = 0; start < ms.size(); ++start) {
        int at = static_cast<int>(start);
        while (at != -1 && walk[static_cast<size_t>(at)] == -1) {
            walk[static_cast<size_t>(at)] = static_cast<int>(start);
            at = parent[static_cast<size_t>(at)];
        }
        if (at == -1 || walk[static_cast<size_t>(at)] != static_cast<int>(start)) continue;
        int first = at;
        for (int m = parent[static_cast<size_t>(at)]; m != at; m = parent[static_cast<size_t>(m)])
            first = std::min(first, m);
        parent[static_cast<size_t>(first)] = -1;
    }
    for (size_t i = 0; i < ms.size(); ++i)
        ms[i].parentOffset = parent[i] == -1 ? -1 : ms[static_cast<size_t>(parent[i])].headerOffset;
}

std::string DoorId(const TodayOptions& o) {
    std::string text = "DOOR = Synchronet\r\nVERSION = 3.20a\r\nSYSTEM = Synchronet BBS for Linux  Version 3.20a\r\n"
                       "CONTROLNAME = SBBS\r\n";
    for (const char* type : {"ADD", "DROP", "YOURS", "RESET", "RESETALL", "FILES", "ATTACH", "OWN", "MAIL", "DELMAIL",
                             "CTRL-A", "FREQ", "NDX", "TZ", "VIA"})
        text += std::string("CONTROLTYPE = ") + type + "\r\n";
    if (o.announceMsgId) text += "CONTROLTYPE = MSGID\r\n";
    if (o.announceUtf8) text += "CONTROLTYPE = UTF8\r\n";
    text += "CONTROLTYPE = CONTROL\r\nMIXEDCASE = YES\r\n";
    return text;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

TodayPacket MakeTodayPacket(const TodayOptions& options) {
    TodayPacket packet;
    packet.userName = kUserName;
    std::vector<Draft> drafts = Plan(options, packet);

    packet.messagesDat = Field("Produced by Synchronet BBS for Linux  Version 3.20", kBlock);
    std::map<unsigned, int> orders;
    const int64_t exportedAt = drafts.empty() ? 0 : drafts.back().minutes + 60;
    packet.messages.reserve(drafts.size());
    for (const Draft& d : drafts) {
        const int64_t offset = static_cast<int64_t>(packet.messagesDat.size());
        Written w = BodyOf(d, orders);
        std::string body;
        for (const std::string& line : w.lines) body += line + (d.utf8 ? '\n' : kCp437LineEnd);
        if (body.size() % kBlock) body.append(kBlock - body.size() % kBlock, ' ');
        const int blocks = 1 + static_cast<int>(body.size() / kBlock);
        packet.messagesDat += HeaderOf(d, blocks);
        packet.messagesDat += body;
        if (options.writeHeadersDat) packet.headersDat += SectionOf(d, offset, exportedAt);

        TodayMessage m;
        m.headerOffset = offset;
        m.blocks = blocks;
        m.conference = kAreas[d.area].number;
        m.number = d.number;
        m.reference = d.reference;
        m.utf8 = d.utf8;
        m.charset = d.utf8 ? "utf-8" : "cp437";
        // The texts as the message holds them, back to UTF-8.
        auto shown = [&](const std::string& text) { return d.utf8 ? text : Cp437ToUtf8(ToCp437(text)); };
        m.from = shown(d.from);
        m.to = shown(d.to);
        m.subject = shown(d.subject);
        m.messageId = d.messageId;
        m.inReplyTo = d.inReplyTo;
        m.topLineCount = w.top;
        m.firstShownLine = w.firstShown;
        for (size_t k = w.firstShown; k < w.lines.size(); ++k)
            m.lines.push_back(d.utf8 ? w.lines[k] : Cp437ToUtf8(w.lines[k]));
        m.writtenLines = std::move(w.lines);
        const Zone& zone = kZones[d.zone];
        if (options.writeHeadersDat || zone.code != 0) m.zoneMinutes = zone.minutes;
        m.invalidUtf8 = d.invalidUtf8;
        m.forwarded = !d.forwardedBy.empty();
        if (d.to == "All") ++packet.toAll;
        packet.messages.push_back(std::move(m));
    }
    SetParents(packet);

    TestControl control;
    control.bbsName = kSystemName;
    control.location = "Springfield, OR";
    control.dataNumber = "lark.example";
    control.sysopName = "Sam Sysop, Sysop";
    control.packetId = std::string("0000,") + kSystemId;
    control.creation = "12-01-2026,10:00:00";
    control.userName = kUserName;
    control.line8 = "";
    control.line9 = "0";
    control.messages = "0";
    control.conferences.clear();
    for (const Area& area : kAreas) control.conferences.emplace_back(std::to_string(area.number), area.name);
    control.trailer = {"HELLO", "BBSNEWS", "GOODBYE"};
    packet.controlDat = ControlDat(control);
    packet.doorId = DoorId(options);
    packet.toReaderExt = std::string("ALIAS ") + kUserName + "\r\n";
    for (const Area& area : kAreas)
        if (area.flags) packet.toReaderExt += Printf("AREA %u %s\r\n", static_cast<unsigned>(area.number), area.flags);
    return packet;
}

bool WriteTodayPacket(const std::string& directory, const TodayPacket& packet) {
    bool ok = WriteBytes(directory + "/MESSAGES.DAT", packet.messagesDat) &&
              WriteBytes(directory + "/CONTROL.DAT", packet.controlDat) &&
              WriteBytes(directory + "/DOOR.ID", packet.doorId) &&
              WriteBytes(directory + "/TOREADER.EXT", packet.toReaderExt);
    if (ok && !packet.headersDat.empty()) ok = WriteBytes(directory + "/HEADERS.DAT", packet.headersDat);
    return ok;
}

}  // namespace lp::test
