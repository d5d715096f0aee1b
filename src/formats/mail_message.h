#pragma once
// An Internet message (RFC 822/1036 with MIME) as a reader shows it: its
// header fields unfolded, the texts of encoded words (RFC 2047) and of the
// body (quoted-printable, base64; the charsets of the Western world) as
// UTF-8, its date, and the ids that keep a thread.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lp {

struct MailMessage {
    // The fields in order, names as written, values unfolded (raw bytes).
    std::vector<std::pair<std::string, std::string>> fields;
    std::string_view body;  // into the text given
    // The first field of that name (any case); empty when there is none.
    std::string_view Field(std::string_view name) const;
};

// A leading mailbox envelope line ("From user date") is passed over; a text
// whose first line is no field is all body. A header is read up to its
// first empty line, at most kMaxMailHeader bytes of it.
inline constexpr size_t kMaxMailHeader = 64 * 1024;
MailMessage ParseMailMessage(std::string_view text);

// Bytes of a charset as UTF-8: UTF-8 and US-ASCII as they are (a byte that
// starts no character as U+FFFD), ISO-8859-1 and -15 and Windows-1252 by
// their tables; any other charset as UTF-8 when the bytes are, else as
// Windows-1252.
std::string CharsetToUtf8(std::string_view bytes, std::string_view charset);

// An unstructured field's value with its encoded words decoded, as UTF-8
// (a word of a charset CharsetToUtf8 does not know, or malformed, stays as
// written); control characters become blanks.
std::string DecodedFieldText(std::string_view value);

// The body as text: its transfer encoding undone and its charset (from the
// Content-Type field) made UTF-8.
std::string DecodedBody(const MailMessage& message);

struct MailDate {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::optional<int> zoneMinutes;
};
// "Tue, 1 Dec 2026 10:30:00 -0500" and its older forms (two-digit years,
// zone names); nothing when it holds no day, month and year.
std::optional<MailDate> ParseMailDate(std::string_view value);

// The message answered: the last id of References, else the first of
// In-Reply-To; empty for none.
std::string ParentId(const MailMessage& message);
// The first "<...>" of a value, empty for none.
std::string FirstMessageId(std::string_view value);

}  // namespace lp
