#pragma once
// What every fuzz target shares: the invariant check, a sandbox directory
// of its own, its starting corpus and the flag that writes it.
//
// Each target defines LLVMFuzzerTestOneInput, LLVMFuzzerInitialize (calling
// HandleMakeSeeds) and lp::fuzz::Seeds(). Built with libFuzzer it fuzzes;
// built with replay_main.cpp it replays its seeds and the files it is given,
// which is how ctest runs the regression inputs in every build.

#include <map>
#include <string>
#include <string_view>

namespace lp::fuzz {

// The target's name, as it prefixes every report; set by HandleMakeSeeds.
const char* TargetName();

[[noreturn]] void Violated(std::string_view what);
inline void Require(bool holds, std::string_view what) {
    if (!holds) Violated(what);
}

// The starting corpus of the target: name -> input bytes. Made in code, so
// no binary seed is kept in the repository.
std::map<std::string, std::string> Seeds();

// Sets the target's name; with --make-seeds=DIR among the arguments, writes
// Seeds() into DIR and exits.
void HandleMakeSeeds(const char* target, int argc, char** argv);

// Writes bytes to path, replacing it; a failure is a broken sandbox.
void WriteFile(const std::string& path, std::string_view bytes);

// A fresh directory for this process, removed at exit. On tmpfs when there
// is one: every run writes files.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& root() const { return root_; }
    std::string Path(std::string_view name) const { return root_ + "/" + std::string(name); }

private:
    std::string root_;
};

}  // namespace lp::fuzz
