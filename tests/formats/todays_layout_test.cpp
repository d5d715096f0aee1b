// The readers of what today's systems add to the 1990 layout, on the
// shapes their exporter writes: "Key: value" lines in HEADERS.DAT, UTF-8
// bodies ended by LF, header copies cut inside a character, zones.
#include <gtest/gtest.h>

#include "formats/body_text.h"
#include "formats/headers_dat.h"
#include "formats/long_fields.h"
#include "formats/message_extras.h"
#include "formats/written_zone.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

// A section as the producer writes it: "Utf8 = " first, "Key: value" after.
constexpr const char* kSections =
    "[80]\n"
    "Utf8 = true\n"
    "Message-ID: <77.general@LARK>\n"
    "WhenWritten:  20261201100000-0500 412c\n"
    "Sender: J\xC3\xBCrgen Gro\xC3\x9F-Sch\xC3\xB6nfeld vom Niederrhein\n"
    "Subject: Gr\xC3\xBC\xC3\x9F" "e: a subject = with an equals sign   \n"
    "X-Mailer: Lark: 1.0\n"
    "Conference: 3\n"
    "\n"
    "[100]\n"
    "Utf8 = false\n"
    "In-Reply-To: <77.general@LARK> (and a comment)\n"
    "To=Sam Sysop\n"
    "\n";

TEST(TodaysLayout, HeadersDatTakesColonAndEqualsWhicheverComesFirst) {
    HeadersDat headers = HeadersDat::Parse(kSections);
    ASSERT_EQ(headers.sections(), 2);
    std::optional<LongFields> first = headers.LongFieldsAt(128);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->utf8);
    EXPECT_EQ(first->from, "J\xC3\xBCrgen Gro\xC3\x9F-Sch\xC3\xB6nfeld vom Niederrhein");
    // A ':' value keeps its blanks to the line end; an '=' behind the colon is text.
    EXPECT_EQ(first->subject, "Gr\xC3\xBC\xC3\x9F" "e: a subject = with an equals sign   ");

    std::optional<HeadersDat::Extras> a = headers.ExtrasAt(128), b = headers.ExtrasAt(256);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->id, IdHash("<77.general@LARK>"));
    EXPECT_EQ(a->zoneMinutes, -300);
    EXPECT_EQ(b->replyId, a->id);  // up to its first blank
    EXPECT_FALSE(b->zoneMinutes);

    // Every key of a section, as written, for the details.
    std::optional<HeaderSection> whole = headers.SectionAt(128);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->values.size(), 7u);
    EXPECT_EQ(whole->values[5].first, "X-Mailer");
    EXPECT_EQ(whole->values[5].second, "Lark: 1.0");
    EXPECT_EQ(whole->values[6].first, "Conference");
    EXPECT_FALSE(headers.SectionAt(384));
}

TEST(TodaysLayout, ASectionIsReadAgainFromItsFile) {
    test::TempDir dir;
    dir.Write("HEADERS.DAT", kSections);
    HeadersDat headers = HeadersDat::Read(dir.path());
    std::optional<HeaderSection> second = headers.SectionAt(256);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Get("to"), "Sam Sysop");
    EXPECT_EQ(second->Get("In-Reply-To"), "<77.general@LARK> (and a comment)");
}

TEST(TodaysLayout, ZonesFromWhenWrittenAndFromZoneCodes) {
    const std::pair<const char*, std::optional<int>> written[] = {
        {"20261201100000-0500 f2c4", -300}, {"20261201100000+0930", 570}, {"20261201100000+0000 0", 0}, {"20261101002200Z      0000", 0},
        {"2026120110-0500", std::nullopt},  {"20261201100000", std::nullopt}, {"20261201100000+0575", std::nullopt}};
    for (const auto& [text, minutes] : written) EXPECT_EQ(ZoneOfWhenWritten(text), minutes) << text;
    const std::pair<const char*, std::optional<int>> codes[] = {
        {"412C", -300}, {"c12c", -240}, {"103c", 60}, {"223A", -570}, {"0", 0}, {"zz", std::nullopt}, {"", std::nullopt}};
    for (const auto& [text, minutes] : codes) EXPECT_EQ(ZoneOfCode(text), minutes) << text;
    EXPECT_EQ(ZoneText(-300), "-0500");
    EXPECT_EQ(ZoneText(570), "+0930");
    EXPECT_EQ(ZoneText(0), "+0000");
}

