#pragma once
// Where CP437 text meets Qt: every widget that draws or edits program text
// converts here, through the one table of formats/cp437.h.

#include <QString>

#include <string>
#include <string_view>

namespace lp {

// Each byte as its PC glyph, control bytes included (CR shows as a note).
QString ToQString(std::string_view cp437);
// Characters the table does not hold become '?'.
std::string FromQString(const QString& text);
// A message text of a system that writes UTF-8, one QChar a cell: ASCII
// bytes as ToQString gives them (control bytes as their PC glyphs), each
// well-formed character as itself (beyond U+FFFF as U+FFFD, so no character
// takes two positions), any byte that is not well-formed UTF-8 as its CP437
// glyph.
QString Utf8ToQString(std::string_view utf8);
// Back: a character with a CP437 byte below 0x80 as that byte (so the
// glyphs of control bytes give the codes the coded views read), any other
// as its UTF-8.
std::string QStringToUtf8Cells(const QString& text);
// How a box that holds the characters of a UTF-8 text reads them out:
// FromQString(Utf8ToQString(utf8)) and QStringToUtf8Cells(Utf8ToQString(utf8)),
// without the QString between.
std::string Utf8AsCp437(std::string_view utf8);
std::string Utf8AsCells(std::string_view utf8);
// For labels and message boxes: CR LF, a lone CR and a lone LF are line
// breaks; every other byte is its glyph.
QString DisplayText(std::string_view cp437);
// The program's own texts, which may hold file paths, operating-system
// errors and what outside programs printed: UTF-8, the way Linux names
// files (a byte that is not UTF-8 shows as the replacement character). CR
// LF, a lone CR and a lone LF are line breaks.
QString SystemText(std::string_view utf8);

}  // namespace lp
