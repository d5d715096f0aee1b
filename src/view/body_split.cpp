#include "view/body_split.h"

#include <algorithm>

namespace lp {

namespace {

constexpr char kLineEnd = '\xE3';
constexpr char kFullBlock = '\xDB';

bool Contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

}  // namespace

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