// A UTF-8 body ends its lines with LF (CR LF too); a lone 0xE3 still ends
// one, 0xE3 with two continuation bytes is a character. A CP437 body keeps
// the 1990 rule: only 0xE3 ends a line, a lone LF is a character.
TEST(TodaysLayout, BodyLinesByCharset) {
    const struct {
        const char* name;
        std::string body;
        bool utf8;
        std::string shown;
    } cases[] = {
        {"utf-8 LF", "Gr\xC3\xBC\xC3\x9F" "e\n\xE3\x81\x93\xE3\x82\x93\r\nend\n   ", true,
         "Gr\xC3\xBC\xC3\x9F" "e\r\n\xE3\x81\x93\xE3\x82\x93\r\nend\r\n"},
        {"utf-8 lone E3 ends", "a\xE3" "b\n", true, "a\r\nb\r\n"},
        {"utf-8 invalid byte", "K\xF6ln\n", true, "K\xEF\xBF\xBDln\r\n"},
        {"cp437 keeps LF", "one\ntwo\xE3three\xE3  ", false, "one\ntwo\r\nthree\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownBodyText(c.body, c.utf8).text, c.shown) << c.name;
    // What reads as UTF-8 in a packet that announces it: valid lines with a
    // high byte, or LF line ends with no 0xE3 ending a line, whatever else.
    EXPECT_TRUE(IsUtf8Body("Gr\xC3\xBC\xC3\x9F" "e\nline\n   "));
    EXPECT_TRUE(IsUtf8Body("plain\nascii\n  "));
    EXPECT_TRUE(IsUtf8Body("caf\xE9 \xE3\x81\x93\n  "));
    EXPECT_FALSE(IsUtf8Body("one\ntwo\xE3  "));
    EXPECT_FALSE(IsUtf8Body("caf\x82\xE3  "));
}

// The header holds the first 25 bytes of a UTF-8 text: a character cut
// there goes, the rest is shown as UTF-8.
TEST(TodaysLayout, AUtf8CopyCutInsideACharacterDropsIt) {
    test::TestMessage m;
    m.from = "J\xC3\xBCrgen Gro\xC3\x9F-Sch\xC3\xB6nfe";  // 25 bytes end in the middle of nothing
    m.subj = std::string(24, 'x') + "\xC3\xBC";          // 26 bytes: the writer keeps 25
    const QwkHeader header = HeaderFromBytes(test::HeaderBlock(m));
    const ShownHeader shown = ResolveHeader(header, nullptr, nullptr, Charset::kUtf8);
    EXPECT_TRUE(shown.from.utf8);
    EXPECT_EQ(shown.from.text, m.from);
    EXPECT_TRUE(shown.subject.utf8);
    EXPECT_EQ(shown.subject.text, std::string(24, 'x'));
}

TEST(TodaysLayout, ExtrasOfAMessage) {
    HeadersDat headers = HeadersDat::Parse(kSections);
    test::TestMessage m;
    m.from = "J\xC3\xBCrgen Gro\xC3\x9F-Sch\xC3\xB6nfe";
    m.subj = "Gr\xC3\xBC\xC3\x9F" "e: a subject = with";
    const QwkHeader header = HeaderFromBytes(test::HeaderBlock(m));
    const std::string body = "@VIA: LARK\n@TZ: 103c\n\nHallo\n";
    MessageExtras x = ReadMessageExtras(headers, true, header, 128, body);
    EXPECT_EQ(x.charset, Charset::kUtf8);
    EXPECT_EQ(x.messageId, "<77.general@LARK>");
    EXPECT_EQ(x.zoneMinutes, -300);  // WhenWritten before @TZ
    EXPECT_EQ(x.top.bodyBytes, body.find("Hallo"));
    EXPECT_EQ(x.headerKeys.size(), 7u);
    // Without the section: the zone of @TZ, no keys.
    MessageExtras alone = ReadMessageExtras(HeadersDat{}, true, header, 128, body);
    EXPECT_EQ(alone.zoneMinutes, 60);
    EXPECT_TRUE(alone.headerKeys.empty());
}

}  // namespace
}  // namespace lp
