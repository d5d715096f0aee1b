// The conversions where CP437 and UTF-8 texts meet Qt: the readings of a
// UTF-8 text without the QString between give what the QString gives, and
// every text reads back by code point, surrogates and all.
#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <random>
#include <string>
#include <vector>

#include "formats/cp437.h"
#include "qt/qt_cp437.h"

namespace lp {
namespace {

// FromQString and QStringToUtf8Cells as the code points of text read.
std::string Cp437ByCodePoint(const QString& text) {
    std::string bytes;
    for (char32_t c : text.toUcs4()) {
        auto byte = UnicodeToCp437(c);
        bytes += byte ? static_cast<char>(*byte) : '?';
    }
    return bytes;
}

std::string CellsByCodePoint(const QString& text) {
    std::string bytes;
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

// Every byte, every pair of bytes, every lead of three with each pair of
// continuations, some of four, and random mixes of them.
std::vector<std::string> Utf8Samples() {
    std::vector<std::string> samples;
    for (int a = 0; a < 256; ++a) {
        samples.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) samples.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    for (int lead = 0xE0; lead <= 0xEF; ++lead)
        for (int b = 0x80; b < 0xC0; ++b)
            for (int c = 0x7F; c <= 0xC0; ++c)
                samples.push_back({static_cast<char>(lead), static_cast<char>(b), static_cast<char>(c)});
    for (int lead = 0xF0; lead <= 0xF5; ++lead)
        for (int b = 0x80; b < 0xC0; b += 7)
            samples.push_back({static_cast<char>(lead), static_cast<char>(b), '\x80', '\xBF'});
    const std::string pieces[] = {"a", "\r\n", "\x01", "\x7F", "\xC3\xA9", "\xE2\x98\xBA", "\xE2\x94\x80",
                                  "\xF0\x9F\x98\x80", "\xFF", "\x80", "\xC3", "\xED\xA0\x80", "\xEF\xBF\xBD", "\xEF\xBB\xBF"};
    std::mt19937 random(437);
    for (int i = 0; i < 5000; ++i) {
        std::string text;
        for (int n = static_cast<int>(random() % 12); n > 0; --n) text += pieces[random() % std::size(pieces)];
        samples.push_back(text);
    }
    return samples;
}

TEST(QtCp437, AUtf8TextReadsAsItsCharactersRead) {
    for (const std::string& utf8 : Utf8Samples()) {
        const QString characters = Utf8ToQString(utf8);
        ASSERT_EQ(Utf8AsCp437(utf8), FromQString(characters)) << testing::PrintToString(utf8);
        ASSERT_EQ(Utf8AsCells(utf8), QStringToUtf8Cells(characters)) << testing::PrintToString(utf8);
        ASSERT_EQ(FromQString(characters), Cp437ByCodePoint(characters)) << testing::PrintToString(utf8);
        ASSERT_EQ(QStringToUtf8Cells(characters), CellsByCodePoint(characters)) << testing::PrintToString(utf8);
    }
}

// A character beyond U+FFFF is one code point, whole or in two halves, and
// a half alone is one too.
TEST(QtCp437, SurrogatesReadByCodePoint) {
    const QString texts[] = {QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), QString(QChar(0xD83D)) + "x",
                             "x" + QString(QChar(0xDE00)), QString(QChar(0xDE00)) + QString(QChar(0xD83D))};
    for (const QString& text : texts) {
        EXPECT_EQ(FromQString(text), Cp437ByCodePoint(text));
        EXPECT_EQ(QStringToUtf8Cells(text), CellsByCodePoint(text));
    }
}

TEST(QtCp437, EveryByteIsItsGlyphAndComesBack) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    const QString glyphs = ToQString(bytes);
    ASSERT_EQ(glyphs.size(), 256);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(glyphs[b].unicode(), Cp437ToUnicode(static_cast<unsigned char>(b)));
    EXPECT_EQ(FromQString(glyphs), bytes);
}

}  // namespace
}  // namespace lp
