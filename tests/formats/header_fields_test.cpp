#include "formats/header_fields.h"

#include <gtest/gtest.h>

namespace lp {
namespace {

struct PersonalCase {
    const char* name;
    const char* to;
    const char* user;
    bool personal;
};

void PrintTo(const PersonalCase& c, std::ostream* out) { *out << c.name; }

class HeaderRulesIsPersonal : public ::testing::TestWithParam<PersonalCase> {};

TEST_P(HeaderRulesIsPersonal, MatchesWholeWords) {
    EXPECT_EQ(IsPersonal(GetParam().to, GetParam().user), GetParam().personal);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HeaderRulesIsPersonal,
    ::testing::Values(PersonalCase{"SameName", "JOHN SMITH", "JOHN SMITH", true},
                      PersonalCase{"AddressInBrackets", "John Doe <jdoe@bbs.example>", "jdoe", true},
                      PersonalCase{"PartOfALongerWord", "BOBBY", "BOB", false},
                      PersonalCase{"UserWithTrailingBlanks", "BOB", "BOB  ", true},
                      PersonalCase{"EmptyUser", "BOB", "", false},
                      PersonalCase{"BlankUser", "BOB", "   ", false},
                      PersonalCase{"SecondWord", "XBOB BOB", "BOB", true},
                      PersonalCase{"WordWithADigit", "BOB1", "BOB", false}),
    ::testing::PrintToStringParamName());

TEST(HeaderRules, ToAllIsAllInAnyCaseAndBlanks) {
    EXPECT_TRUE(IsToAll("ALL"));
    EXPECT_TRUE(IsToAll("  all   "));
    EXPECT_FALSE(IsToAll("ALLAN"));
    EXPECT_FALSE(IsToAll("MARSHALL"));
    EXPECT_FALSE(IsToAll(""));
}

}  // namespace
}  // namespace lp
