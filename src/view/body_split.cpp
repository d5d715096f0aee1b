#include "view/body_split.h"

#include <algorithm>

#include "formats/body_text.h"
#include "formats/cp437.h"
#include "formats/qwk_header.h"
#include "view/bbs_codes.h"

namespace lp {

namespace {

bool Contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

constexpr int kCodesForAView = 2;

}  // namespace

bool HasCtrlACodes(std::string_view body) {
    int codes = 0;
    for (size_t at = body.find(kCtrlA); at != std::string_view::npos && at + 1 < body.size();
         at = body.find(kCtrlA, at + 2)) {
        if (IsCtrlAColorOperand(body[at + 1]) && ++codes == kCodesForAView) return true;
    }
    return false;
}

bool HasPipeCodes(std::string_view body) {
    int codes = 0;
    for (size_t at = body.find('|'); at != std::string_view::npos; at = body.find('|', at + 1)) {
        int chain = 0;
        size_t end = at;
        while (PipeCodeAt(body, end) >= 0) {
            ++chain;
            end += kPipeCodeLength;
        }
        if (chain == 0) continue;
        const bool text =
            end < body.size() && body[end] != '|' && body[end] != kQwkLineEnd && (body[end] < '0' || body[end] > '9');
        if (text && (codes += chain) >= kCodesForAView) return true;
        at = end - 1;
    }
    return false;
}

SplitBodyResult SplitBody(std::string_view body) { return SplitBody(body, false); }

SplitBodyResult SplitBody(std::string_view body, bool utf8) {
    SplitBodyResult result;
    // Neither 0 nor 0xDB is part of a code, so the repair of zero bytes
    // cannot change what these find; the tail after the last line end
    // counts too.
    result.hasAtXCodes = Contains(body, "@X");
    result.hasAnsiCodes = !result.hasAtXCodes && Contains(body, "\x1B[");
    // The newer dialects come after the two the view has always known, so a
    // body those chose is drawn as before.
    const bool known = result.hasAtXCodes || result.hasAnsiCodes;
    result.hasCtrlACodes = !known && HasCtrlACodes(body);
    result.hasPipeCodes = !known && !result.hasCtrlACodes && HasPipeCodes(body);
    BodyText shown = ShownBodyText(body, utf8);
    result.text = std::move(shown.text);
    result.skipSoundOnce = shown.repaired;
    return result;
}

std::vector<std::string_view> LineViewsOfText(std::string_view text) {
    std::vector<std::string_view> lines;
    // Counted first: a long message's lines take no more room than they need.
    size_t breaks = 0;
    for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++breaks;
    lines.reserve(breaks + 1);
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string_view::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string> LinesOfText(std::string_view text) {
    const std::vector<std::string_view> views = LineViewsOfText(text);
    return std::vector<std::string>(views.begin(), views.end());
}

}  // namespace lp
