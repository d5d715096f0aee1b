#include "platform/libarchive.h"

#include <dlfcn.h>


namespace lp::libarchive {

namespace {

// The library's name as its package installs it, major version included:
// another major version may have other signatures.
constexpr const char* kSoname = "libarchive.so.13";

struct Loaded {
    Functions functions;
    std::string error;
    bool ok = false;
};

Loaded LoadLibrary() {
    Loaded loaded;
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.error = std::string(kSoname) + " cannot be loaded: " + (why ? why : "unknown error");
        return loaded;
    }
#define LP_LIBARCHIVE_RESOLVE(name)                                                            \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));         \
    if (!loaded.functions.name) {                                                              \
        loaded.error = std::string(kSoname) + " has no function " #name;                       \
        return loaded;                                                                         \
    }
    LP_LIBARCHIVE_FUNCTIONS(LP_LIBARCHIVE_RESOLVE)
#undef LP_LIBARCHIVE_RESOLVE
    // Kept loaded for the rest of the run.
    loaded.ok = true;
    return loaded;
}

const Loaded& Once() {
    static const Loaded loaded = LoadLibrary();
    return loaded;
}

}  // namespace

const Functions* Load() { return Once().ok ? &Once().functions : nullptr; }

const std::string& LoadError() { return Once().error; }

}  // namespace lp::libarchive
