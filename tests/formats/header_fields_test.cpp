#include "formats/header_fields.h"

#include <gtest/gtest.h>

namespace lp {
namespace {

TEST(HeaderRules, IsPersonalMatchesWholeWords) {
    struct Case { const char* to; const char* user; bool personal; } cases[] = {
        {"JOHN SMITH", "JOHN SMITH", true},
        {"John Doe <jdoe@bbs.example>", "jdoe", true},
        {"BOBBY", "BOB", false},
        {"BOB", "BOB  ", true},
        {"BOB", "", false},
        {"BOB", "   ", false},
        {"XBOB BOB", "BOB", true},
        {"BOB1", "BOB", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPersonal(c.to, c.user), c.personal) << c.to << " / " << c.user;
}

TEST(HeaderRules, ToAllIsAllInAnyCaseAndBlanks) {
    EXPECT_TRUE(IsToAll("ALL"));
    EXPECT_TRUE(IsToAll("  all   "));
    EXPECT_FALSE(IsToAll("ALLAN"));
    EXPECT_FALSE(IsToAll("MARSHALL"));
    EXPECT_FALSE(IsToAll(""));
}

}  // namespace
}  // namespace lp
