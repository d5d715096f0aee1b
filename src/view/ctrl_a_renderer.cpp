#include <array>
#include <string_view>

#include "view/bbs_codes.h"
#include "view/renderers.h"

namespace lp {

namespace {

// The codes name their colours black, red, green, yellow, blue, magenta,
// cyan, white, as ANSI does; the palette follows the PC attribute order.
constexpr std::array<uint8_t, 8> kCodeToPalette = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::string_view kColorLetters = "KRGYBMCW";
constexpr uint8_t kLightGrey = 7;

struct CtrlAState {
    uint8_t foreground = kLightGrey;  // palette 0-7
    uint8_t background = 0;           // palette 0-7
    bool high = false;
    // Kept only for what "-" and "_" do: the view does not blink.
    bool blink = false;

    uint8_t Foreground() const { return static_cast<uint8_t>(foreground | (high ? 8 : 0)); }
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void Apply(char operand, CtrlAState& state) {
    const char c = Upper(operand);
    if (const size_t color = kColorLetters.find(c); color != std::string_view::npos) {
        state.foreground = kCodeToPalette[color];
    } else if (c >= '0' && c <= '7') {
        state.background = kCodeToPalette[c - '0'];
    } else if (c == 'H') {
        state.high = true;
    } else if (c == 'I') {
        state.blink = true;
    } else if (c == 'N' || (c == '-' && (state.high || state.blink || state.background != 0)) ||
               (c == '_' && (state.blink || state.background != 0))) {
        state = CtrlAState{};
    }
    // Clear screen, the cursor codes and anything unknown change no colour.
}

// Walks one line from the colours in force at its start to those at its
// end; draws its text when runs is given. A Ctrl-A at the end of a line has
// no operand and draws nothing.
void WalkLine(std::string_view line, CtrlAState& state, int row, int columns, std::vector<ColoredRun>* runs,
              bool utf8) {
    int column = 0;
    size_t pos = 0;
    auto draw = [&](std::string_view text) {
        if (runs)
            render_detail::AppendRun(*runs, row, column, text, columns, state.Foreground(), state.background, {}, {},
                                     utf8);
        column += render_detail::Cells(text, utf8);
    };
    while (pos < line.size()) {
        const size_t code = std::min(line.find(kCtrlA, pos), line.size());
        draw(line.substr(pos, code - pos));
        if (code + 1 >= line.size()) break;
        const char operand = line[code + 1];
        if (Upper(operand) == 'A')
            draw(line.substr(code, 1));
        else
            Apply(operand, state);
        pos = code + 2;
    }
}

}  // namespace

std::vector<ColoredRun> RenderCtrlA(const RenderRequest& request) {
    return render_detail::RenderCoded(request, CtrlAState{}, WalkLine);
}

}  // namespace lp
