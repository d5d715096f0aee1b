#include "platform/program_home.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/dos_pattern.h"
#include "platform/files.h"

namespace lp {

namespace {

constexpr const char* kHomeOption = "--home";

// path made absolute against the current directory, with "." and ".."
// steps, doubled slashes and a trailing slash taken out.
std::string Absolute(const std::string& path) {
    std::error_code failed;
    std::filesystem::path whole = std::filesystem::absolute(path, failed).lexically_normal();
    if (!whole.has_filename() && whole.has_parent_path() && whole != whole.root_path()) whole = whole.parent_path();
    return whole.string();
}

// Makes directory and each missing directory above it.
Result MakeDirectories(const std::string& directory) {
    if (DirectoryExists(directory)) return Result::Success();
    const size_t slash = directory.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        Result parent = MakeDirectories(directory.substr(0, slash));
        if (!parent.ok) return parent;
    }
    return MakeDirectory(directory);
}

constexpr const char* kOtherHome =
    "\r\n\r\nStart it with --home DIR, or set LARKPOST_HOME, to name another directory.";

Result Unusable(const std::string& directory, const std::string& why) {
    return Result::Failure("Larkpost cannot keep its files in " + directory + ": " + why + "." + kOtherHome);
}

}  // namespace

ProgramHome ChooseProgramHome(const std::vector<std::string>& arguments, const char* larkpostHome,
                              const char* userHome) {
    ProgramHome home;
    std::string given;
    bool named = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == kHomeOption) {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                home.usable = Result::Failure("--home needs the directory the program keeps its files in.");
                return home;
            }
            given = arguments[++i];
            named = true;
        } else if (argument.rfind(std::string(kHomeOption) + "=", 0) == 0) {
            given = argument.substr(std::strlen(kHomeOption) + 1);
            if (given.empty()) {
                home.usable = Result::Failure("--home needs the directory the program keeps its files in.");
                return home;
            }
            named = true;
        } else {
            home.rest.push_back(argument);
        }
    }
    if (!named && larkpostHome != nullptr && *larkpostHome != '\0') given = larkpostHome;
    if (given.empty()) {
        if (userHome == nullptr || *userHome == '\0') {
            home.usable = Result::Failure(std::string("Larkpost cannot find your home directory (HOME is not set).") +
                                          kOtherHome);
            return home;
        }
        given = JoinPath(userHome, "Larkpost");
    }
    const std::string directory = Absolute(given);
    if (!DirectoryExists(directory)) {
        if (access(directory.c_str(), F_OK) == 0) {
            home.usable = Unusable(directory, "something that is not a directory is in its place");
            return home;
        }
        Result made = MakeDirectories(directory);
        if (!made.ok) {
            home.usable = Result::Failure(made.error + kOtherHome);
            return home;
        }
    }
    if (access(directory.c_str(), W_OK | X_OK) != 0) {
        home.usable = Unusable(directory, std::string("it cannot be written (") + std::strerror(errno) + ")");
        return home;
    }
    home.directory = directory;
    home.usable = Result::Success();
    return home;
}

}  // namespace lp
