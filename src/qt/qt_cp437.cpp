#include "qt/qt_cp437.h"

#include <QList>

#include <utility>

#include "formats/cp437.h"

namespace lp {

QString ToQString(std::string_view cp437) {
    QString text;
    text.reserve(static_cast<qsizetype>(cp437.size()));
    for (char byte : cp437) text += QChar(Cp437ToUnicode(static_cast<unsigned char>(byte)));
    return text;
}

std::string FromQString(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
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

}  // namespace

QString Utf8ToQString(std::string_view utf8) {
    QString text;
    text.reserve(static_cast<qsizetype>(utf8.size()));
    for (size_t at = 0; at < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        auto [c, length] = byte < 0x80 ? std::pair<char32_t, size_t>{0, 0} : DecodeAt(utf8, at);
        if (length == 0) {
            text += QChar(Cp437ToUnicode(byte));
            ++at;
            continue;
        }
        text += c > 0xFFFF ? QChar(QChar::ReplacementCharacter) : QChar(static_cast<char16_t>(c));
        at += length;
    }
    return text;
}

std::string QStringToUtf8Cells(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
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
