#include "qt/qt_cp437.h"

#include <QList>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "formats/cp437.h"

namespace lp {

QString ToQString(std::string_view cp437) {
    QString text(static_cast<qsizetype>(cp437.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : cp437) *out++ = QChar(Cp437ToUnicode(static_cast<unsigned char>(byte)));
    return text;
}

namespace {

// A text without surrogates is its code points one QChar each, and may be
// read so, without the list toUcs4 makes.
bool HasSurrogates(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
}

// The UTF-8 of a character of the BMP that is no surrogate.
void AppendUtf8Of(std::string& bytes, char16_t c) {
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A character as FromQString reads it when it stands alone.
char Cp437ByteOf(char16_t unit) {
    auto byte = UnicodeToCp437(unit);
    return byte ? static_cast<char>(*byte) : '?';
}

// A character as QStringToUtf8Cells gives it when it stands alone. Its
// UTF-8 comes by way of QString::fromUcs4, which takes a U+FEFF alone for a
// byte-order mark and gives nothing for it.
void AppendCellOf(std::string& bytes, char16_t unit) {
    if (auto byte = UnicodeToCp437(unit); byte && *byte < 0x80)
        bytes += static_cast<char>(*byte);
    else if (unit != 0xFEFF)
        AppendUtf8Of(bytes, unit);
}

}  // namespace

std::string FromQString(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    if (!HasSurrogates(text)) {
        for (QChar c : text) bytes += Cp437ByteOf(c.unicode());
        return bytes;
    }
    // By code point, so a character outside the BMP (a surrogate pair)
    // becomes one '?', not two.
    for (char32_t codePoint : text.toUcs4()) {
        auto byte = UnicodeToCp437(codePoint);
        bytes += byte ? static_cast<char>(*byte) : '?';
    }
    return bytes;
}

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The character of the well-formed sequence at utf8[at], and its length;
// length 0 when the bytes there are not one.
std::pair<char32_t, size_t> DecodeAt(std::string_view utf8, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[at + i]); };
    const unsigned char lead = byte(0);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > utf8.size()) return {0, 0};
    for (size_t i = 1; i < length; ++i)
        if (!IsContinuation(byte(i))) return {0, 0};
    if (!IsValidUtf8(utf8.substr(at, length))) return {0, 0};
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3F);
    return {c, length};
}

// Calls take(unit) for each QChar Utf8ToQString makes of utf8, in order.
template <class Take>
void ForEachUnit(std::string_view utf8, Take take) {
    for (size_t at = 0; at < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        auto [c, length] = byte < 0x80 ? std::pair<char32_t, size_t>{0, 0} : DecodeAt(utf8, at);
        if (length == 0) {
            take(Cp437ToUnicode(byte));
            ++at;
            continue;
        }
        take(c > 0xFFFF ? static_cast<char16_t>(QChar::ReplacementCharacter) : static_cast<char16_t>(c));
        at += length;
    }
}

}  // namespace

QString Utf8ToQString(std::string_view utf8) {
    // Never more characters than bytes.
    QString text(static_cast<qsizetype>(utf8.size()), Qt::Uninitialized);
    QChar* out = text.data();
    ForEachUnit(utf8, [&](char16_t unit) { *out++ = QChar(unit); });
    text.truncate(out - text.constData());
    return text;
}

std::string QStringToUtf8Cells(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    if (!HasSurrogates(text)) {
        for (QChar c : text) AppendCellOf(bytes, c.unicode());
        return bytes;
    }
    for (char32_t c : text.toUcs4()) {
        if (auto byte = UnicodeToCp437(c); byte && *byte < 0x80) {
            bytes += static_cast<char>(*byte);
        } else {
            char32_t one[] = {c};
            bytes += QString::fromUcs4(one, 1).toStdString();
        }
    }
    return bytes;
}

namespace {

// What each byte that comes in as its glyph (an ASCII byte, a byte that is
// no UTF-8) reads back as, one character alone: through the functions
// above, once.
struct GlyphReadings {
    std::array<char, 256> cp437{};
    std::array<std::string, 256> cells;
    // Every ASCII byte reads back as itself, both ways.
    bool asciiAsItself = true;

    GlyphReadings() {
        for (int b = 0; b < 256; ++b) {
            const char16_t glyph = Cp437ToUnicode(static_cast<unsigned char>(b));
            cp437[b] = Cp437ByteOf(glyph);
            AppendCellOf(cells[b], glyph);
            if (b < 0x80 && (cp437[b] != static_cast<char>(b) || cells[b] != std::string(1, static_cast<char>(b))))
                asciiAsItself = false;
        }
    }
};

const GlyphReadings& Readings() {
    static const GlyphReadings readings;
    return readings;
}

// The characters of Utf8ToQString(utf8) as read one by one (Utf8ToQString
// gives no surrogate: a character beyond U+FFFF comes as U+FFFD, the table
// holds none): a glyph's reading from readings, a character's from read;
// runs of ASCII bytes whole when each reads as itself.
template <class Glyph, class Char>
std::string ReadUtf8(std::string_view utf8, Glyph glyph, Char read) {
    const GlyphReadings& readings = Readings();
    std::string bytes;
    bytes.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte < 0x80 && readings.asciiAsItself) {
            size_t end = at + 1;
            while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
            bytes.append(utf8, at, end - at);
            at = end;
            continue;
        }
        auto [c, length] = byte < 0x80 ? std::pair<char32_t, size_t>{0, 0} : DecodeAt(utf8, at);
        if (length == 0) {
            glyph(bytes, byte);
            ++at;
            continue;
        }
        read(bytes, c > 0xFFFF ? static_cast<char16_t>(QChar::ReplacementCharacter) : static_cast<char16_t>(c));
        at += length;
    }
    return bytes;
}

}  // namespace

std::string Utf8AsCp437(std::string_view utf8) {
    return ReadUtf8(
        utf8, [](std::string& bytes, unsigned char b) { bytes += Readings().cp437[b]; },
        [](std::string& bytes, char16_t unit) { bytes += Cp437ByteOf(unit); });
}

std::string Utf8AsCells(std::string_view utf8) {
    return ReadUtf8(
        utf8, [](std::string& bytes, unsigned char b) { bytes += Readings().cells[b]; },
        [](std::string& bytes, char16_t unit) { AppendCellOf(bytes, unit); });
}

QString DisplayText(std::string_view cp437) {
    QString text;
    text.reserve(static_cast<qsizetype>(cp437.size()));
    for (size_t i = 0; i < cp437.size(); ++i) {
        char byte = cp437[i];
        if (byte == '\r') {
            if (i + 1 < cp437.size() && cp437[i + 1] == '\n') ++i;
            text += QChar('\n');
        } else if (byte == '\n') {
            text += QChar('\n');
        } else {
            text += QChar(Cp437ToUnicode(static_cast<unsigned char>(byte)));
        }
    }
    return text;
}

QString SystemText(std::string_view utf8) {
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace lp
