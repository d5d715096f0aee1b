#include "formats/message_extras.h"

#include "formats/header_fields.h"
#include "formats/text.h"
#include "formats/written_zone.h"

namespace lp {

MessageExtras ReadMessageExtras(const HeadersDat& headers, bool announcesUtf8, const QwkHeader& header,
                                int64_t headerOffset, std::string_view body) {
    MessageExtras m;
    // A section that does not fit the header is another message's (K50).
    std::optional<HeadersDat::SectionInfo> info = headers.empty() ? std::nullopt : headers.InfoAt(headerOffset);
    HeaderFields copies;
    QuickCopy(header, copies);
    if (info && info->extras.addsFields && !FitsHeader(info->fields, copies)) info.reset();
    if (info) {
        if (std::optional<HeaderSection> whole = headers.SectionAt(headerOffset)) m.headerKeys = std::move(whole->values);
    }
    const std::optional<HeadersDat::Extras> extras = info ? std::optional(info->extras) : std::nullopt;
    const LongFieldsView* fromFile = info && info->extras.addsFields ? &info->fields : nullptr;
    // A section says the charset; without one the body decides.
    m.charset = extras ? (extras->utf8 ? Charset::kUtf8 : Charset::kCp437) : MessageCharset(nullptr, body, announcesUtf8);
    m.top = ReadTopLines(body, header, m.charset);
    const LongFieldsView topFields = ViewOf(m.top.fields);
    m.shown = ResolveHeader(copies, fromFile, m.top.empty() ? nullptr : &topFields, m.charset);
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
