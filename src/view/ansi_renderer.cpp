#include <array>
#include <string_view>

#include "view/renderers.h"

namespace lp {

namespace {

constexpr char kEscape = '\x1B';
// ANSI numbers its colours black, red, green, yellow, blue, magenta, cyan,
// white; the palette follows the PC attribute order, which swaps red and blue.
constexpr std::array<uint8_t, 8> kAnsiToPalette = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kDefault = -1;

struct AnsiState {
    int foreground = kDefault;  // 0-7 as set by 30-37, 8-15 by 90-97
    int background = kDefault;  // 0-7
    bool bright = false;

    // Text with no colour set is white, as in the other views.
    uint8_t Foreground() const {
        if (foreground == kDefault) return 15;
        if (foreground >= 8) return kAnsiToPalette[foreground - 8] | 8;
        return kAnsiToPalette[foreground] | (bright ? 8 : 0);
    }
    uint8_t Background() const { return background == kDefault ? kCodedViewFill : kAnsiToPalette[background]; }
};

bool IsParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

std::vector<int> SgrParameters(std::string_view text) {
    std::vector<int> values(1, 0);
    for (char c : text) {
        if (c == ';') {
            values.push_back(0);
        } else {
            values.back() = std::min(values.back() * 10 + (c - '0'), 9999);
        }
    }
    return values;
}

// An empty parameter means 0, so ESC "[m" resets.
void ApplySgr(std::string_view parameters, AnsiState& state) {
    const std::vector<int> values = SgrParameters(parameters);
    for (size_t i = 0; i < values.size(); ++i) {
        const int v = values[i];
        if (v == 0) {
            state = AnsiState{};
        } else if (v == 1) {
            state.bright = true;
        } else if (v >= 30 && v <= 37) {
            state.foreground = v - 30;
        } else if (v >= 90 && v <= 97) {
            state.foreground = v - 90 + 8;
        } else if (v >= 40 && v <= 47) {
            state.background = v - 40;
        } else if (v == 39) {
            state.foreground = kDefault;
        } else if (v == 49) {
            state.background = kDefault;
        } else if (v == 38 || v == 48) {
            // 256-colour and true-colour forms: their numbers are not SGR
            // codes of their own and must not be read as such.
            if (i + 1 < values.size() && values[i + 1] == 5) i += 2;
            else if (i + 1 < values.size() && values[i + 1] == 2) i += 4;
        }
    }
}

// The sequence that begins with ESC "[" at pos; applies it when it sets
// colours and returns where the text goes on. A sequence broken by a byte
// that cannot stand in it ends before that byte, which is text again; one
// cut off by the end of the line takes the rest of the line.
size_t ControlSequence(std::string_view line, size_t pos, AnsiState& state) {
    size_t end = pos + 2;
    while (end < line.size() && IsParameterByte(line[end])) ++end;
    const std::string_view parameters = line.substr(pos + 2, end - pos - 2);
    const size_t intermediates = end;
    while (end < line.size() && IsIntermediateByte(line[end])) ++end;
    if (end == line.size() || !IsFinalByte(line[end])) return end;
    const bool plainParameters = parameters.find_first_not_of("0123456789;") == std::string_view::npos;
    if (line[end] == 'm' && end == intermediates && plainParameters) ApplySgr(parameters, state);
    return end + 1;
}

// Walks one line from the state in force at its start to the state at its
// end; draws its text when runs is given. An ESC that does not open a
// control sequence is drawn as its own character.
void WalkLine(std::string_view line, AnsiState& state, int row, int columns, std::vector<ColoredRun>* runs) {
    int column = 0;
    size_t pos = 0;
    while (pos < line.size()) {
        size_t escape = line.find(kEscape, pos);
        while (escape != std::string_view::npos && (escape + 1 >= line.size() || line[escape + 1] != '[')) {
            escape = line.find(kEscape, escape + 1);
        }
        const size_t textEnd = std::min(escape, line.size());
        const std::string_view text = line.substr(pos, textEnd - pos);
        if (runs) render_detail::AppendRun(*runs, row, column, text, columns, state.Foreground(), state.Background());
        column += static_cast<int>(text.size());
        if (textEnd == line.size()) break;
        pos = ControlSequence(line, escape, state);
    }
}

}  // namespace

std::vector<ColoredRun> RenderAnsi(const RenderRequest& request) {
    return render_detail::RenderCoded(request, AnsiState{}, WalkLine);
}

}  // namespace lp
