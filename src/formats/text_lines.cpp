#include "formats/text_lines.h"

#include <algorithm>

#include "platform/files.h"

namespace lp {

std::vector<std::string> TextLines(std::string_view bytes, const TextFileRules& rules) {
    if (rules.endAtCtrlZ) bytes = bytes.substr(0, bytes.find('\x1A'));
    std::vector<std::string> lines;
    size_t pos = 0;
    do {
        size_t end = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
        lines.emplace_back(bytes.substr(pos, std::min(end - pos, rules.maxLine)));
        pos = end;
        if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    } while (pos < bytes.size());
    return lines;
}

std::optional<std::vector<std::string>> ReadTextFile(const std::string& path, const TextFileRules& rules) {
    std::optional<std::string> bytes = ReadWholeFile(path, rules.maxFile);
    if (!bytes) return std::nullopt;
    return TextLines(*bytes, rules);
}

}  // namespace lp
