#pragma once
// Every text view of the program draws on a grid of 8 x 12 pixel cells, in
// the fixed-pitch font with the PC character set.

namespace lp {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 12;

}  // namespace lp
