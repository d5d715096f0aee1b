#include "platform/qt/qt_cp437.h"

#include <QList>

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
