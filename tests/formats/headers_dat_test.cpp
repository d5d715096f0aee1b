#include "formats/headers_dat.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/qwke_packet.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::HeadersDamage;
using test::QwkeMessage;

// The first two messages of the sample have sections: long fields, then
// UTF-8 texts; the other two have none.
std::vector<QwkeMessage> Sample() { return test::LongFieldsSample().messages; }

QwkHeader HeaderOf(const QwkeMessage& m) { return HeaderFromBytes(test::HeaderBlock(test::Written(m))); }

TEST(HeadersDat, KeepsTheLongFieldsOfEachSection) {
    auto messages = Sample();
    auto offsets = test::HeaderOffsets(messages);
    HeadersDat headers = HeadersDat::Parse(test::HeadersDatText(messages));
    EXPECT_EQ(headers.sections(), 2);
    EXPECT_TRUE(headers.anyUtf8());

    auto first = headers.LongFieldsAt(offsets[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->to, "Everybody on the Lark network");
    EXPECT_EQ(first->from, "Maximilian Featherstonehaugh");
    EXPECT_EQ(first->subject, "Re: Moving the weekly meeting to Thursday evening");
    EXPECT_FALSE(first->utf8);

    auto second = headers.LongFieldsAt(offsets[1]);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->utf8);
    EXPECT_EQ(second->to, "Zoë");  // short, but not ASCII: the copy may not hold it
    EXPECT_EQ(second->subject, "Crème brûlée für alle – 甘い");

    for (int64_t offset : {offsets[2], offsets[3], offsets[0] + 128, int64_t{0}, int64_t{-128}})
        EXPECT_FALSE(headers.LongFieldsAt(offset)) << offset;
}

TEST(HeadersDat, ShortAsciiTextsAreLeftToTheHeader) {
    HeadersDat headers = HeadersDat::Parse(
        "[80]\r\nTo = All\r\nSender = Sam\r\nSubject = Hi\r\n"
        "[100]\r\nTo = All\r\nSubject = Exactly twenty-five chars\r\nSender = Twenty-six characters here\r\n");
    EXPECT_EQ(headers.sections(), 2);
    EXPECT_FALSE(headers.LongFieldsAt(0x80));  // adds nothing
    auto second = headers.LongFieldsAt(0x100);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->to, "");
    EXPECT_EQ(second->subject, "");
    EXPECT_EQ(second->from, "Twenty-six characters here");
}

TEST(HeadersDat, KeysInAnyCaseSenderBeforeFromFirstOfTwice) {
    const std::string longA = "A name of more than twenty-five letters";
    const std::string longB = "B name of more than twenty-five letters";
    struct Case {
        const char* name;
        std::string text;
        std::string to, from;
        bool utf8;
    } cases[] = {
        {"from when no sender", "[80]\nFROM = " + longA + "\n", "", longA, false},
        {"sender beats a from before it", "[80]\nfrom=" + longB + "\nsender=" + longA + "\n", "", longA, false},
        {"first key of two", "[80]\nTo = " + longA + "\nto = " + longB + "\n", longA, "", false},
        {"blanks and tabs around", "  [ 80 ]  \r\n\tTo\t=\t" + longA + " \t\r\n", longA, "", false},
        {"comments and junk lines",
         "[80]\r\n; To = " + longB + "\r\n# x\r\nnonsense\r\n=" + longB + "\r\nTo = " + longA + "\r\n", longA, "",
         false},
        {"lone CR ends lines", "[80]\rUtf8 = Yes\rTo = " + longA + "\r", longA, "", true},
        {"utf8 words", "[80]\nutf8 = 1\n", "", "", true},
        {"utf8 false", "[80]\nUtf8 = false\nTo = " + longA + "\n", longA, "", false},
        {"keys before any section", "To = " + longB + "\n[80]\nTo = " + longA + "\n", longA, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fields = HeadersDat::Parse(c.text).LongFieldsAt(0x80);
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->to, c.to);
        EXPECT_EQ(fields->from, c.from);
        EXPECT_EQ(fields->utf8, c.utf8);
    }
}

TEST(HeadersDat, BadSectionNamesTakeTheirKeysAlong) {
    const std::string longA = "A name of more than twenty-five letters";
    for (const char* name :
         {"[zz80]", "[80", "[]", "[81]", "[40]", "[0]", "[-80]", "[0x80]", "[1000000000000000]", "[8 0]"}) {
        SCOPED_TRACE(name);
        // The good section before keeps its own keys, none of the bad one's.
        HeadersDat headers = HeadersDat::Parse("[100]\nSubject = " + longA + "\n" + name + "\nTo = " + longA + "\n");
        EXPECT_EQ(headers.sections(), 1);
        auto fields = headers.LongFieldsAt(0x100);
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->to, "");
        EXPECT_FALSE(headers.LongFieldsAt(0x80));
    }
}

