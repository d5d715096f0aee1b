#pragma once
// Packets as today's systems write them, for tests and the fuzzer: the long
// To, From and Subject texts in HEADERS.DAT (one section per message, named
// by its header's offset in hexadecimal) and as kludge lines at the top of
// the body, UTF-8 texts, DOOR.ID and TOREADER.EXT, and HEADERS.DAT damaged
// the ways real files are.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/qwk_writer.h"

namespace lp::test {

struct QwkeMessage {
    // The long texts; the header holds their first 25 bytes (cut at a whole
    // UTF-8 character when utf8).
    std::string to = "ALL", from = "SYSOP", subject = "TEST";
    std::vector<std::string> lines = {"Hello."};
    bool utf8 = false;         // "Utf8 = true" in its section
    bool inHeadersDat = true;  // it has a section
    bool kludges = false;      // the fields over 25 bytes also as kludge lines
    bool blankAfterKludges = true;
    uint16_t conference = 0;
    std::vector<std::pair<std::string, std::string>> moreKeys;  // e.g. Message-ID
};

// The header copy of a long text.
std::string HeaderCopy(const std::string& text, bool utf8);
// The message as MESSAGES.DAT holds it: header copies, kludge lines first.
TestMessage Written(const QwkeMessage& message);
// Where each message's header lies in MESSAGES.DAT.
std::vector<int64_t> HeaderOffsets(const std::vector<QwkeMessage>& messages);
// "[80]" for 128.
std::string SectionName(int64_t offset);

// HEADERS.DAT for the messages that have a section: Utf8 when set, To,
// Sender, Subject, then moreKeys.
std::string HeadersDatText(const std::vector<QwkeMessage>& messages, const std::string& lineEnd = "\r\n");

enum class HeadersDamage {
    kNotHex,          // every section name "[zz80]"
    kShiftedOffsets,  // every section names the next message's header
    kOffBlock,        // every offset 3 bytes past the header
    kCutShort,        // the file ends inside the second section
    kZeroBytes,       // a zero byte in every section line and every To line
    kNoEquals,        // "To All" instead of "To = All"
    kOddCase,         // "[8A]" upper-case hex, keys "TO", "sender", "SuBjEcT"
    kLfOnly,          // LF line ends, no blanks around "="
    kDuplicates,      // each section again behind the file, with other texts
};
std::string DamagedHeadersDat(const std::vector<QwkeMessage>& messages, HeadersDamage damage);

struct QwkePacket {
    TestControl control;
    std::vector<QwkeMessage> messages;
    // The HEADERS.DAT written; default HeadersDatText(messages); nothing
    // written when writeHeadersDat is false.
    std::optional<std::string> headersDat;
    bool writeHeadersDat = true;
    std::optional<std::string> doorId, toReader;
};

// Writes MESSAGES.DAT, control.dat and the others the packet has into directory.
void WriteQwkePacket(const std::string& directory, const QwkePacket& packet);

// Long names and subjects, UTF-8 subjects and bodies, kludges alone and with
// HEADERS.DAT, a plain message, DOOR.ID announcing UTF-8 and a TOREADER.EXT.
QwkePacket LongFieldsSample();

}  // namespace lp::test
