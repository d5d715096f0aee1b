#include "formats/qwke_kludges.h"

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

TEST(QwkeKludges, OnlyAgreeingLinesAtTheVeryTop) {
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
        QwkeKludges k = ReadQwkeKludges(c.body, Header());
        EXPECT_EQ(k.fields.to, c.to);
        EXPECT_EQ(k.fields.from, c.from);
        EXPECT_EQ(k.fields.subject, c.subject);
        EXPECT_EQ(k.lines, c.lines);
        EXPECT_EQ(k.bodyBytes, c.lines == 0 ? 0 : c.body.find("Body"));
        EXPECT_FALSE(k.fields.utf8);
    }
}

TEST(QwkeKludges, TheSecondOfAKeywordStaysInTheBody) {
    std::string to = "To: " + kLongTo + kE3;
    QwkeKludges k = ReadQwkeKludges(to + to + "Body" + kE3, Header());
    EXPECT_EQ(k.fields.to, kLongTo);
    EXPECT_EQ(k.lines, 1);
    EXPECT_EQ(k.bodyBytes, to.size());
}

TEST(QwkeKludges, ValueIsBounded) {
    test::TestMessage m;
    m.subj = std::string(25, 'x');
    std::string body = "Subject: " + std::string(5000, 'x') + kE3 + "Body" + kE3;
    QwkeKludges k = ReadQwkeKludges(body, HeaderFromBytes(test::HeaderBlock(m)));
    EXPECT_EQ(k.fields.subject, std::string(kMaxLongField, 'x'));
    EXPECT_EQ(k.bodyBytes, body.find("Body"));
}

TEST(QwkeKludges, ABlankCopyTakesAnyValue) {
    test::TestMessage m;
    m.to = "";
    std::string body = "To: Whoever it may be, at great length" + std::string(kE3) + "Body";
    EXPECT_EQ(ReadQwkeKludges(body, HeaderFromBytes(test::HeaderBlock(m))).fields.to,
              "Whoever it may be, at great length");
}

}  // namespace
}  // namespace lp
