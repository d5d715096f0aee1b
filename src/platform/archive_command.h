#pragma once
// Runs the unarchiver or archiver command line of the paths setup. The
// texts PKUNZIP and PKZIP (any case, any options after them) name the
// built-in unpacker and packer; any other text starts that outside program.

#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/processes.h"

namespace lp {

// True when command names the built-in unpacker or packer.
bool IsBuiltInArchiver(const std::string& command);

// command: the user's text; paths: for unpacking the packet and the target
// directory, for packing the archive and then the files. The result's
// output holds what the program printed (for the built-in ones, their report).
// The built-in unpacker tells progress how far it has read, and watcher
// what it writes.
ProcessResult RunArchiveCommand(const std::string& command, const std::vector<std::string>& paths,
                                Processes& processes, const std::string& workingDirectory = {},
                                const UnpackProgress& progress = {}, UnpackWatcher* watcher = nullptr);

}  // namespace lp
