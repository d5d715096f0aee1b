// The main of a fuzz target built without libFuzzer: runs the target's seeds,
// then every file under each path it is given (a file or a directory, in
// name order), through LLVMFuzzerTestOneInput once each. A broken invariant
// aborts, so the run fails. A target that has never failed has no
// regression directory yet, so a path that does not exist holds no inputs.
//   fuzz_TARGET [--make-seeds=DIR] [PATH...]

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

void Run(const std::string& bytes) {
    // A copy of exactly the input's length, so that ASan sees a read past it.
    std::vector<uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);

    int seeds = 0;
    for (const auto& [name, bytes] : lp::fuzz::Seeds()) {
        Run(bytes);
        ++seeds;
    }

    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            files.push_back(path);
        } else if (fs::is_directory(path, ec)) {
            for (const auto& entry : fs::recursive_directory_iterator(path))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (fs::exists(path, ec)) {
            std::fprintf(stderr, "%s: %s is neither a file nor a directory\n", lp::fuzz::TargetName(), argv[i]);
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        Run(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::printf("%s: replayed %d seeds and %zu inputs\n", lp::fuzz::TargetName(), seeds, files.size());
    return 0;
}
