// Feeds arbitrary message bodies and view geometries to the body splitter and
// the renderers, and checks what the body view relies on: every run
// inside the view, in palette colours, the lines of the body as SplitBody
// promises them, the same runs twice from the same request, and every line
// drawn as it is drawn from the top of an unbounded view, cut at the right
// edge: however the view is scrolled or sized.
//
// Input layout. Bytes 0-1: topLine (16 bits, little-endian, signed). Byte 2:
// rows + 4; byte 3: columns + 4 (so both can be negative). Bytes 4-7: the
// background, message, quote and tag colour bytes of lp.cfg. Byte 8: bits
// 0-4 the length of the to field, whose bytes follow. The rest is the body.
//
// `fuzz_render --make-seeds=DIR` writes a starting corpus into DIR and exits.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/settings.h"
#include "fuzz_support.h"
#include "view/body_split.h"
#include "state/palette.h"
#include "view/renderers.h"

namespace lp::fuzz {
namespace {

using Runs = std::vector<ColoredRun>;

constexpr size_t kHeaderBytes = 9;
constexpr char kLineEnd = '\xE3';
// Wider than any line: the unbounded view every other one is a cut of.
constexpr int kUnbounded = 1 << 20;

struct Input {
    int topLine = 0, rows = 0, columns = 0;
    ViewColors colors;
    std::string toField;
    std::string_view body;
};

Input Split(const uint8_t* data, size_t size) {
    Input input;
    if (size < kHeaderBytes) {
        input.body = std::string_view(reinterpret_cast<const char*>(data), size);
        input.rows = 25;
        input.columns = 80;
        return input;
    }
    input.topLine = static_cast<int16_t>(data[0] | data[1] << 8);
    input.rows = data[2] - 4;
    input.columns = data[3] - 4;
    // The renderers get their colours as the body view does, through the
    // settings, which may hold any byte.
    Settings settings;
    settings.backgroundColor = data[4];
    settings.messageColor = data[5];
    settings.quoteColor = data[6];
    settings.tagColor = data[7];
    input.colors = ViewColorsOf(settings);
    const size_t toLength = std::min<size_t>(data[8] & 31, size - kHeaderBytes);
    input.toField.assign(reinterpret_cast<const char*>(data) + kHeaderBytes, toLength);
    input.body = std::string_view(reinterpret_cast<const char*>(data) + kHeaderBytes + toLength,
                                  size - kHeaderBytes - toLength);
    return input;
}

// The body lines as the header of SplitBody describes them: 0xE3 ends a
// line and a lone CR or LF is a character of it, the tail after the last
// 0xE3 is padding, a zero byte shows as 0xDB, a line keeps its first
// kMaxBodyLine bytes; then the empty last line. A CR LF pair inside a body
// line reaches the view's text as it is, where it cannot be told from the
// end of a line, so the line is two lines there.
std::vector<std::string> ExpectedLines(std::string_view body, bool& cut) {
    std::vector<std::string> lines;
    cut = false;
    size_t start = 0;
    for (size_t end = body.find(kLineEnd); end != std::string_view::npos; end = body.find(kLineEnd, start)) {
        std::string line(body.substr(start, end - start));
        if (line.size() > static_cast<size_t>(kMaxBodyLine)) {
            line.resize(kMaxBodyLine);
            cut = true;
        }
        std::replace(line.begin(), line.end(), '\0', '\xDB');
        size_t from = 0;
        for (size_t pair = line.find("\r\n"); pair != std::string::npos; pair = line.find("\r\n", from)) {
            lines.push_back(line.substr(from, pair - from));
            from = pair + 2;
        }
        lines.push_back(line.substr(from));
        start = end + 1;
    }
    lines.emplace_back();
    return lines;
}

void CheckSplit(std::string_view body, const SplitBodyResult& split, const std::vector<std::string>& lines) {
    bool cut = false;
    Require(lines == ExpectedLines(body, cut), "the view's lines are not the body's lines");
    const bool damaged = body.find('\0') != std::string_view::npos;
    Require(split.skipSoundOnce == (damaged || cut), "skipSoundOnce is not set exactly for a repaired or cut body");
    const bool atX = body.find("@X") != std::string_view::npos;
    Require(split.hasAtXCodes == atX, "hasAtXCodes does not say whether the body holds @X");
    Require(split.hasAnsiCodes == (!atX && body.find("\x1B[") != std::string_view::npos),
            "hasAnsiCodes does not say whether the body holds ESC [ and no @X");
    // One coded view at most, in their order, and only for a body with its codes.
    const bool before = split.hasAtXCodes || split.hasAnsiCodes;
    Require(!split.hasCtrlACodes || (!before && std::count(body.begin(), body.end(), '\x01') >= 2),
            "hasCtrlACodes without two Ctrl-A, or beside @X or ANSI");
    Require(!split.hasPipeCodes || (!before && !split.hasCtrlACodes && std::count(body.begin(), body.end(), '|') >= 2),
            "hasPipeCodes without two pipes, or beside another coded view");
}

// Rows in order, runs left to right without overlap, each inside the view.
void CheckGeometry(const Runs& runs, const RenderRequest& request, bool coded) {
    const ColoredRun* previous = nullptr;
    for (const ColoredRun& run : runs) {
        const int length = static_cast<int>(run.text.size());
        Require(!run.text.empty(), "a run without text");
        Require(run.row >= 0 && run.row < request.rows, "a run on a row outside the view");
        Require(run.column >= 0 && run.column + length <= request.columns, "a run reaches outside the view");
        Require(run.foreground < 16 && run.background < 16, "a colour outside the palette");
        // The coded views' backgrounds have no bright half.
        if (coded) Require(run.background < 8, "a coded view's background is bright");
        if (previous) {
            const bool after = run.row > previous->row ||
                               (run.row == previous->row &&
                                run.column >= previous->column + static_cast<int>(previous->text.size()));
            Require(after, "runs overlap or are out of order");
        }
        previous = &run;
    }
}

// The runs of rows [first, first + count) of full, moved to row 0 on and
// cut at columns: what a view of those rows and columns must show.
Runs Cut(const Runs& full, int first, int count, int columns) {
    Runs cut;
    for (ColoredRun run : full) {
        if (run.row < first || run.row >= first + count || run.column >= columns) continue;
        run.row -= first;
        run.text.resize(std::min(run.text.size(), static_cast<size_t>(columns - run.column)));
        cut.push_back(std::move(run));
    }
    return cut;
}

using Renderer = std::vector<ColoredRun> (*)(const RenderRequest&);

void CheckRenderer(Renderer render, const RenderRequest& request, bool coded, const char* name) {
    const Runs runs = render(request);
    CheckGeometry(runs, request, coded);
    Require(render(request) == runs, std::string(name) + ": the same request drawn twice differs");

    RenderRequest whole = request;
    whole.topLine = 0;
    whole.rows = static_cast<int>(request.lines.size());
    whole.columns = kUnbounded;
    const Runs full = render(whole);
    CheckGeometry(full, whole, coded);
    const auto [first, count] = render_detail::VisibleLinesOf(request);
    Require(runs == Cut(full, first, count, request.columns),
            std::string(name) + ": a line drawn differs from the same line in the view from the top");

    // A coded view draws at most the line's own bytes; the codes take none.
    std::vector<size_t> drawn(request.lines.size(), 0);
    for (const ColoredRun& run : full) drawn[static_cast<size_t>(run.row)] += run.text.size();
    for (size_t i = 0; i < drawn.size(); ++i)
        Require(drawn[i] <= request.lines[i].size(), std::string(name) + ": a line draws more cells than it has bytes");
}

// The colour-text view draws every line whole from column 0 in one colour
// of the user's, on the user's background.
void CheckColorText(const RenderRequest& request) {
    RenderRequest whole = request;
    whole.topLine = 0;
    whole.rows = static_cast<int>(request.lines.size());
    whole.columns = kUnbounded;
    const Runs full = RenderColorText(whole);
    const ViewColors& c = request.colors;
    size_t next = 0;
    for (size_t i = 0; i < request.lines.size(); ++i) {
        if (request.lines[i].empty()) continue;
        Require(next < full.size(), "colour text: a line with text draws nothing");
        const ColoredRun& run = full[next++];
        Require(run.row == static_cast<int>(i) && run.column == 0 && run.text == request.lines[i],
                "colour text: a line is not drawn whole from column 0");
        Require(run.background == c.background, "colour text: not on the user's background");
        Require(run.foreground == c.message || run.foreground == c.quote || run.foreground == c.tags,
                "colour text: a foreground that is not one of the user's");
    }
    Require(next == full.size(), "colour text: runs beyond the lines");
}

void RunOne(const Input& input) {
    const SplitBodyResult split = SplitBody(input.body);
    const std::vector<std::string> lines = LinesOfText(split.text);
    CheckSplit(input.body, split, lines);

    RenderRequest request;
    request.lines = lines;
    request.topLine = input.topLine;
    request.rows = input.rows;
    request.columns = input.columns;
    request.colors = input.colors;
    request.toField = input.toField;
    CheckRenderer(RenderColorText, request, false, "colour text");
    CheckRenderer(RenderAtX, request, true, "@X");
    CheckRenderer(RenderAnsi, request, true, "ANSI");
    CheckRenderer(RenderCtrlA, request, true, "Ctrl-A");
    CheckRenderer(RenderPipe, request, true, "pipe");
    CheckColorText(request);
}

// ---------------------------------------------------------------------------
// The starting corpus.

std::string Encode(int topLine, int rows, int columns, std::string_view to, std::string_view body,
                   std::string colors = std::string("\x01\x0E\x0B\x0C", 4)) {
    std::string out;
    out += static_cast<char>(topLine & 0xFF);
    out += static_cast<char>((topLine >> 8) & 0xFF);
    out += static_cast<char>(rows + 4);
    out += static_cast<char>(columns + 4);
    out += colors;
    out += static_cast<char>(to.size());
    out += to;
    return out + std::string(body);
}

// Lines joined by 0xE3, as a QWK body holds them, padded with blanks to the
// end of its last 128-byte block.
std::string Body(const std::vector<std::string>& lines) {
    std::string body;
    for (const std::string& line : lines) body += line + kLineEnd;
    body.resize((body.size() + 127) / 128 * 128, ' ');
    return body;
}

}  // namespace

std::map<std::string, std::string> Seeds() {
    const std::string js = "JOHN SMITH               ";
    const std::string all = "ALL                      ";
    std::map<std::string, std::string> seeds;
    const std::string reply = Body({"JS> Did the modem arrive?", " JS> It did.", "> older quote", "Thanks!", "",
                                    "--- Larkpost 1.15", " * Origin: LARK BBS (1:2/3)"});
    seeds["reply"] = Encode(0, 25, 80, js, reply);
    seeds["reply-scrolled"] = Encode(3, 2, 12, js, reply);
    seeds["reply-to-all"] = Encode(0, 25, 80, all, reply);
    seeds["reply-bright-colors"] = Encode(1, 40, 79, js, reply, "\xF1\x8E\x7B\xFC");
    seeds["atx"] = Encode(0, 25, 80, all,
                          Body({"@X1EYellow on blue@X07 plain", "carried on", "@X", "@XZZ bad digits", "cut @X4",
                                "@X0F" + std::string(100, '=') + "@X1C beyond the edge"}));
    seeds["atx-scrolled"] = Encode(4, 1, 20, all, Body({"@X1Ea", "b@X", "c@X2", "@X31d", "e", "@XF0f@X0Fg"}));
    seeds["ansi"] = Encode(0, 25, 80, all,
                           Body({"\x1B[1;31mbright red\x1B[0m plain", "\x1B[44mblue ground", "\x1B[38;5;200mx",
                                 "\x1B[38;2;1;2;3my\x1B[39;49m", "\x1B[2J\x1B[10;5Hcursor moves", "\x1B[12",
                                 "\x1B\x1B[m[", "\x1B[?25lhidden\x1B[3 q", "\x1B[93;104mbright"}));
    seeds["ansi-scrolled"] = Encode(2, 3, 5, all, Body({"\x1B[1ma", "\x1B[31mb", "c\x1B[44", "m\x1B[0;32;45md", "e\x1B[m"}));
    seeds["ansi-extended"] =
        Encode(0, 25, 80, all,
               Body({"\x1B[38;5;196;48;5;21mcube\x1B[38;5;244mgrey\x1B[48;5;9mbright", "\x1B[38;2;10;20;30mtrue",
                     "\x1B[38:2::255:128:0mcolon\x1B[48:5:17m", "\x1B[38;5m\x1B[38;2;1;2m\x1B[38;5;300;31mcut",
                     "\x1B[38;7;31mform\x1B[4:3;31m\x1B[48;2;999;0;0;44mbig"}));
    seeds["ctrl-a"] = Encode(0, 25, 80, all,
                             Body({"\x01h\x01rbright red\x01n plain", "\x01" "4\x01yon blue\x01_ \x01-x",
                                   "\x01iblink\x01l\x01<\x01>\x01[\x01]\x01Z\x01" "a lit", "end\x01",
                                   "\x01\x01r", "\x01w" + std::string(100, '=') + "\x01g beyond"}));
    seeds["ctrl-a-scrolled"] = Encode(2, 2, 6, all, Body({"\x01h\x01ya", "b", "c\x01" "1", "d\x01n", "e"}));
    seeds["pipe"] = Encode(0, 25, 80, all,
                           Body({"|14Hello, |15|17World|16!", "||15 a | b |x|", "|32|99|1|123", "|25blink|31",
                                 "|12" + std::string(100, '-') + "|10 beyond", "end|"}));
    seeds["pipe-scrolled"] = Encode(1, 2, 5, all, Body({"|14|17a", "b", "c|04", "d|16", "e"}));
    seeds["long-line"] = Encode(0, 5, 250, js, Body({std::string(400, 'L'), std::string(250, 'M'), "short"}));
    seeds["zero-bytes"] = Encode(0, 5, 80, js, Body({std::string("da\0ma\0ged", 9), "fine"}) + std::string(3, '\0'));
    seeds["cr-lf-inside-lines"] = Encode(0, 10, 80, js, Body({"one\rtwo", "three\nfour", "five\r\nsix", "\r", "\n"}));
    seeds["no-line-end"] = Encode(0, 25, 80, js, std::string(128, ' '));
    seeds["tearline-far-up"] =
        Encode(0, 25, 80, js, Body({"---", "a", "b", "c", "d", "e", "f", "g", "h", "--- tear", "tag", "----"}));
    seeds["negative-view"] = Encode(-5, -2, -3, js, reply);
    seeds["past-the-end"] = Encode(300, 25, 80, js, reply);
    return seeds;
}

}  // namespace lp::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lp::fuzz::HandleMakeSeeds("fuzz_render", *argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lp::fuzz::RunOne(lp::fuzz::Split(data, size));
    return 0;
}
