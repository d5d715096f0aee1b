#include "formats/message_extras.h"

#include "formats/text.h"
#include "formats/written_zone.h"

namespace lp {

MessageExtras ReadMessageExtras(const HeadersDat& headers, bool announcesUtf8, const QwkHeader& header,
                                int64_t headerOffset, std::string_view body) {
    MessageExtras m;
    std::optional<LongFields> section;
    std::optional<HeadersDat::Extras> extras;
    if (!headers.empty()) {
        section = headers.LongFieldsAt(headerOffset);
        const bool fits = !section || FitsHeader(*section, header);
        if (!fits) section.reset();
        if (fits) extras = headers.ExtrasAt(headerOffset);
        if (extras) {
            if (std::optional<HeaderSection> whole = headers.SectionAt(headerOffset)) m.headerKeys = std::move(whole->values);
        }
    }
    const LongFields* fromFile = section ? &*section : nullptr;
    // A section says the charset; without one the body decides.
    m.charset = extras ? (extras->utf8 ? Charset::kUtf8 : Charset::kCp437) : MessageCharset(nullptr, body, announcesUtf8);
    m.top = ReadTopLines(body, header, m.charset);
    m.shown = ResolveHeader(header, fromFile, m.top.empty() ? nullptr : &m.top.fields, m.charset);
    for (const auto& [key, value] : m.headerKeys) {
        if (m.messageId.empty() && EqualsNoCase(key, "Message-ID")) m.messageId = IdOf(value);
        if (m.inReplyTo.empty() && EqualsNoCase(key, "In-Reply-To")) m.inReplyTo = IdOf(value);
    }
    if (m.messageId.empty()) m.messageId = IdOf(m.top.msgId);
    if (m.inReplyTo.empty()) m.inReplyTo = IdOf(m.top.replyId);
    if (extras) m.zoneMinutes = extras->zoneMinutes;
    if (!m.zoneMinutes && !m.top.zone.empty()) m.zoneMinutes = ZoneOfCode(m.top.zone);
    return m;
}

}  // namespace lp
