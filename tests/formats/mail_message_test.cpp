#include "formats/mail_message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lp {
namespace {

TEST(MailMessage, FieldsAreUnfoldedAndAnEnvelopeLineIsNoField) {
    const std::string text =
        "From someone Tue Dec  1 10:30:00 2026\n"
        "Subject: a subject\n"
        "  that goes on\n"
        "X-Empty:\n"
        "\n"
        "Body line\n";
    const MailMessage m = ParseMailMessage(text);
    EXPECT_EQ(m.Field("subject"), "a subject that goes on");
    EXPECT_EQ(m.Field("X-Empty"), "");
    EXPECT_EQ(m.Field("From"), "");
    EXPECT_EQ(m.body, "Body line\n");
    // A text whose first line is no field is all body.
    EXPECT_EQ(ParseMailMessage("Just words here\nmore\n").body, "Just words here\nmore\n");
}

struct FieldCase {
    const char* value;
    const char* shown;
};

class DecodedFieldTextTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(DecodedFieldTextTest, ShowsTheText) { EXPECT_EQ(DecodedFieldText(GetParam().value), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodedFieldTextTest,
    ::testing::Values(FieldCase{"plain text", "plain text"},
                      FieldCase{"=?ISO-8859-1?Q?Gr=FC=DFe_aus?= K\xC3\xB6ln", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln"},
                      FieldCase{"=?utf-8?b?w4dhIHZh?=", "\xC3\x87" "a va"},
                      // The blank between two encoded words is no text.
                      FieldCase{"=?UTF-8?Q?a?= =?UTF-8?Q?b?=", "ab"},
                      FieldCase{"=?windows-1252?Q?=80_5?=", "\xE2\x82\xAC 5"},
                      // An unknown charset or a broken word stays as written, as text.
                      FieldCase{"=?x-unknown?Q?abc?=", "=?x-unknown?Q?abc?="},
                      FieldCase{"=?UTF-\xB2?Q?abc?=", "=?UTF-\xC2\xB2?Q?abc?="},
                      FieldCase{"=?utf-8?Q?open", "=?utf-8?Q?open"},
                      // Latin-1 bytes in a field nothing labels.
                      FieldCase{"Caf\xE9", "Caf\xC3\xA9"},
                      FieldCase{"tab\there", "tab here"}));

TEST(MailMessage, BodiesAreDecodedIntoUtf8) {
    const MailMessage qp = ParseMailMessage(
        "Content-Type: text/plain; charset=\"ISO-8859-1\"\nContent-Transfer-Encoding: Quoted-Printable\n\n"
        "Sch=F6n=\n und gut=3D\n");
    EXPECT_EQ(DecodedBody(qp), "Sch\xC3\xB6n und gut=\n");
    const MailMessage base64 =
        ParseMailMessage("Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\nw4dh\nIHZh\n");
    EXPECT_EQ(DecodedBody(base64), "\xC3\x87" "a va");
    // Invalid UTF-8 that says it is UTF-8: each bad byte a replacement.
    const MailMessage bad = ParseMailMessage("Content-Type: text/plain; charset=UTF-8\n\nx\xFFy\n");
    EXPECT_EQ(DecodedBody(bad), "x\xEF\xBF\xBDy\n");
}

// A multipart body shows its first plain-text part (in nested parts too),
// decoded as that part says; else its first part.
TEST(MailMessage, AMultipartBodyShowsItsPlainText) {
    const MailMessage alternative = ParseMailMessage(
        "Content-Type: multipart/mixed; boundary=\"Outer\"\n\n"
        "This is a message in MIME format.\n"
        "--Outer\n"
        "Content-Type: multipart/alternative; boundary=inner\n\n"
        "--inner\n"
        "Content-Type: text/html\n\n<p>no</p>\n"
        "--inner\n"
        "Content-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: quoted-printable\n\n"
        "Gr=FC=DFe\n"
        "--inner--\n"
        "--Outer\n"
        "Content-Type: application/octet-stream\n\nxxxx\n"
        "--Outer--\n");
    EXPECT_EQ(DecodedBody(alternative), "Gr\xC3\xBC\xC3\x9F" "e\n");
    const MailMessage htmlOnly = ParseMailMessage(
        "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/html\n\n<b>bold</b>\n--b--\n");
    EXPECT_EQ(DecodedBody(htmlOnly), "<b>bold</b>\n");
    // A boundary that never comes: the body whole.
    const MailMessage broken = ParseMailMessage("Content-Type: multipart/mixed; boundary=zz\n\nJust text.\n");
    EXPECT_EQ(DecodedBody(broken), "Just text.\n");
}

struct DateCase {
    const char* value;
    std::optional<MailDate> date;
};

class ParseMailDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseMailDateTest, ReadsTheDate) {
    const std::optional<MailDate> date = ParseMailDate(GetParam().value);
    ASSERT_EQ(date.has_value(), GetParam().date.has_value());
    if (!date) return;
    const MailDate& want = *GetParam().date;
    EXPECT_EQ(std::tie(date->year, date->month, date->day, date->hour, date->minute, date->second),
              std::tie(want.year, want.month, want.day, want.hour, want.minute, want.second));
    EXPECT_EQ(date->zoneMinutes, want.zoneMinutes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseMailDateTest,
    ::testing::Values(DateCase{"Tue, 1 Dec 2026 10:30:15 -0500", MailDate{2026, 12, 1, 10, 30, 15, -300}},
                      DateCase{"2 Dec 26 08:00 GMT", MailDate{2026, 12, 2, 8, 0, 0, 0}},
                      DateCase{"Fri, 13 Aug 93 23:59:59 PDT", MailDate{1993, 8, 13, 23, 59, 59, -420}},
                      DateCase{"1 Jan 2027 00:00 +0530", MailDate{2027, 1, 1, 0, 0, 0, 330}},
                      DateCase{"1 Foo 2027", std::nullopt}, DateCase{"", std::nullopt},
                      DateCase{"yesterday", std::nullopt}));

TEST(MailMessage, TheParentIsTheLastReference) {
    EXPECT_EQ(ParentId(ParseMailMessage("References: <a@x> <b@x>\n  <c@x>\nIn-Reply-To: <z@x>\n\n")), "<c@x>");
    EXPECT_EQ(ParentId(ParseMailMessage("In-Reply-To: Your message of Monday <z@x>\n\n")), "<z@x>");
    EXPECT_EQ(ParentId(ParseMailMessage("Subject: none\n\n")), "");
}

}  // namespace
}  // namespace lp
