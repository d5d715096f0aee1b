#include <string_view>

#include "view/renderers.h"

namespace lp {

namespace {

constexpr std::string_view kCode = "@X";
constexpr size_t kCodeLength = 4;  // "@X", background, foreground

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct AtXColors {
    uint8_t foreground = 15, background = 0;
};

// PCBoard's cell backgrounds have no bright half: 8 to F give 0 to 7 again.
void ApplyCode(std::string_view code, AtXColors& colors) {
    const int back = code.size() > 2 ? HexDigit(code[2]) : -1;
    const int fore = code.size() > 3 ? HexDigit(code[3]) : -1;
    colors.background = static_cast<uint8_t>(back < 0 ? 0 : back % 8);
    colors.foreground = static_cast<uint8_t>(fore < 0 ? 15 : fore);
}

// Walks one line from the colours in force at its start to those at its
// end; draws its text when runs is given. A code cut short by the end of the
// line still counts, with its missing digits taken as no digit.
void WalkLine(std::string_view line, AtXColors& colors, int row, int columns, std::vector<ColoredRun>* runs,
              bool utf8) {
    int column = 0;
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t code = std::min(line.find(kCode, pos), line.size());
        const std::string_view text = line.substr(pos, code - pos);
        if (runs)
            render_detail::AppendRun(*runs, row, column, text, columns, colors.foreground, colors.background, {}, {},
                                     utf8);
        column += render_detail::Cells(text, utf8);
        if (code == line.size()) break;
        ApplyCode(line.substr(code, kCodeLength), colors);
        pos = code + kCodeLength;
    }
}

}  // namespace

std::vector<ColoredRun> RenderAtX(const RenderRequest& request) {
    return render_detail::RenderCoded(request, AtXColors{}, WalkLine);
}

}  // namespace lp
