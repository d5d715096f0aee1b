#pragma once
// Where the Message List window stood when it was last closed, and whether
// it showed threads: lp.lst in the program directory, beside lp.cfg (whose
// fixed layout has no room for a second window). Two text lines:
//   100 80 640 400       the frame's left and top, the window's width and height
//   threads 1            1: the thread view, 0: flat
// A missing or damaged file gives nothing, and the window opens beside the
// main window.

#include <optional>
#include <string>

#include "platform/result.h"

namespace lp {

inline constexpr const char* kListPlaceFile = "lp.lst";

struct ListPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool threads = true;
    bool operator==(const ListPlace&) const = default;
};

// Nothing when the file is missing, or its first line is not four numbers
// with a width and height of at least 100 and at most 30,000.
std::optional<ListPlace> ReadListPlace(const std::string& programDirectory);
Result WriteListPlace(const std::string& programDirectory, const ListPlace& place);

}  // namespace lp
