#include "formats/long_fields.h"

#include <gtest/gtest.h>

#include "support/qwk_writer.h"

namespace lp {
namespace {

TEST(LongFields, AgreesWithCopy) {
    struct Case {
        const char* longText;
        const char* copy;
        bool agrees;
    } cases[] = {
        {"Everybody on the Lark network", "Everybody on the Lark net", true},
        {"Everybody on the Lark network", "EVERYBODY ON THE LARK NET  ", true},
        {"All", "ALL", true},
        {"Everybody on the Lark network", "Somebody else", false},
        {"Short", "Shorter than the copy", false},
        {"Anything at all", "", true},
        {"Anything at all", "     ", true},
        {"Crème brûlée für alle",
         "Cr\x8Ame br\x96l\x82"
         "e f\x81r",
         true},  // the rest converted to CP437
        {"Crème brûlée", "Cake", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AgreesWithCopy(c.longText, c.copy), c.agrees) << c.longText << " / " << c.copy;
}

TEST(LongFields, Utf8BodyNeedsValidLinesAndAHighByte) {
    const std::string e3 = "\xE3";
    EXPECT_TRUE(IsUtf8Body("Grüße" + e3 + "second" + e3 + "   "));
    EXPECT_TRUE(IsUtf8Body("plain" + e3 + "Grüße" + e3 + " \x82\x82 padding is not read"));
    EXPECT_FALSE(IsUtf8Body("plain ASCII" + e3));
    EXPECT_FALSE(IsUtf8Body("Caf\x82" + e3));  // CP437
    EXPECT_FALSE(IsUtf8Body("Grüße without a line end"));
    EXPECT_FALSE(IsUtf8Body(""));
    // Hiragana start with the byte that ends a QWK line; with two
    // continuation bytes behind it, it is a character.
    EXPECT_TRUE(IsUtf8Body("\xE3\x81\x82\xE3\x81\x84" + e3 + "ok" + e3));

    LongFields utf8;
    utf8.utf8 = true;
    EXPECT_EQ(MessageCharset(&utf8, "plain" + e3, false), Charset::kUtf8);
    EXPECT_EQ(MessageCharset(nullptr, "Grüße" + e3, false), Charset::kCp437);  // not announced
    EXPECT_EQ(MessageCharset(nullptr, "Grüße" + e3, true), Charset::kUtf8);
    EXPECT_EQ(MessageCharset(nullptr, "Caf\x82" + e3, true), Charset::kCp437);
    EXPECT_STREQ(CharsetName(Charset::kUtf8), "utf-8");
    EXPECT_STREQ(CharsetName(Charset::kCp437), "cp437");
}

TEST(LongFields, HeadersDatBeforeKludgesBeforeTheCopy) {
    test::TestMessage m;
    m.to = "Everybody on the Lark network";
    m.from = "SAM SYSOP";
    m.subj = "Re: Moving the weekly meeting";
    QwkHeader header = HeaderFromBytes(test::HeaderBlock(m));

    LongFields file;
    file.to = "Everybody on the Lark network, really";
    LongFields kludges;
    kludges.to = "Everybody on the Lark network (kludge)";
    kludges.subject = "Re: Moving the weekly meeting to Thursday";
    kludges.from = "Another sender entirely";  // disagrees: the copy stands

    ShownHeader shown = ResolveHeader(header, &file, &kludges, Charset::kCp437);
    EXPECT_EQ(shown.to.text, "Everybody on the Lark network, really");
    EXPECT_EQ(shown.subject.text, "Re: Moving the weekly meeting to Thursday");
    EXPECT_EQ(shown.from.text, "SAM SYSOP");
    EXPECT_FALSE(shown.to.utf8);

    shown = ResolveHeader(header, nullptr, nullptr, Charset::kCp437);
    EXPECT_EQ(shown.to.text, "Everybody on the Lark net");
    EXPECT_EQ(shown.subject.text, "Re: Moving the weekly mee");

    EXPECT_TRUE(FitsHeader(file, header));
    EXPECT_FALSE(FitsHeader(kludges, header));
}

TEST(LongFields, AFieldIsUtf8OnlyWhenValid) {
    test::TestMessage m;
    m.to = "Zo\xC3\xAB";
    m.subj = "Caf\x82";
    QwkHeader header = HeaderFromBytes(test::HeaderBlock(m));
    ShownHeader shown = ResolveHeader(header, nullptr, nullptr, Charset::kUtf8);
    EXPECT_TRUE(shown.to.utf8);
    EXPECT_FALSE(shown.subject.utf8);  // CP437 bytes in a UTF-8 message stay CP437
    EXPECT_FALSE(ResolveHeader(header, nullptr, nullptr, Charset::kCp437).to.utf8);
}

}  // namespace
}  // namespace lp
