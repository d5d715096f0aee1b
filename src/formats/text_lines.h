#pragma once
// The one reader of the program's text files (control.dat, lp.dbn, lp.tag,
// and every list and text file to come). Files made on DOS, on Windows, on
// old Macs and on Linux all come in: CR LF, LF and CR each end a line. A
// break at the very end opens no further line, but an empty file is one
// empty line, as a text reader sees it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

struct TextFileRules {
    // A longer line keeps its first maxLine bytes; the rest is dropped.
    size_t maxLine = 255;
    // Bytes of the file that are read at most; a larger file is read in part.
    int64_t maxFile = int64_t{16} * 1024 * 1024;
    // A Ctrl-Z (0x1A) marks the end of the text, as DOS editors left it.
    bool endAtCtrlZ = false;
};

std::vector<std::string> TextLines(std::string_view bytes, const TextFileRules& rules = {});

// The lines of the file at path; nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextFile(const std::string& path, const TextFileRules& rules = {});

}  // namespace lp
