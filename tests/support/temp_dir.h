#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <string>
#include <string_view>
#include <vector>

namespace lp::test {

// The names in directory, sorted.
std::vector<std::string> NamesIn(const std::string& directory);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string File(std::string_view name) const;
    // Writes bytes to name below the directory (creating subdirectories).
    std::string Write(std::string_view name, std::string_view bytes) const;
    // The bytes of name, or empty when missing.
    std::string Read(std::string_view name) const;
    std::string MakeDir(std::string_view name) const;

private:
    std::string path_;
};

}  // namespace lp::test
