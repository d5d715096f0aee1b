#include "intake/soup_packet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "formats/mail_message.h"
#include "intake/packet_inspector.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A message file of the b and B kinds: four bytes of length, big-endian,
// before each message.
std::string Binary(const std::vector<std::string>& messages) {
    std::string file;
    for (const std::string& m : messages) {
        const auto n = static_cast<uint32_t>(m.size());
        file += static_cast<char>(n >> 24);
        file += static_cast<char>((n >> 16) & 0xFF);
        file += static_cast<char>((n >> 8) & 0xFF);
        file += static_cast<char>(n & 0xFF);
        file += m;
    }
    return file;
}

// An rnews batch, the u kind.
std::string Rnews(const std::vector<std::string>& messages) {
    std::string file;
    for (const std::string& m : messages) file += "#! rnews " + std::to_string(m.size()) + "\n" + m;
    return file;
}

// Mail as uqwk packs it: the mailbox's envelope line first, then the
// message; news as the news server gave it.
const std::string kMail =
    "From anne@example.org Tue Dec  1 10:30:00 2026\n"
    "From: Anne Author <anne@example.org>\n"
    "To: John Smith <john@example.net>\n"
    "Subject: =?ISO-8859-1?Q?Gr=FC=DFe_aus_K=F6ln?= and a subject longer than the header holds\n"
    "Date: Tue, 1 Dec 2026 10:30:00 -0500\n"
    "Message-ID: <a1@example.org>\n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=iso-8859-1\n"
    "Content-Transfer-Encoding: quoted-printable\n"
    "\n"
    "Sch=F6ne Gr=FC=DFe,\n"
    "a long line that goes on=\n"
    " and on.\n"
    "From here on, nothing was quoted.\n";
const std::string kNews =
    "Path: news.example.org!not-for-mail\n"
    "From: bert@example.com (Bert)\n"
    "Newsgroups: comp.lang.c\n"
    "Subject: Re: Pointers\n"
    "Date: 2 Dec 26 08:00 GMT\n"
    "Message-ID: <b2@example.com>\n"
    "References: <x0@example.com>\n"
    "  <a1@example.org>\n"
    "\n"
    "Pointers are fine.\n";
const std::string kNewsUtf8 =
    "From: =?UTF-8?B?Q8OpbGluZQ==?= <celine@example.fr>\n"
    "Newsgroups: comp.lang.c\n"
    "Subject: =?UTF-8?Q?=C3=87a_va?= =?UTF-8?Q?_bien?=\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: base64\n"
    "\n"
    "w4dhIHZhIGJpZW4uCg==\n";

// A packet as uqwk makes it: mail in bn, news in un.
void WriteUqwkPacket(const test::TempDir& dir, const std::string& under = "") {
    dir.Write(under + "AREAS", "0000001\tEmail\tbn\n0000002\tcomp.lang.c\tun\n");
    dir.Write(under + "0000001.MSG", Binary({kMail}));
    dir.Write(under + "0000002.MSG", Rnews({kNews, kNewsUtf8}));
}

TEST(SoupPacket, ReadsMailAndNewsAsTheyCame) {
    test::TempDir dir;
    WriteUqwkPacket(dir);
    dir.Write("INFO", "Welcome to news.example.org\nCaf\xC3\xA9 closed\n");
    ASSERT_TRUE(IsUnpackedSoupPacket(dir.path()));
    const SoupReading reading = ReadSoupPacket(dir.path(), "soup", "");
    EXPECT_THAT(reading.problems, ::testing::IsEmpty());
    const ConvertedPacket& p = reading.packet;
    EXPECT_EQ(p.bbsId, "SOUP");
    EXPECT_EQ(p.welcome, "Welcome to news.example.org\r\nCaf\x82 closed\r\n\r\n");  // the host's INFO
    EXPECT_EQ(p.userName, "John Smith");  // whom the mail is for
    ASSERT_EQ(p.conferences.size(), 2u);
    EXPECT_EQ(p.conferences[0], (std::pair<uint16_t, std::string>{1, "Email"}));
    EXPECT_EQ(p.conferences[1], (std::pair<uint16_t, std::string>{2, "comp.lang.c"}));
    ASSERT_EQ(p.messages.size(), 3u);

    const ConvertedMessage& mail = p.messages[0];
    EXPECT_EQ(mail.conference, 1);
    EXPECT_TRUE(mail.isPrivate);
    EXPECT_EQ(mail.from, "Anne Author <anne@example.org>");
    EXPECT_EQ(mail.to, "John Smith <john@example.net>");
    EXPECT_EQ(mail.subject, "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln and a subject longer than the header holds");
    EXPECT_EQ(mail.year, 2026);
    EXPECT_EQ(mail.day, 1);
    EXPECT_EQ(mail.hour, 10);
    EXPECT_EQ(mail.zoneMinutes, -300);
    EXPECT_EQ(mail.messageId, "<a1@example.org>");
    EXPECT_THAT(mail.lines, ElementsAre("Sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F" "e,", "a long line that goes on and on.",
                                        "From here on, nothing was quoted."));

    const ConvertedMessage& news = p.messages[1];
    EXPECT_EQ(news.conference, 2);
    EXPECT_FALSE(news.isPrivate);
    EXPECT_EQ(news.to, "All");
    EXPECT_EQ(news.inReplyTo, "<a1@example.org>");  // the last of References
    EXPECT_EQ(news.year, 2026);
    EXPECT_EQ(news.zoneMinutes, 0);
    const ConvertedMessage& utf8 = p.messages[2];
    EXPECT_EQ(utf8.from, "C\xC3\xA9line <celine@example.fr>");
    EXPECT_EQ(utf8.subject, "\xC3\x87" "a va bien");  // no blank between two encoded words
    EXPECT_THAT(utf8.lines, ElementsAre("\xC3\x87" "a va bien."));
}

