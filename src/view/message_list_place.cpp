#include "view/message_list_place.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "formats/text_lines.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"

namespace lp {

namespace {

constexpr int kSmallest = 100, kLargest = 30000;
constexpr int kFarthest = 100000;  // of a corner from the screen's origin

// The blank-separated whole numbers of text; nothing when any word is none.
std::optional<std::vector<int>> Numbers(std::string_view text) {
    std::vector<int> numbers;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ' || text[at] == '\t') {
            ++at;
            continue;
        }
        size_t end = text.find_first_of(" \t", at);
        if (end == std::string_view::npos) end = text.size();
        int value = 0;
        const auto [stop, error] = std::from_chars(text.data() + at, text.data() + end, value);
        if (error != std::errc() || stop != text.data() + end) return std::nullopt;
        numbers.push_back(value);
        at = end;
    }
    return numbers;
}

}  // namespace

std::optional<ListPlace> ReadListPlace(const std::string& programDirectory) {
    const std::optional<std::string> name = FindFileNoCase(programDirectory, kListPlaceFile);
    if (!name) return std::nullopt;
    const auto lines = ReadTextFile(JoinPath(programDirectory, *name), {.maxLine = 255, .maxFile = 4096});
    if (!lines || lines->empty()) return std::nullopt;
    const std::optional<std::vector<int>> numbers = Numbers((*lines)[0]);
    if (!numbers || numbers->size() != 4) return std::nullopt;
    ListPlace place{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
    auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    if (!within(place.width, kSmallest, kLargest) || !within(place.height, kSmallest, kLargest) ||
        !within(place.x, -kFarthest, kFarthest) || !within(place.y, -kFarthest, kFarthest))
        return std::nullopt;
    if (lines->size() > 1 && (*lines)[1].starts_with("threads ")) place.threads = (*lines)[1] != "threads 0";
    return place;
}

Result WriteListPlace(const std::string& programDirectory, const ListPlace& place) {
    const std::string name = FindFileNoCase(programDirectory, kListPlaceFile).value_or(kListPlaceFile);
    const std::string text = std::to_string(place.x) + " " + std::to_string(place.y) + " " +
                             std::to_string(place.width) + " " + std::to_string(place.height) + "\r\nthreads " +
                             (place.threads ? "1" : "0") + "\r\n";
    return ReplaceFileAtomically(JoinPath(programDirectory, name), text);
}

}  // namespace lp
