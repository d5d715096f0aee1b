#pragma once
// The packet inspector: runs the loader on a message file or an unpacked
// packet directory and prints what it found, one "name: value" per line, so
// that a packet that will not open can be looked at and scripts can read it.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "formats/settings.h"

namespace lp {

struct InspectOptions {
    std::string path;                     // a message file, or a directory with MESSAGES.DAT
    std::optional<MessageSource> source;  // default: by the file's name
    std::optional<std::string> userName;  // overrides control.dat's
    int lines = -1;                       // message lines to print; -1 all
    bool headers = false;                 // also the header lines, with the long fields
    bool bodies = false;                  // also every body line as the window shows it
    bool threads = false;                 // also each message's parent
    std::optional<std::string> find;      // also each message that holds this text (UTF-8)
    bool matchCase = false, wholeWords = false;  // how --find compares
};

// Parses the command line; on a mistake returns nothing and writes why to err.
std::optional<InspectOptions> ParseInspectArguments(const std::vector<std::string>& arguments,
                                                    std::ostream& err);

// Returns the exit status: 0 after a load, 2 when the input cannot be read.
int RunInspector(const InspectOptions& options, std::ostream& out, std::ostream& err);

}  // namespace lp
