#include "platform/archive_command.h"

#include <algorithm>
#include <optional>

#include "platform/archive.h"
#include "platform/command_line.h"
#include "platform/files.h"

namespace lp {

namespace {

bool SameWithoutCase(const std::string& a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        return upper(x) == upper(y);
    });
}

ProcessResult Finished(bool ok, std::string output) {
    ProcessResult result;
    result.started = true;
    result.exitCode = ok ? 0 : 1;
    result.output = std::move(output);
    return result;
}

// The options of the old DOS programs (-o overwrite, -d folders, -e order)
// mean nothing to the built-in ones: unpacking always overwrites and is
// always flat. Any other word would take the place of a path there, which
// the built-in ones cannot follow, so it is refused rather than dropped.
std::optional<std::string> UnknownWord(const std::vector<std::string>& words) {
    for (size_t i = 1; i < words.size(); ++i)
        if (words[i].empty() || words[i][0] != '-') return words[i];
    return std::nullopt;
}

std::vector<std::string> Resolved(const std::vector<std::string>& paths, const std::string& workingDirectory) {
    if (workingDirectory.empty()) return paths;
    std::vector<std::string> resolved;
    resolved.reserve(paths.size());
    for (const auto& path : paths) resolved.push_back(JoinPath(workingDirectory, path));
    return resolved;
}

ProcessResult BuiltIn(const std::vector<std::string>& words, bool unpack, const std::vector<std::string>& paths,
                      const std::string& workingDirectory, const UnpackProgress& progress, UnpackWatcher* watcher) {
    const std::string& program = words[0];
    if (auto word = UnknownWord(words))
        return Finished(false, program + ": \"" + *word + "\" is not an option; the built-in " +
                                   (unpack ? "unpacker" : "packer") + " takes only options beginning with '-'");
    std::vector<std::string> resolved = Resolved(paths, workingDirectory);
    if (unpack) {
        if (resolved.size() != 2) return Finished(false, program + ": needs the packet and the directory to unpack into");
        // As large a packet as the disk WORK is on takes.
        UnpackResult result = UnpackFlat(resolved[0], resolved[1], ArchiveLimits::ForDirectory(resolved[1]), progress, watcher);
        return Finished(result.ok, result.Report());
    }
    if (resolved.size() < 2) return Finished(false, program + ": needs the archive and the files to pack");
    Result result = PackZip(resolved[0], {resolved.begin() + 1, resolved.end()});
    return Finished(result.ok, result.error);
}

}  // namespace

bool IsBuiltInArchiver(const std::string& command) {
    std::vector<std::string> words = SplitCommandLine(command);
    return !words.empty() && (SameWithoutCase(words[0], "PKUNZIP") || SameWithoutCase(words[0], "PKZIP"));
}

ProcessResult RunArchiveCommand(const std::string& command, const std::vector<std::string>& paths,
                                Processes& processes, const std::string& workingDirectory,
                                const UnpackProgress& progress, UnpackWatcher* watcher) {
    std::vector<std::string> words = SplitCommandLine(command);
    if (words.empty()) {
        ProcessResult result;
        result.output = "No program is set for this command line.";
        return result;
    }
    // Only the bare names mean the built-in programs: a path such as
    // /usr/local/bin/pkunzip names a real program the user wants run.
    if (SameWithoutCase(words[0], "PKUNZIP")) return BuiltIn(words, true, paths, workingDirectory, progress, watcher);
    if (SameWithoutCase(words[0], "PKZIP")) return BuiltIn(words, false, paths, workingDirectory, {}, nullptr);
    return processes.Run(CommandArguments(command, paths), workingDirectory);
}

}  // namespace lp