// The two mailbox kinds: a Unix mailbox (its "From " lines quoted in the
// bodies) and MMDF (runs of Ctrl-A between the messages).
TEST(SoupPacket, ReadsBothMailboxes) {
    test::TempDir dir;
    dir.Write("AREAS", "0000000\tEmail\tmn\nMMDF\tOld mail\tMn\n");
    dir.Write("0000000.MSG",
              "From POPmail Tue Dec  1 10:30:00 2026\nFrom: a@x\nSubject: one\n\n>From the start.\n"
              "From POPmail Tue Dec  1 10:31:00 2026\nFrom: b@x\nSubject: two\n\nSecond.\n");
    dir.Write("MMDF.MSG", "\x01\x01\x01\x01\nFrom: c@x\nSubject: three\n\nThird.\n\x01\x01\x01\x01\n"
                          "\x01\x01\x01\x01\nFrom: d@x\nSubject: four\n\nFourth.\n\x01\x01\x01\x01\n");
    const SoupReading reading = ReadSoupPacket(dir.path(), "mail", "");
    EXPECT_THAT(reading.problems, ::testing::IsEmpty());
    std::vector<std::string> seen;
    for (const ConvertedMessage& m : reading.packet.messages)
        seen.push_back(std::to_string(m.conference) + " " + m.subject + " " + (m.lines.empty() ? "" : m.lines[0]));
    EXPECT_THAT(seen, ElementsAre("1 one From the start.", "1 two Second.", "2 three Third.", "2 four Fourth."));
}

// What cannot be read is named, file and message, and the rest is read.
TEST(SoupPacket, NamesWhatItCannotReadAndReadsTheRest) {
    test::TempDir dir;
    dir.Write("AREAS",
              "0000001\tEmail\tbn\n"
              "../../etc\tEvil\tbn\n"
              "0000003\tGone\tun\n"
              "0000004\tSummaries\tic\n"
              "0000005\tStrange\tqn\n"
              "just two\n"
              "0000006\tnews.cut\tun\n");
    std::string cut = Binary({kMail, kMail});
    cut.resize(cut.size() - 40);  // the second message's length says more than is left
    dir.Write("0000001.MSG", cut);
    dir.Write("0000006.MSG", "#! rnews 9999\n" + kNews);
    const SoupReading reading = ReadSoupPacket(dir.path(), "soup", "");
    EXPECT_THAT(reading.problems,
                ElementsAre("0000001.MSG: message 2 says " + std::to_string(kMail.size()) + " bytes, but only " +
                                std::to_string(kMail.size() - 40) + " are left; it is read as far as it goes",
                            "AREAS line 2: \"../../etc\" names no file of the packet",
                            "AREAS line 3: the packet holds no 0000003.MSG",
                            "AREAS line 4: area Summaries holds summaries only, not read",
                            "AREAS line 5: area Strange is kept in a way this reader does not know",
                            "AREAS line 6: not a prefix, an area name and an encoding",
                            "0000006.MSG: message 1 says 9999 bytes, but only " + std::to_string(kNews.size()) +
                                " are left; it is read as far as it goes"));
    EXPECT_EQ(reading.packet.messages.size(), 3u);
}

// The inspector takes a zipped SOUP packet as the program does.
TEST(SoupPacket, TheInspectorReadsAZippedPacket) {
    test::TempDir dir;
    const std::string files = dir.MakeDir("files");
    WriteUqwkPacket(dir, "files/");
    const std::string command = "cd '" + files + "' && zip -q ../soup.zip AREAS 0000001.MSG 0000002.MSG";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ostringstream out, err;
    auto options = ParseInspectArguments({"--headers", "--threads", "--find", "fine", dir.File("soup.zip")}, err);
    ASSERT_TRUE(options);
    ASSERT_EQ(RunInspector(*options, out, err), 0) << err.str();
    const std::string report = out.str();
    for (const char* line : {"converted: SOUP\n", "bbsName: soup\n", "userName: John Smith\n",
                             "conference: 1 = Email - 1\n", "conference: 2 = comp.lang.c - 2\n", "totalCount: 3\n",
                             "personalCount: 1\n",
                             "header: 128 | Anne Author <anne@example.org> | John Smith <john@example.net> | "
                             "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln and a subject longer than the header holds | utf-8\n",
                            })
        EXPECT_THAT(report, HasSubstr(line)) << line;
    EXPECT_THAT(report, HasSubstr("found: "));
    EXPECT_THAT(report, HasSubstr(" | Pointers are fine.\n"));
    EXPECT_THAT(report, HasSubstr("thread: 384 | 128\n"));  // the news answers the mail by its id
}

}  // namespace
}  // namespace lp
