#include "platform/dos_pattern.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lp {

namespace fs = std::filesystem;

namespace {

// ASCII only: the packets' names are code page 437 bytes, and DOS folds
// nothing above 127 either.
unsigned char Fold(char c) {
    auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Fold(x) == Fold(y); });
}

bool OnlyWildcards(std::string_view pattern) {
    return pattern.find_first_not_of("*?") == std::string_view::npos;
}

// One part (name or extension). "?" takes one character; once the text is
// used up, a tail of "?" and "*" matches nothing, which is how DOS lets
// "re?" match "RE" (it pads the short name with blanks that "?" accepts).
// Backtracking only to the last "*" keeps this linear in practice.
bool MatchPart(std::string_view text, std::string_view pattern) {
    size_t t = 0, p = 0;
    size_t starPattern = std::string_view::npos, starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starText = t;
        } else if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(text[t]))) {
            ++p;
            ++t;
        } else if (starPattern != std::string_view::npos) {
            p = starPattern + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    return OnlyWildcards(pattern.substr(p));
}

struct Parts {
    std::string_view name, extension;
};

// DOS names have one extension; a Linux name with several dots is taken to
// have its extension after the last one, so "lark.tar.qwk" is a QWK file.
Parts SplitAtLastDot(std::string_view text) {
    size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) return {text, {}};
    return {text.substr(0, dot), text.substr(dot + 1)};
}

std::vector<std::string> RegularFileNames(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    return names;
}

// Case-blind first, so BLT-2.TXT follows blt-1.txt as a DOS user expects;
// the exact bytes break ties so the order never depends on the directory.
bool NameBefore(const std::string& a, const std::string& b) {
    auto folded = [](const std::string& s) {
        std::string f(s);
        for (char& c : f) c = static_cast<char>(Fold(c));
        return f;
    };
    std::string fa = folded(a), fb = folded(b);
    if (fa != fb) return fa < fb;
    return a < b;
}

}  // namespace

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
    // A pattern without a dot asks for a name without an extension, as in DOS;
    // "*.*" is then simply "*" on both parts and so takes every name.
    Parts p = SplitAtLastDot(pattern);
    Parts n = SplitAtLastDot(name);
    return MatchPart(n.name, p.name) && MatchPart(n.extension, p.extension);
}

std::vector<std::string> FindFiles(const std::string& directory, std::string_view pattern) {
    std::vector<std::string> names = RegularFileNames(directory);
    std::erase_if(names, [&](const std::string& name) { return !MatchesDosPattern(name, pattern); });
    std::sort(names.begin(), names.end(), NameBefore);
    return names;
}

std::optional<std::string> FindFileNoCase(const std::string& directory, std::string_view name) {
    std::error_code ec;
    if (fs::is_regular_file(fs::path(directory) / name, ec)) return std::string(name);
    std::vector<std::string> names = RegularFileNames(directory);
    std::erase_if(names, [&](const std::string& candidate) { return !SameNoCase(candidate, name); });
    if (names.empty()) return std::nullopt;
    // Several spellings besides the exact one: take the same one every time.
    return *std::min_element(names.begin(), names.end());
}

}  // namespace lp
