#include "view/body_split.h"

#include <algorithm>

#include "formats/cp437.h"
#include "formats/qwk_header.h"
#include "view/bbs_codes.h"

namespace lp {

namespace {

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
            end < body.size() && body[end] != '|' && body[end] != kQwkLineEnd && (body[end] < '0' || body[end] > '9');
        if (text && (codes += chain) >= kCodesForAView) return true;
        at = end - 1;
    }
    return false;
}

namespace {

// The bytes of a line's first kMaxBodyLine cells: bytes in CP437, whole
// characters in UTF-8.
size_t KeptLength(std::string_view line, bool utf8) {
    if (!utf8) return std::min(line.size(), static_cast<size_t>(kMaxBodyLine));
    int cells = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (IsUtf8Continuation(line[i])) continue;
        if (cells++ == kMaxBodyLine) return i;
    }
    return line.size();
}

}  // namespace

SplitBodyResult SplitBody(std::string_view body) { return SplitBody(body, false); }

SplitBodyResult SplitBody(std::string_view body, bool utf8) {
    SplitBodyResult result;

    std::string repaired;
    if (body.find('\0') != std::string_view::npos) {
        if (!utf8) {
            repaired.assign(body);
            std::replace(repaired.begin(), repaired.end(), '\0', kFullBlock);
        } else {
            // The same full block, as its character.
            for (char c : body) repaired += c == '\0' ? std::string_view("\xE2\x96\x88") : std::string_view(&c, 1);
        }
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
    for (size_t end = QwkLineEndFrom(body, 0, utf8); end != std::string_view::npos;
         end = QwkLineEndFrom(body, start, utf8)) {
        const std::string_view line = body.substr(start, end - start);
        const size_t length = KeptLength(line, utf8);
        if (length < line.size()) result.skipSoundOnce = true;
        result.text.append(line.substr(0, length));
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