TEST(HeadersDat, ValuesAreBounded) {
    std::string ascii(3000, 'x');
    std::string utf8 = std::string(1023, 'y') + "é" + std::string(10, 'z');  // é straddles the bound
    HeadersDat headers = HeadersDat::Parse("[80]\nSubject = " + ascii + "\nTo = " + utf8 + "\nUtf8 = true\n");
    auto fields = headers.LongFieldsAt(0x80);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->subject, std::string(kMaxLongField, 'x'));
    EXPECT_EQ(fields->to, std::string(1023, 'y'));
}

TEST(HeadersDat, TooLargeIsRefusedWhole) {
    std::string text = "[80]\nSubject = " + std::string(40, 's') + "\n";
    text.resize(static_cast<size_t>(kMaxHeadersDatBytes) + 1, '\n');
    HeadersDat parsed = HeadersDat::Parse(text);
    EXPECT_TRUE(parsed.refused());
    EXPECT_TRUE(parsed.empty());

    test::TempDir dir;
    std::string path = dir.Write("headers.dat", "[80]\nSubject = " + std::string(40, 's') + "\n");
    EXPECT_TRUE(HeadersDat::Read(dir.path()).LongFieldsAt(0x80));  // any case of the name
    std::filesystem::resize_file(path, static_cast<uintmax_t>(kMaxHeadersDatBytes) + 1);
    HeadersDat read = HeadersDat::Read(dir.path());
    EXPECT_TRUE(read.refused());
    EXPECT_FALSE(read.LongFieldsAt(0x80));

    test::TempDir none;
    EXPECT_FALSE(HeadersDat::Read(none.path()).refused());
    EXPECT_TRUE(HeadersDat::Read(none.path()).empty());
}

// Whatever the damage, a message shows either its own long texts or its
// 25-character copies, never another message's texts.
TEST(HeadersDat, DamageChangesNothingOfTheHeaders) {
    struct Case {
        HeadersDamage damage;
        const char* name;
        bool longTo0, longSubject0, longSubject1, utf8Of1;
    } cases[] = {
        {HeadersDamage::kNotHex, "not hex", false, false, false, false},
        {HeadersDamage::kShiftedOffsets, "shifted", false, false, false, false},
        {HeadersDamage::kOffBlock, "off block", false, false, false, false},
        {HeadersDamage::kCutShort, "cut short", true, true, false, false},
        {HeadersDamage::kZeroBytes, "zero bytes", false, false, false, false},
        {HeadersDamage::kNoEquals, "no equals", false, true, true, true},
        {HeadersDamage::kOddCase, "odd case", true, true, true, true},
        {HeadersDamage::kLfOnly, "LF only", true, true, true, true},
        {HeadersDamage::kDuplicates, "duplicates", true, true, true, true},
    };
    auto messages = Sample();
    auto offsets = test::HeaderOffsets(messages);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadersDat headers = HeadersDat::Parse(test::DamagedHeadersDat(messages, c.damage));
        std::vector<ShownHeader> shown;
        for (size_t i = 0; i < messages.size(); ++i) {
            QwkHeader header = HeaderOf(messages[i]);
            auto fields = headers.FieldsFor(offsets[i], header);
            shown.push_back(ResolveHeader(header, fields ? &*fields : nullptr, nullptr,
                                          MessageCharset(fields ? &*fields : nullptr, "", false)));
        }
        auto expect = [&](size_t i, const ShownField& field, const std::string& text, bool isLong) {
            EXPECT_EQ(field.text, isLong ? text : test::HeaderCopy(text, messages[i].utf8)) << "message " << i;
        };
        expect(0, shown[0].to, messages[0].to, c.longTo0);
        expect(0, shown[0].subject, messages[0].subject, c.longSubject0);
        expect(1, shown[1].subject, messages[1].subject, c.longSubject1);
        EXPECT_EQ(shown[1].charset == Charset::kUtf8, c.utf8Of1);
        for (size_t i : {size_t{2}, size_t{3}}) {
            EXPECT_EQ(shown[i].subject.text, test::HeaderCopy(messages[i].subject, false)) << "message " << i;
            EXPECT_EQ(shown[i].charset, Charset::kCp437);
        }
    }
}

TEST(HeadersDat, FindsOneSectionWhole) {
    auto messages = Sample();
    auto offsets = test::HeaderOffsets(messages);
    std::string text = test::DamagedHeadersDat(messages, HeadersDamage::kDuplicates);
    auto section = FindHeaderSection(text, offsets[0]);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->Get("message-id"), "<1.general@lark.example>");
    EXPECT_EQ(section->Get("WhenWritten"), "20240307130500-0500 41a4");
    EXPECT_EQ(section->Get("Subject"), messages[0].subject);  // the first of the two sections
    EXPECT_FALSE(section->Get("In-Reply-To"));
    EXPECT_EQ(FindHeaderSection(text, offsets[1])->Get("In-Reply-To"), "<1.general@lark.example>");
    EXPECT_FALSE(FindHeaderSection(text, offsets[2]));
    EXPECT_EQ(HeaderSectionName(128), "[80]");
    EXPECT_EQ(HeaderSectionName(0xABC00), "[abc00]");
}

}  // namespace
}  // namespace lp
