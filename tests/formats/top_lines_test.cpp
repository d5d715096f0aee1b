#include "formats/top_lines.h"

#include <gtest/gtest.h>

#include "support/qwk_writer.h"

namespace lp {
namespace {

const std::string kLongTo = "Everybody on the Lark network";
const std::string kLongFrom = "Maximilian Featherstonehaugh";
const std::string kLongSubject = "Re: Moving the weekly meeting to Thursday evening";
constexpr const char* kE3 = "\xE3";

QwkHeader Header() {
    test::TestMessage m;
    m.to = kLongTo;  // the writer keeps the first 25 bytes
    m.from = kLongFrom;
    m.subj = kLongSubject;
    return HeaderFromBytes(test::HeaderBlock(m));
}

struct Case {
    const char* name;
    std::string body;  // "Body" marks where the body the view shows starts
    std::string to, from, subject;
    int lines;
};

TEST(TopLines, OnlyAgreeingLinesAtTheVeryTop) {
    const std::string to = "To: " + kLongTo + kE3, from = "From: " + kLongFrom + kE3,
                      subject = "Subject: " + kLongSubject + kE3;
    const std::string body = std::string("Body") + kE3 + "    ";  // padding behind the last line
    const Case cases[] = {
        {"all three and the blank line", to + from + subject + kE3 + body, kLongTo, kLongFrom, kLongSubject, 4},
        {"any order, no blank line", subject + to + body, kLongTo, "", kLongSubject, 2},
        {"a blank line of blanks", from + "   " + kE3 + body, "", kLongFrom, "", 2},
        {"only one blank line eaten", subject + kE3 + "Body" + kE3 + kE3, "", "", kLongSubject, 2},
        {"keywords in any case, blanks after", "SUBJECT:\t  " + kLongSubject + "  " + kE3 + body, "", "", kLongSubject,
         1},
        {"CR and CR LF end kludges", "To: " + kLongTo + "\rSubject: " + kLongSubject + "\r\n" + body, kLongTo, "",
         kLongSubject, 2},
        {"not at the top", std::string("Body") + kE3 + to, "", "", "", 0},
        {"From of another sender", "From: Somebody Else Entirely" + std::string(kE3) + "Body", "", "", "", 0},
        {"an empty value", std::string("To:   ") + kE3 + "Body", "", "", "", 0},
        {"no colon", "To " + kLongTo + kE3 + "Body", "", "", "", 0},
        {"no line end: padding", "Body: Subject: " + kLongSubject, "", "", "", 0},
        {"the copy itself", "To: " + kLongTo.substr(0, 25) + kE3 + "Body", kLongTo.substr(0, 25), "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TopLines k = ReadTopLines(c.body, Header(), Charset::kCp437);
        EXPECT_EQ(k.fields.to, c.to);
        EXPECT_EQ(k.fields.from, c.from);
        EXPECT_EQ(k.fields.subject, c.subject);
        EXPECT_EQ(k.lineCount, c.lines);
        EXPECT_EQ(k.bodyBytes, c.lines == 0 ? 0 : c.body.find("Body"));
        EXPECT_FALSE(k.fields.utf8);
    }
}

TEST(TopLines, TheSecondOfAKeywordStaysInTheBody) {
    std::string to = "To: " + kLongTo + kE3;
    TopLines k = ReadTopLines(to + to + "Body" + kE3, Header(), Charset::kCp437);
    EXPECT_EQ(k.fields.to, kLongTo);
    EXPECT_EQ(k.lineCount, 1);
    EXPECT_EQ(k.bodyBytes, to.size());
}

TEST(TopLines, ValueIsBounded) {
    test::TestMessage m;
    m.subj = std::string(25, 'x');
    std::string body = "Subject: " + std::string(5000, 'x') + kE3 + "Body" + kE3;
    TopLines k = ReadTopLines(body, HeaderFromBytes(test::HeaderBlock(m)), Charset::kCp437);
    EXPECT_EQ(k.fields.subject, std::string(kMaxLongField, 'x'));
    EXPECT_EQ(k.bodyBytes, body.find("Body"));
}

TEST(TopLines, ABlankCopyTakesAnyValue) {
    test::TestMessage m;
    m.to = "";
    std::string body = "To: Whoever it may be, at great length" + std::string(kE3) + "Body";
    EXPECT_EQ(ReadTopLines(body, HeaderFromBytes(test::HeaderBlock(m)), Charset::kCp437).fields.to,
              "Whoever it may be, at great length");
}

// Today's producer writes the QWKnet lines and the QWKE lines in any order;
// the run takes them all, keeps each value and leaves the rest in the body.
TEST(TopLines, QwkNetLinesInAnyOrder) {
    const std::string lines[] = {"@VIA: VERT/LARK", "@MSGID: <42.general@LARK>", "Subject: " + kLongSubject,
                                 "@REPLY: <41.general@LARK> extra", "@TZ: 412c", "@REPLYTO: sam@lark.example"};
    // Each line first once, the others behind it in turn.
    for (size_t first = 0; first < std::size(lines); ++first) {
        SCOPED_TRACE(first);
        std::string body;
        for (size_t i = 0; i < std::size(lines); ++i) body += lines[(first + i) % std::size(lines)] + kE3;
        body += std::string(kE3) + "@TO: someone@example.com" + kE3 + "Body" + kE3;
        TopLines k = ReadTopLines(body, Header(), Charset::kCp437);
        EXPECT_EQ(k.via, "VERT/LARK");
        EXPECT_EQ(k.msgId, "<42.general@LARK>");
        EXPECT_EQ(IdOf(k.replyId), "<41.general@LARK>");
        EXPECT_EQ(k.zone, "412c");
        EXPECT_EQ(k.replyTo, "sam@lark.example");
        EXPECT_EQ(k.fields.subject, kLongSubject);
        ASSERT_EQ(k.lines.size(), std::size(lines));
        EXPECT_EQ(k.lines[0].keyword + ": " + k.lines[0].value, lines[first]);
        // The internet line is the gateway's, not a top line.
        EXPECT_EQ(k.bodyBytes, body.find("@TO:"));
        EXPECT_EQ(k.lineCount, 7);
    }
}

// A UTF-8 message ends its lines with LF (CR LF allowed); 0xE3 there is the
// lead byte of hiragana and katakana, never a cut in a value.
TEST(TopLines, Utf8LinesEndWithLineFeeds) {
    const std::string subject = "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\xE3\x80\x81"
                                "\xE3\x81\xBF\xE3\x81\xAA\xE3\x81\x95\xE3\x82\x93";  // 10 characters, 30 bytes
    test::TestMessage m;
    m.subj = subject.substr(0, 25);
    const std::string body = "@MSGID: <7@LARK>\r\nSubject: " + subject + "\n\nBody\n";
    TopLines k = ReadTopLines(body, HeaderFromBytes(test::HeaderBlock(m)), Charset::kUtf8);
    EXPECT_EQ(k.fields.subject, subject);
    EXPECT_EQ(k.msgId, "<7@LARK>");
    EXPECT_EQ(k.bodyBytes, body.find("Body"));
    // Read as CP437, the same body has no line end before the padding.
    EXPECT_TRUE(ReadTopLines("Subject: " + subject + "\xE3\x81", HeaderFromBytes(test::HeaderBlock(m)),
                             Charset::kCp437)
                    .fields.subject.size() < subject.size());
}

TEST(TopLines, ARunCutByTheBlockEndTakesOnlyWholeLines) {
    const std::string body = std::string("@MSGID: <1@LARK>") + kE3 + "@REPLY: <0@LA";
    TopLines k = ReadTopLines(body, Header(), Charset::kCp437);
    EXPECT_EQ(k.msgId, "<1@LARK>");
    EXPECT_TRUE(k.replyId.empty());
    EXPECT_EQ(k.bodyBytes, body.find("@REPLY"));
}

TEST(TopLines, IdsHashAlikeOnlyWhenEqual) {
    EXPECT_EQ(IdHash(""), 0u);
    EXPECT_NE(IdHash("<1@LARK>"), 0u);
    EXPECT_EQ(IdHash("<1@LARK>"), IdHash(std::string("<1@LARK>")));
    EXPECT_NE(IdHash("<1@LARK>"), IdHash("<2@LARK>"));
}

}  // namespace
}  // namespace lp
