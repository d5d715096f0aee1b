#include "formats/bluewave_text.h"

#include <algorithm>

#include "formats/text.h"

namespace lp {

BwText SplitBwText(std::string_view text, bool keepSoftCr) {
    BwText split;
    split.markedStart = !text.empty() && text.front() == ' ';
    if (split.markedStart) text.remove_prefix(1);
    std::string line;
    auto end = [&] {
        if (!line.empty() && line.front() == '\x01')
            split.hidden.push_back(line.substr(1));
        else
            split.lines.push_back(line);
        line.clear();
    };
    for (char c : text) {
        if (c == '\r') {
            end();
        } else if (c == '\n' || (c == '\x8D' && !keepSoftCr)) {
            continue;
        } else {
            line += c == '\0' ? ' ' : c;
        }
    }
    if (!line.empty()) end();
    return split;
}

std::optional<std::string> HiddenValue(const std::vector<std::string>& hidden, std::string_view key) {
    for (const std::string& line : hidden) {
        if (line.size() <= key.size() || !StartsWithNoCase(line, key)) continue;
        const char after = line[key.size()];
        if (after != ':' && after != ' ') continue;
        return std::string(BlanksTrimmed(std::string_view(line).substr(key.size() + 1)));
    }
    return std::nullopt;
}

}  // namespace lp

namespace lp {

namespace {

int MonthNamed(std::string_view word) {
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    if (word.size() < 3) return 0;
    for (int i = 0; i < 12; ++i)
        if (StartsWithNoCase(word, kMonths[i])) return i + 1;
    return 0;
}

int FullYear(int year) { return year >= 100 ? year : year < 70 ? 2000 + year : 1900 + year; }

}  // namespace

std::optional<BwDate> ParseBwDate(std::string_view text) {
    std::vector<std::string_view> words;
    for (size_t at = 0; at < text.size();) {
        const size_t start = text.find_first_not_of(" \t-/,.", at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(text.find_first_of(" \t-/,.", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    BwDate date;
    std::vector<int> numbers;
    int month = 0;
    bool timeSeen = false;
    for (std::string_view word : words) {
        if (word.find(':') != std::string_view::npos) {
            int parts[3] = {0, 0, 0};
            size_t n = 0, at = 0;
            for (; n < 3 && at <= word.size(); ++n) {
                const size_t colon = std::min(word.find(':', at), word.size());
                const ParsedInt value = ParseInt(word.substr(at, colon - at));
                if (!value.ok() || value.value < 0) break;
                parts[n] = static_cast<int>(value.value);
                at = colon + 1;
            }
            if (n >= 2 && !timeSeen && parts[0] < 24 && parts[1] < 60 && parts[2] < 60) {
                date.hour = parts[0], date.minute = parts[1], date.second = parts[2];
                timeSeen = true;
            }
        } else if (const ParsedInt value = ParseInt(word); value.ok() && value.value >= 0 && word.size() <= 4) {
            numbers.push_back(static_cast<int>(value.value));
        } else if (int named = MonthNamed(word); named && !month) {
            month = named;
        }
    }
    if (month) {
        if (numbers.size() < 2) return std::nullopt;
        date.month = month, date.day = numbers[0], date.year = FullYear(numbers[1]);
    } else {
        if (numbers.size() < 3) return std::nullopt;
        if (numbers[0] > 31)
            date.year = FullYear(numbers[0]), date.month = numbers[1], date.day = numbers[2];
        else
            date.month = numbers[0], date.day = numbers[1], date.year = FullYear(numbers[2]);
    }
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) return std::nullopt;
    return date;
}

}  // namespace lp
