#include "fuzz_support.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace lp::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSandboxPrefix = "larkpost-fuzz-";

const char* targetName = "fuzz";

// A process that found something dies without running destructors, and crash
// minimising starts hundreds of those; their directories (named for their
// process) are cleared by whoever starts next.
void RemoveAbandonedSandboxes(const std::string& base) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, kSandboxPrefix.size(), kSandboxPrefix) != 0) continue;
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + kSandboxPrefix.size(), &end, 10);
        if (pid <= 0 || *end != '-') continue;
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove_all(entry.path(), ignored);
        }
    }
}

}  // namespace

const char* TargetName() { return targetName; }

void Violated(std::string_view what) {
    std::fprintf(stderr, "%s: invariant violated: %.*s\n", targetName, static_cast<int>(what.size()), what.data());
    std::abort();
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) Violated("cannot write " + path);
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !ok) Violated("cannot write " + path);
}

void HandleMakeSeeds(const char* target, int argc, char** argv) {
    targetName = target;
    constexpr std::string_view kFlag = "--make-seeds=";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.substr(0, kFlag.size()) != kFlag) continue;
        const std::string directory(arg.substr(kFlag.size()));
        std::error_code ec;
        fs::create_directories(directory, ec);
        int number = 0;
        for (const auto& [name, bytes] : Seeds()) {
            char prefix[32];
            std::snprintf(prefix, sizeof prefix, "seed-%02d-", ++number);
            WriteFile(directory + "/" + prefix + name, bytes);
        }
        std::printf("%s: wrote %d seeds into %s\n", target, number, directory.c_str());
        std::exit(0);
    }
}

Sandbox::Sandbox() {
    std::error_code ec;
    std::string base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                           ? std::string("/dev/shm")
                           : fs::temp_directory_path().string();
    RemoveAbandonedSandboxes(base);
    std::string pattern = base + "/" + std::string(kSandboxPrefix) + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(pattern.data())) Violated("cannot make the sandbox directory");
    root_ = pattern;
}

Sandbox::~Sandbox() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

}  // namespace lp::fuzz
