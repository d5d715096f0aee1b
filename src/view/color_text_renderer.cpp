#include <string_view>

#include "formats/header_fields.h"
#include "view/renderers.h"

namespace lp {

namespace {

constexpr size_t kNone = std::string_view::npos;
// A tearline lower than this many lines from the end (the empty last line
// counted) is taken for a line of text that happens to begin with dashes.
constexpr int kTagBlockLines = 7;

// The recipient's initials as a reply to them would prefix its quotes: the
// first character and the one after the first blank. A one-word name keeps
// the blank that pads its field. Mail to ALL gets a pair no quote starts
// with, and a blank field none at all, so that indented text is not
// mistaken for a quote.
std::string InitialsOf(std::string_view to) {
    if (IsToAll(to)) return "0Z";
    if (to.find_first_not_of(' ') == kNone) return {};
    std::string initials(1, to[0]);
    const size_t blank = to.find(' ');
    if (blank != kNone && blank + 1 < to.size()) initials += to[blank + 1];
    return initials;
}

bool IsQuote(std::string_view line, std::string_view initials) {
    const size_t greater = line.find('>');
    const size_t less = line.find('<');
    if (greater != kNone && (less == kNone ? greater < 8 : greater < less)) return true;
    if (initials.empty()) return false;
    const size_t at = line.find(initials);
    return at == 0 || at == 1;
}

bool IsTearline(std::string_view line) {
    return line.starts_with("---") && line.find("----") == kNone;
}

// The first line of the tagline block, or the line count when there is none.
// The block is a property of the text, not of what is on screen, so lines
// under the tearline keep their colour when it scrolls out of view.
int TagBlockStart(const RenderLines& lines, std::string_view initials) {
    const int total = static_cast<int>(lines.size());
    for (int i = std::max(0, total - kTagBlockLines); i < total; ++i) {
        const std::string_view line = lines[static_cast<size_t>(i)];
        if (!IsQuote(line, initials) && IsTearline(line)) return i;
    }
    return total;
}

}  // namespace

std::vector<ColoredRun> RenderColorText(const RenderRequest& request) {
    const std::string initials = InitialsOf(request.toField);
    const int tagStart = TagBlockStart(request.lines, initials);
    const ViewColors& colors = request.colors;
    const auto [first, count] = render_detail::VisibleLinesOf(request);

    std::vector<ColoredRun> runs;
    for (int row = 0; row < count; ++row) {
        const int index = first + row;
        const std::string_view line = request.lines[static_cast<size_t>(index)];
        const uint8_t color = index >= tagStart           ? colors.tags
                              : IsQuote(line, initials) ? colors.quote
                                                        : colors.message;
        render_detail::AppendRun(runs, row, 0, line, request.columns, color, colors.background, {}, {}, request.utf8);
    }
    return runs;
}

}  // namespace lp
