#pragma once
// Header fields longer than the 25 characters a QWK header holds. Today's
// systems carry them beside the header (HEADERS.DAT, formats/headers_dat.h)
// or as kludge lines at the top of the body (formats/top_lines.h); this
// is what both hand over, and the one rule that picks the text a message
// shows for each field.

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/header_fields.h"
#include "formats/qwk_header.h"

namespace lp {

// The most a long field keeps, in bytes; a longer text is cut there (at a
// whole character when it is UTF-8).
inline constexpr size_t kMaxLongField = 1024;

struct LongFields {
    std::string to, from, subject;  // empty: not carried
    bool utf8 = false;              // the system said the message's texts are UTF-8
    bool empty() const { return to.empty() && from.empty() && subject.empty() && !utf8; }
};

// The same texts where they are kept (a HEADERS.DAT index, LongFields):
// valid while those are.
struct LongFieldsView {
    std::string_view to, from, subject;
    bool utf8 = false;
};
inline LongFieldsView ViewOf(const LongFields& fields) {
    return {fields.to, fields.from, fields.subject, fields.utf8};
}

// Whether a long text may stand in for a header's 25-character copy: the
// two agree, ASCII letters without regard to case, on every byte up to the
// end of the copy or to the first byte >= 0x80 in either (a system may
// convert the rest for the header, UTF-8 to CP437). A blank copy agrees with
// any text. This keeps the text of a damaged HEADERS.DAT section, or a body
// line that merely starts with "From:", off a message it does not belong to.
bool AgreesWithCopy(std::string_view longText, std::string_view copy);

// Whether fields can be the message's with this header: each text they carry
// AgreesWithCopy of its field. A HEADERS.DAT section that does not fit is
// taken for another message's (a shifted offset) and left out whole, its
// Utf8 too.
bool FitsHeader(const LongFields& fields, const QwkHeader& header);
// The same with the header's copies at hand (QuickCopy).
bool FitsHeader(const LongFields& fields, const HeaderFields& copies);
bool FitsHeader(const LongFieldsView& fields, const HeaderFields& copies);

enum class Charset { kCp437, kUtf8 };
const char* CharsetName(Charset charset);  // "cp437", "utf-8"

// A body that reads as UTF-8: its lines end with LF and no 0xE3 in it
// ends one (each starts a character); or its lines, ended as a UTF-8 body's are (QwkLineEndFrom; what
// follows the last end is padding), are valid UTF-8 each, with at least one
// byte >= 0x80 among them.
bool IsUtf8Body(std::string_view body);

// A message is UTF-8 when its HEADERS.DAT section says so, or when the packet
// announces UTF-8 and IsUtf8Body(body); CP437 otherwise, as always.
Charset MessageCharset(const LongFields* headersDat, std::string_view body, bool packetAnnouncesUtf8);

struct ShownField {
    std::string text;
    bool utf8 = false;  // text is UTF-8 (valid); otherwise CP437 bytes
};

struct ShownHeader {
    ShownField to, from, subject;
    Charset charset = Charset::kCp437;
};

// Each field: the HEADERS.DAT text, else the kludge text, else the header's
// 25-character copy with its trailing blanks trimmed (in a UTF-8 message
// without the part of a character cut at byte 25); a long text only when
// AgreesWithCopy. A field is UTF-8 when the message is and its text is valid
// UTF-8. Either source may be null.
ShownHeader ResolveHeader(const QwkHeader& header, const LongFields* headersDat, const LongFields* kludges,
                          Charset charset);
// The same with the header's copies at hand (QuickCopy).
ShownHeader ResolveHeader(const HeaderFields& copies, const LongFields* headersDat, const LongFields* kludges,
                          Charset charset);
ShownHeader ResolveHeader(const HeaderFields& copies, const LongFieldsView* headersDat,
                          const LongFieldsView* kludges, Charset charset);

}  // namespace lp
