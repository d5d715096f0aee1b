#include <string_view>

#include "view/bbs_codes.h"
#include "view/renderers.h"

namespace lp {

namespace {

constexpr int kBackgroundCodes = 16;
constexpr int kBlinkBackgroundCodes = 24;

// The codes count in the palette's own order, as the PC attributes do.
struct PipeState {
    uint8_t foreground = 7, background = 0;
};

void Apply(int code, PipeState& state) {
    if (code < kBackgroundCodes)
        state.foreground = static_cast<uint8_t>(code);
    else if (code < kBlinkBackgroundCodes)
        state.background = static_cast<uint8_t>(code - kBackgroundCodes);
    else
        state.background = static_cast<uint8_t>(code - kBlinkBackgroundCodes);
}

// Walks one line from the colours in force at its start to those at its
// end; draws its text when runs is given. Text runs up to the next "|" that
// opens a code; every other "|" is text.
void WalkLine(std::string_view line, PipeState& state, int row, int columns, std::vector<ColoredRun>* runs,
              bool utf8) {
    int column = 0;
    size_t pos = 0;
    while (pos < line.size()) {
        size_t code = line.find('|', pos);
        while (code != std::string_view::npos && PipeCodeAt(line, code) < 0) code = line.find('|', code + 1);
        code = std::min(code, line.size());
        const std::string_view text = line.substr(pos, code - pos);
        if (runs)
            render_detail::AppendRun(*runs, row, column, text, columns, state.foreground, state.background, {}, {},
                                     utf8);
        column += render_detail::Cells(text, utf8);
        if (code == line.size()) break;
        Apply(PipeCodeAt(line, code), state);
        pos = code + kPipeCodeLength;
    }
}

}  // namespace

std::vector<ColoredRun> RenderPipe(const RenderRequest& request) {
    return render_detail::RenderCoded(request, PipeState{}, WalkLine);
}

}  // namespace lp
