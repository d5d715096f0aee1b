#include "formats/long_fields.h"

#include "formats/cp437.h"
#include "formats/header_fields.h"
#include "formats/text.h"

namespace lp {

namespace {


bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Empty candidates are not carried.
ShownField Pick(std::string_view copy25, std::string_view headersDat, std::string_view kludge, Charset charset) {
    std::string_view copy = BlanksTrimmed(copy25);
    std::string_view text = charset == Charset::kUtf8 ? WithoutCutCharacter(TrailingBlanksTrimmed(copy25))
                                                      : TrailingBlanksTrimmed(copy25);
    for (std::string_view candidate : {headersDat, kludge}) {
        if (!candidate.empty() && AgreesWithCopy(candidate, copy)) {
            text = candidate;
            break;
        }
    }
    bool utf8 = charset == Charset::kUtf8 && IsValidUtf8(text);
    return {std::string(text), utf8};
}

}  // namespace

bool AgreesWithCopy(std::string_view longText, std::string_view copy) {
    copy = BlanksTrimmed(copy);
    for (size_t i = 0; i < copy.size(); ++i) {
        if (IsHigh(copy[i])) return true;
        if (i >= longText.size()) return false;
        if (IsHigh(longText[i])) return true;
        if (FoldCase(static_cast<unsigned char>(copy[i])) != FoldCase(static_cast<unsigned char>(longText[i])))
            return false;
    }
    return true;
}

bool FitsHeader(const LongFields& fields, const QwkHeader& header) {
    HeaderFields copies;
    QuickCopy(header, copies);
    return FitsHeader(fields, copies);
}

bool FitsHeader(const LongFields& fields, const HeaderFields& copies) { return FitsHeader(ViewOf(fields), copies); }

bool FitsHeader(const LongFieldsView& fields, const HeaderFields& copies) {
    auto fits = [](std::string_view text, std::string_view copy) { return text.empty() || AgreesWithCopy(text, copy); };
    return fits(fields.to, copies.to) && fits(fields.from, copies.from) && fits(fields.subject, copies.subj);
}

const char* CharsetName(Charset charset) { return charset == Charset::kUtf8 ? "utf-8" : "cp437"; }

bool IsUtf8Body(std::string_view body) {
    // LF line ends and no 0xE3 that ends a line: a UTF-8 body's lines,
    // whatever its bytes (one that is no character shows as U+FFFD). Read as
    // CP437 it would have no line at all.
    if (body.find('\n') != std::string_view::npos) {
        bool lineFeedsOnly = true;
        // A 0xE3 ends a line when the UTF-8 rule, looking from it, stops there.
        for (size_t at = body.find(kQwkLineEnd); at != std::string_view::npos && lineFeedsOnly;
             at = body.find(kQwkLineEnd, at + 1))
            lineFeedsOnly = QwkLineEndFrom(body, at, true) != at;
        if (lineFeedsOnly) return true;
    }
    bool high = false, anyLine = false;
    for (auto line = NextQwkLine(body, 0, true); line; line = NextQwkLine(body, line->next, true)) {
        std::string_view text = line->Text(body);
        if (!IsValidUtf8(text)) return false;
        for (char c : text) high = high || IsHigh(c);
        anyLine = true;
    }
    return anyLine && high;
}

Charset MessageCharset(const LongFields* headersDat, std::string_view body, bool packetAnnouncesUtf8) {
    if (headersDat && headersDat->utf8) return Charset::kUtf8;
    return packetAnnouncesUtf8 && IsUtf8Body(body) ? Charset::kUtf8 : Charset::kCp437;
}

ShownHeader ResolveHeader(const QwkHeader& header, const LongFields* headersDat, const LongFields* kludges,
                          Charset charset) {
    HeaderFields copies;
    QuickCopy(header, copies);
    return ResolveHeader(copies, headersDat, kludges, charset);
}

ShownHeader ResolveHeader(const HeaderFields& copies, const LongFields* headersDat, const LongFields* kludges,
                          Charset charset) {
    const LongFieldsView section = headersDat ? ViewOf(*headersDat) : LongFieldsView{};
    const LongFieldsView lines = kludges ? ViewOf(*kludges) : LongFieldsView{};
    return ResolveHeader(copies, &section, &lines, charset);
}

ShownHeader ResolveHeader(const HeaderFields& copies, const LongFieldsView* headersDat,
                          const LongFieldsView* kludges, Charset charset) {
    auto field = [](const LongFieldsView* fields, std::string_view LongFieldsView::*member) {
        return fields ? fields->*member : std::string_view{};
    };
    ShownHeader shown;
    shown.charset = charset;
    shown.to = Pick(copies.to, field(headersDat, &LongFieldsView::to), field(kludges, &LongFieldsView::to), charset);
    shown.from =
        Pick(copies.from, field(headersDat, &LongFieldsView::from), field(kludges, &LongFieldsView::from), charset);
    shown.subject = Pick(copies.subj, field(headersDat, &LongFieldsView::subject),
                         field(kludges, &LongFieldsView::subject), charset);
    return shown;
}

}  // namespace lp
