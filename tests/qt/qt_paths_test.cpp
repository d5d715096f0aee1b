// Where the program finds what it ships: the program the build makes, in
// the build tree, finds the starter dictionary and the manual the build made
// beside it, by paths clean enough to show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "qt/qt_manual.h"
#include "qt/qt_paths.h"

namespace lp {
namespace {

namespace fs = std::filesystem;

TEST(ShippedFiles, TheProgramInTheBuildTreeFindsItsDictionaryAndManual) {
    const std::string dictionary = ShippedDataPathBeside(LARKPOST_PROGRAM_DIR, "lp.spl");
    const std::string index = ManualPagePathBeside(LARKPOST_PROGRAM_DIR, kManualIndexPage);
    for (const std::string& path : {dictionary, index}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_EQ(path.find("/../"), std::string::npos);
        EXPECT_EQ(path.find("//"), std::string::npos);
    }
    EXPECT_TRUE(fs::equivalent(dictionary, LARKPOST_DICTIONARY));
    EXPECT_TRUE(fs::equivalent(fs::path(index).parent_path(), LARKPOST_MANUAL_DIR));
}

}  // namespace
}  // namespace lp
