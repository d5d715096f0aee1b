#pragma once
// What the tests of the coded views share: a request over some lines, a run
// as a renderer draws it, a QWK body of lines, and a table row of one line
// and the runs it draws.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "view/renderers.h"

namespace lp::test {

using Lines = std::vector<std::string>;
using Runs = std::vector<ColoredRun>;

inline RenderRequest Request(const Lines& lines, int topLine = 0, int rows = 40, int columns = 80) {
    RenderRequest request;
    request.lines = lines;
    request.topLine = topLine;
    request.rows = rows;
    request.columns = columns;
    return request;
}

inline ColoredRun Drawn(int row, int column, std::string text, uint8_t fg, uint8_t bg,
                        std::optional<Rgb> fgRgb = {}, std::optional<Rgb> bgRgb = {}) {
    return {row, column, std::move(text), fg, bg, fgRgb, bgRgb};
}

// A QWK body of these lines, each ended by 0xE3, padded to its last block.
inline std::string QwkBody(const Lines& lines) {
    std::string body;
    for (const std::string& line : lines) body += line + '\xE3';
    body.resize((body.size() + 127) / 128 * 128, ' ');
    return body;
}

struct LineCase {
    const char* name;
    std::string line;
    Runs runs;
};

inline void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

}  // namespace lp::test
