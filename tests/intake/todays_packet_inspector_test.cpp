// larkpost-inspect over a large packet laid out as today's most-used
// producer writes it: every message's texts, charset, body lines and parent
// as the expectation model of the generator says a reader must show them,
// with HEADERS.DAT and without it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "intake/packet_inspector.h"
#include "support/temp_dir.h"
#include "support/today_packet.h"

namespace lp {
namespace {

// What the inspector printed for one message.
struct Printed {
    bool hasHeader = false, hasThread = false;
    std::string from, to, subject, charset;
    std::vector<std::string> lines;
    int64_t parent = -2;  // -1 for "-"
};

std::vector<std::string> SplitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + separator.size();
    }
}

// The header:, body: and thread: lines of the output, by header offset.
// A line that does not parse is kept in bad.
std::map<int64_t, Printed> ParseOutput(const std::string& out, std::vector<std::string>& bad) {
    std::map<int64_t, Printed> printed;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const std::string kind = line.substr(0, colon);
        if (kind != "header" && kind != "body" && kind != "thread") continue;
        const std::string rest = line.substr(colon + 2);
        const size_t bar = rest.find(" | ");
        if (bar == std::string::npos) {
            bad.push_back(line);
            continue;
        }
        const int64_t offset = std::stoll(rest.substr(0, bar));
        const std::string value = rest.substr(bar + 3);
        Printed& p = printed[offset];
        if (kind == "body") {
            p.lines.push_back(value);
        } else if (kind == "thread") {
            p.hasThread = true;
            p.parent = value == "-" ? -1 : std::stoll(value);
        } else {
            const std::vector<std::string> fields = SplitAt(value, " | ");
            if (fields.size() != 4) {
                bad.push_back(line);
                continue;
            }
            p.hasHeader = true;
            p.from = fields[0];
            p.to = fields[1];
            p.subject = fields[2];
            p.charset = fields[3];
        }
    }
    return printed;
}

// UTF-8 as a reader shows it: a byte that begins no well-formed character
// as U+FFFD, the rest as it is.
std::string Repaired(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t n = 0;  // the bytes of the character it leads; 0: none
        if (lead < 0x80)
            n = 1;
        else if (lead >= 0xC2 && lead <= 0xDF)
            n = 2;
        else if ((lead & 0xF0) == 0xE0)
            n = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            n = 4;
        for (size_t k = 1; k < n; ++k)
            if (i + k >= bytes.size() || (static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) n = 0;
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes, i, n);
            i += n;
        }
    }
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "    [" + line + "]\n";
    return text;
}

// How the inspector's account of message m differs from the model; empty
// when it does not.
std::string Difference(const test::TodayMessage& m, const Printed* p) {
    if (!p) return "nothing printed";
    std::string says;
    if (!p->hasHeader)
        says += "  no header line\n";
    else {
        if (p->from != m.from) says += "  From [" + p->from + "], expected [" + m.from + "]\n";
        if (p->to != m.to) says += "  To [" + p->to + "], expected [" + m.to + "]\n";
        if (p->subject != m.subject) says += "  Subject [" + p->subject + "], expected [" + m.subject + "]\n";
        if (p->charset != m.charset) says += "  charset " + p->charset + ", expected " + m.charset + "\n";
    }
    std::vector<std::string> expected = m.lines;
    if (m.invalidUtf8)
        for (std::string& line : expected) line = Repaired(line);
    if (p->lines != expected) says += "  body:\n" + Joined(p->lines) + "  expected:\n" + Joined(expected);
    if (!p->hasThread)
        says += "  no thread line\n";
    else if (p->parent != m.parentOffset)
        says += "  parent " + std::to_string(p->parent) + ", expected " + std::to_string(m.parentOffset) + "\n";
    return says;
}

// Runs the inspector over the packet and compares every message; reports
// only the first few that differ, and how many did.
void ExpectInspectorAgrees(const test::TodayPacket& packet) {
    test::TempDir dir;
    ASSERT_TRUE(test::WriteTodayPacket(dir.path(), packet));
    std::ostringstream out, err;
    std::optional<InspectOptions> options =
        ParseInspectArguments({"--headers", "--bodies", "--threads", dir.path()}, err);
    ASSERT_TRUE(options) << err.str();
    ASSERT_EQ(RunInspector(*options, out, err), 0) << err.str();

    std::vector<std::string> bad;
    const std::map<int64_t, Printed> printed = ParseOutput(out.str(), bad);
    EXPECT_TRUE(bad.empty()) << bad.size() << " lines do not parse, the first: " << bad.front();
    EXPECT_NE(out.str().find("totalCount: " + std::to_string(packet.messages.size()) + "\n"), std::string::npos);
    EXPECT_EQ(printed.size(), packet.messages.size());

    int differing = 0;
    std::string report;
    for (const test::TodayMessage& m : packet.messages) {
        auto found = printed.find(m.headerOffset);
        const std::string says = Difference(m, found == printed.end() ? nullptr : &found->second);
        if (says.empty()) continue;
        if (++differing <= 5)
            report += "message at " + std::to_string(m.headerOffset) + " (conference " + std::to_string(m.conference) +
                      ", number " + std::to_string(m.number) + ", " + m.charset + "):\n" + says;
    }
    EXPECT_EQ(differing, 0) << differing << " of " << packet.messages.size() << " messages differ; the first:\n"
                            << report;
}

test::TodayOptions LargeMixed() {
    test::TodayOptions o;
    o.count = 10000;
    o.seed = 7;
    o.utf8Share = 0.3;
    o.withCycle = true;
    o.repliesToOne = 300;
    o.invalidUtf8 = true;
    return o;
}

TEST(TodaysPacketInspector, EveryMessageReadsAsItsProducerWroteIt) {
    const test::TodayPacket packet = MakeTodayPacket(LargeMixed());
    // The cases the model is made to hold are in this packet.
    ASSERT_GE(packet.cycleFirst, 0);
    ASSERT_GE(packet.manyRepliesTo, 0);
    int utf8 = 0, invalid = 0;
    for (const test::TodayMessage& m : packet.messages) {
        utf8 += m.utf8;
        invalid += m.invalidUtf8;
    }
    ASSERT_GT(utf8, 1000);
    ASSERT_LT(utf8, 9000);
    ASSERT_EQ(invalid, 1);
    ExpectInspectorAgrees(packet);
}

// Without HEADERS.DAT the long texts and ids come from the top lines, and
// the packet announces UTF-8 in DOOR.ID: the same messages, the same reading.
TEST(TodaysPacketInspector, WithoutHeadersDatTheTopLinesTellTheSame) {
    test::TodayOptions o = LargeMixed();
    o.writeHeadersDat = false;
    o.announceUtf8 = true;
    const test::TodayPacket packet = MakeTodayPacket(o);
    ASSERT_TRUE(packet.headersDat.empty());
    ExpectInspectorAgrees(packet);
}

}  // namespace
}  // namespace lp
