#pragma once
// File names the way the packets' home system sees them: without regard to
// case, and matched by DOS patterns ("*" any run, "?" any one character or
// none at the end of the name or the extension, "*.*" every name).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// Names (not paths) of the regular files in directory that match pattern,
// sorted by name; empty when the directory cannot be read.
std::vector<std::string> FindFiles(const std::string& directory, std::string_view pattern);

// The name under which a file called name (any case) exists in directory.
// An exact match wins over other spellings.
std::optional<std::string> FindFileNoCase(const std::string& directory, std::string_view name);

}  // namespace lp
