// The generated packet of today's layout against the facts of that layout
// which are easy to get wrong, read back from its bytes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/cp437.h"
#include "support/today_packet.h"

namespace lp {
namespace {

struct Header {
    int64_t offset;
    std::string to, from, subject;  // the 25-byte fields
    uint32_t number, reference;
    unsigned conference;
    std::string body;  // the body blocks
};

std::string Trimmed(std::string_view field) { return std::string(field.substr(0, field.find_last_not_of(' ') + 1)); }

std::vector<Header> Headers(const std::string& file) {
    std::vector<Header> headers;
    for (size_t at = 128; at + 128 <= file.size();) {
        std::string_view h(file.data() + at, 128);
        const int blocks = std::atoi(std::string(h.substr(116, 6)).c_str());
        if (blocks < 1) break;
        Header header{static_cast<int64_t>(at),
                      std::string(h.substr(21, 25)),
                      std::string(h.substr(46, 25)),
                      std::string(h.substr(71, 25)),
                      static_cast<uint32_t>(std::atol(std::string(h.substr(1, 7)).c_str())),
                      static_cast<uint32_t>(std::atol(std::string(h.substr(108, 8)).c_str())),
                      static_cast<unsigned char>(h[123]) + 256u * static_cast<unsigned char>(h[124]),
                      file.substr(at + 128, static_cast<size_t>(blocks - 1) * 128)};
        headers.push_back(std::move(header));
        at += static_cast<size_t>(blocks) * 128;
    }
    return headers;
}

struct Section {
    std::string name;
    std::vector<std::string> lines;
    std::map<std::string, std::string> keys;
};

std::vector<Section> Sections(const std::string& text) {
    std::vector<Section> sections;
    size_t at = 0;
    bool open = false;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        EXPECT_NE(end, std::string::npos) << "every line ends with LF";
        if (end == std::string::npos) break;
        std::string line = text.substr(at, end - at);
        at = end + 1;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        if (!open) {
            sections.push_back({line, {}, {}});
            open = true;
        } else if (line.empty()) {
            open = false;
        } else {
            sections.back().lines.push_back(line);
            size_t colon = line.find(": ");
            if (colon != std::string::npos) sections.back().keys.emplace(line.substr(0, colon), line.substr(colon + 2));
        }
    }
    EXPECT_FALSE(open) << "a blank line ends the last section";
    return sections;
}

TEST(TodayPacketFacts, BytesFollowTheLayout) {
    test::TodayOptions options;
    options.count = 150;
    options.seed = 7;
    options.withCycle = true;
    options.repliesToOne = 4;
    options.invalidUtf8 = true;
    const test::TodayPacket packet = test::MakeTodayPacket(options);
    const std::vector<Header> headers = Headers(packet.messagesDat);
    const std::vector<Section> sections = Sections(packet.headersDat);
    ASSERT_EQ(headers.size(), 150u);
    ASSERT_EQ(sections.size(), headers.size());

    std::map<std::string, const Header*> byId;
    for (size_t i = 0; i < headers.size(); ++i) byId[sections[i].keys.at("Message-ID")] = &headers[i];

    int cutInsideCharacter = 0, answeredById = 0, utf8Bodies = 0;
    for (size_t i = 0; i < headers.size(); ++i) {
        const Header& h = headers[i];
        const Section& s = sections[i];
        SCOPED_TRACE(s.name);
        ASSERT_EQ(packet.messages[i].headerOffset, h.offset);
        // "[1a00]": the header's offset, lower-case hexadecimal, no leading zeros.
        ASSERT_GE(s.name.size(), 3u);
        EXPECT_EQ(s.name.front(), '[');
        EXPECT_EQ(s.name.back(), ']');
        const std::string hex = s.name.substr(1, s.name.size() - 2);
        EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_NE(hex[0], '0');
        EXPECT_EQ(std::strtoll(hex.c_str(), nullptr, 16), h.offset);

        ASSERT_GE(s.lines.size(), 2u);
        const bool utf8 = s.lines.front() == "Utf8 = true";
        EXPECT_TRUE(utf8 || s.lines.front() == "Utf8 = false") << s.lines.front();
        for (size_t k = 1; k < s.lines.size(); ++k) {
            const std::string& line = s.lines[k];
            const size_t colon = line.find(": ");
            EXPECT_TRUE(colon != std::string::npos && colon > 0 && line.find_first_of(" =") > colon) << line;
        }
        EXPECT_EQ(s.lines.back(), "Conference: " + std::to_string(h.conference));

        // The header holds the first 25 bytes of the whole texts.
        EXPECT_EQ(Trimmed(h.from), Trimmed(s.keys.at("Sender").substr(0, 25)));
        EXPECT_EQ(Trimmed(h.to), Trimmed(s.keys.at("To").substr(0, 25)));
        EXPECT_EQ(Trimmed(h.subject), Trimmed(s.keys.at("Subject").substr(0, 25)));
        if (utf8 && !IsValidUtf8(Trimmed(h.subject))) ++cutInsideCharacter;

        // Line ends: LF in UTF-8, where 0xE3 only opens a 3-byte character;
        // 0xE3 in CP437, where no LF occurs.
        const std::string& body = h.body;
        if (utf8) {
            ++utf8Bodies;
            for (size_t at = body.find('\xE3'); at != std::string::npos; at = body.find('\xE3', at + 1)) {
                ASSERT_LE(at + 3, body.size());
                EXPECT_TRUE(IsValidUtf8(body.substr(at, 3))) << "0xE3 at " << at;
            }
            EXPECT_NE(body.find('\n'), std::string::npos);
        } else {
            EXPECT_EQ(body.find('\n'), std::string::npos);
            EXPECT_NE(body.find('\xE3'), std::string::npos);
        }

        // A reply by id carries the answered message's number as its reference.
        auto reply = s.keys.find("In-Reply-To");
        if (reply != s.keys.end() && byId.count(reply->second)) {
            ++answeredById;
            EXPECT_EQ(h.reference, byId[reply->second]->number);
            EXPECT_EQ(h.conference, byId[reply->second]->conference);
        }
    }
    EXPECT_GT(cutInsideCharacter, 0) << "a UTF-8 text cut inside a character at byte 25";
    EXPECT_GT(answeredById, 10);
    EXPECT_GT(utf8Bodies, 0);
}

}  // namespace
}  // namespace lp
