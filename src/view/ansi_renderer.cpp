#include <array>
#include <optional>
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
    // A colour beyond the sixteen; while set it is what is drawn.
    std::optional<Rgb> foregroundRgb, backgroundRgb;

    // Text with no colour set is white, as in the other views.
    uint8_t Foreground() const {
        if (foregroundRgb) return NearestPaletteColor(*foregroundRgb);
        if (foreground == kDefault) return 15;
        if (foreground >= 8) return kAnsiToPalette[foreground - 8] | 8;
        return kAnsiToPalette[foreground] | (bright ? 8 : 0);
    }
    uint8_t Background() const {
        if (backgroundRgb) return NearestPaletteColor(*backgroundRgb, 8);
        return background == kDefault ? kCodedViewFill : kAnsiToPalette[background];
    }
    void SetForeground(int value) {
        foreground = value;
        foregroundRgb.reset();
    }
    void SetBackground(int value) {
        background = value;
        backgroundRgb.reset();
    }
};

bool IsParameterByte(char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediateByte(char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

// The parameters between ";", each with the sub-parameters a ":" joins to it
// (38:5:n), so a colour written either way reads the same.
using Parameter = std::vector<int>;

std::vector<Parameter> SgrParameters(std::string_view text) {
    std::vector<Parameter> values(1, Parameter(1, 0));
    for (char c : text) {
        if (c == ';') {
            values.emplace_back(1, 0);
        } else if (c == ':') {
            values.back().push_back(0);
        } else {
            int& v = values.back().back();
            v = std::min(v * 10 + (c - '0'), 9999);
        }
    }
    return values;
}

// The xterm 256 colours: 0-15 the sixteen, 16-231 a 6x6x6 cube, 232-255 a
// ramp of greys.
Rgb Xterm256(int n) {
    if (n >= 232) {
        const auto grey = static_cast<uint8_t>(8 + 10 * (n - 232));
        return {grey, grey, grey};
    }
    const int cube = n - 16;
    auto level = [](int v) { return static_cast<uint8_t>(v == 0 ? 0 : 55 + 40 * v); };
    return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

bool IsByte(int v) { return v >= 0 && v <= 255; }

// A colour of the 256 (n) or of any (r, g, b) for the foreground or the
// background. The first sixteen are the palette's, as 30-37, 90-97 and 40-47
// give them; a bright background has no code of its own, so its colour is
// given as it is.
void SetIndexed(int n, bool foreground, AnsiState& state) {
    if (n < 16 && foreground) return state.SetForeground(n);
    if (n < 8) return state.SetBackground(n);
    const Rgb rgb = n < 16 ? kPalette[kAnsiToPalette[n - 8] | 8] : Xterm256(n);
    (foreground ? state.foregroundRgb : state.backgroundRgb) = rgb;
}

void SetDirect(int r, int g, int b, bool foreground, AnsiState& state) {
    (foreground ? state.foregroundRgb : state.backgroundRgb) =
        Rgb{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// 38 or 48 and what follows it: "5;n" or "2;r;g;b". Their numbers are not
// codes of their own; a form cut short or with a number beyond 255 sets no
// colour but still takes its places, so the codes after it keep their
// meaning. An unknown form has an unknown length: the rest of the sequence
// is dropped. Returns the index of the last parameter taken.
size_t ExtendedColor(const std::vector<Parameter>& values, size_t i, AnsiState& state) {
    const bool foreground = values[i][0] == 38;
    const Parameter& own = values[i];
    if (own.size() > 1) {
        // 38:5:n, 38:2:r:g:b, or 38:2:space:r:g:b with a colour space first.
        if (own[1] == 5 && own.size() == 3 && IsByte(own[2])) SetIndexed(own[2], foreground, state);
        if (own[1] == 2 && (own.size() == 5 || own.size() == 6)) {
            const size_t r = own.size() - 3;
            if (IsByte(own[r]) && IsByte(own[r + 1]) && IsByte(own[r + 2]))
                SetDirect(own[r], own[r + 1], own[r + 2], foreground, state);
        }
        return i;
    }
    auto at = [&](size_t k) { return k < values.size() && values[k].size() == 1 ? values[k][0] : -1; };
    const int form = at(i + 1);
    if (form == 5) {
        if (IsByte(at(i + 2))) SetIndexed(at(i + 2), foreground, state);
        return i + 2;
    }
    if (form == 2) {
        if (IsByte(at(i + 2)) && IsByte(at(i + 3)) && IsByte(at(i + 4)))
            SetDirect(at(i + 2), at(i + 3), at(i + 4), foreground, state);
        return i + 4;
    }
    return values.size();
}

// An empty parameter means 0, so ESC "[m" resets. A parameter with
// sub-parameters other than a colour is not understood and is passed over.
void ApplySgr(std::string_view parameters, AnsiState& state) {
    const std::vector<Parameter> values = SgrParameters(parameters);
    for (size_t i = 0; i < values.size(); ++i) {
        const int v = values[i][0];
        if (v == 38 || v == 48) {
            i = ExtendedColor(values, i, state);
        } else if (values[i].size() > 1) {
            continue;
        } else if (v == 0) {
            state = AnsiState{};
        } else if (v == 1) {
            state.bright = true;
        } else if (v >= 30 && v <= 37) {
            state.SetForeground(v - 30);
        } else if (v >= 90 && v <= 97) {
            state.SetForeground(v - 90 + 8);
        } else if (v >= 40 && v <= 47) {
            state.SetBackground(v - 40);
        } else if (v == 39) {
            state.SetForeground(kDefault);
        } else if (v == 49) {
            state.SetBackground(kDefault);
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
    const bool plainParameters = parameters.find_first_not_of("0123456789;:") == std::string_view::npos;
    if (line[end] == 'm' && end == intermediates && plainParameters) ApplySgr(parameters, state);
    return end + 1;
}

// Walks one line from the state in force at its start to the state at its
// end; draws its text when runs is given. An ESC that does not open a
// control sequence is drawn as its own character.
void WalkLine(std::string_view line, AnsiState& state, int row, int columns, std::vector<ColoredRun>* runs,
              bool utf8) {
    int column = 0;
    size_t pos = 0;
    while (pos < line.size()) {
        size_t escape = line.find(kEscape, pos);
        while (escape != std::string_view::npos && (escape + 1 >= line.size() || line[escape + 1] != '[')) {
            escape = line.find(kEscape, escape + 1);
        }
        const size_t textEnd = std::min(escape, line.size());
        const std::string_view text = line.substr(pos, textEnd - pos);
        if (runs) {
            render_detail::AppendRun(*runs, row, column, text, columns, state.Foreground(), state.Background(),
                                     state.foregroundRgb, state.backgroundRgb, utf8);
        }
        column += render_detail::Cells(text, utf8);
        if (textEnd == line.size()) break;
        pos = ControlSequence(line, escape, state);
    }
}

}  // namespace

std::vector<ColoredRun> RenderAnsi(const RenderRequest& request) {
    return render_detail::RenderCoded(request, AnsiState{}, WalkLine);
}

}  // namespace lp
