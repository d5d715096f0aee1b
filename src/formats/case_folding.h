#pragma once
// Letters that differ only in case, for a search that ignores case: a code
// point folds to the one Unicode's simple case folding gives it (A and a
// to a, Σ and σ to σ, the Kelvin sign to k), and a CP437 byte to the byte
// of its folded character where CP437 has that character (É to é, Σ to σ;
// Γ stays Γ, as CP437 has no γ).

#include <array>
#include <vector>

namespace lp {

char32_t FoldedCodePoint(char32_t codePoint);
const std::array<unsigned char, 256>& Cp437FoldTable();
// Every code point that folds to folded (folded among them).
std::vector<char32_t> CodePointsFoldedTo(char32_t folded);

}  // namespace lp
