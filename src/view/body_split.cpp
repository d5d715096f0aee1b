#include "view/body_split.h"

#include <algorithm>

#include "view/bbs_codes.h"

namespace lp {

namespace {

constexpr char kLineEnd = '\xE3';
constexpr char kFullBlock = '\xDB';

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
            end < body.size() && body[end] != '|' && body[end] != kLineEnd && (body[end] < '0' || body[end] > '9');
        if (text && (codes += chain) >= kCodesForAView) return true;
        at = end - 1;
    }
    return false;
}

SplitBodyResult SplitBody(std::string_view body) {
    SplitBodyResult result;

    std::string repaired;
    if (body.find('\0') != std::string_view::npos) {
        repaired.assign(body);
        std::replace(repaired.begin(), repaired.end(), '\0', kFullBlock);
        body = repaired;
        result.skipSoundOnce = true;
    }

    // Neither 0 nor 0xDB is part of a code, so the repair cannot change
    // what these find; the tail after the last line end counts too.
    result.hasAtXCodes = Contains(body, "@X");
    result.hasAnsiCodes = !result.hasAtXCodes && Contains(body, "\x1B[");
    // The newer dialects come after the two the view has always known, so a
    // body those chose is drawn as before.
    const bool known = result.hasAtXCodes || result.hasAnsiCodes;
    result.hasCtrlACodes = !known && HasCtrlACodes(body);
    result.hasPipeCodes = !known && !result.hasCtrlACodes && HasPipeCodes(body);

    result.text.reserve(body.size() + body.size() / 32 + 2);
    size_t start = 0;
    for (size_t end = body.find(kLineEnd); end != std::string_view::npos; end = body.find(kLineEnd, start)) {
        size_t length = end - start;
        if (length > static_cast<size_t>(kMaxBodyLine)) {
            length = kMaxBodyLine;
            result.skipSoundOnce = true;
        }
        result.text.append(body.substr(start, length));
        result.text.append("\r\n");
        start = end + 1;
    }
    return result;
}

std::vector<std::string> LinesOfText(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string_view::npos; end = text.find("\r\n", start)) {
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

}  // namespace lp
