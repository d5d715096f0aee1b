#include "formats/text_lines.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lp {
namespace {

using Lines = std::vector<std::string>;

struct LinesCase {
    const char* name;
    std::string bytes;
    TextFileRules rules;
    Lines lines;
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }

class TextLinesOf : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TextLinesOf, FileBytes) { EXPECT_EQ(TextLines(GetParam().bytes, GetParam().rules), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLinesOf,
    ::testing::Values(
        LinesCase{"EveryKindOfLineEnd", "dos\r\nlinux\nmac\rlast", {}, {"dos", "linux", "mac", "last"}},
        LinesCase{"ABreakAtTheEndOpensNoLine", "one\r\ntwo\r\n", {}, {"one", "two"}},
        LinesCase{"AnEmptyFileIsOneEmptyLine", "", {}, {""}},
        LinesCase{"EmptyLinesStay", "a\r\n\r\n\nb", {}, {"a", "", "", "b"}},
        LinesCase{"CrCrLfIsTwoBreaks", "a\r\r\nb", {}, {"a", "", "b"}},
        LinesCase{"ALongLineKeepsItsStart", std::string(300, 'x') + "\r\ny", {.maxLine = 255},
                  {std::string(255, 'x'), "y"}},
        LinesCase{"CtrlZEndsTheTextWhenAsked", "one\r\ntwo\x1A\r\njunk", {.endAtCtrlZ = true}, {"one", "two"}},
        LinesCase{"CtrlZIsATextByteOtherwise", "one\x1Atwo", {}, {"one\x1Atwo"}}),
    ::testing::PrintToStringParamName());

TEST(ReadTextFile, ReadsUpToItsBoundAndTellsAMissingFile) {
    test::TempDir dir;
    dir.Write("lp.tag", "first\r\nsecond\r\nthird\r\n");
    EXPECT_EQ(ReadTextFile(dir.File("lp.tag"), {.maxFile = 14}), (Lines{"first", "second"}));
    EXPECT_EQ(ReadTextFile(dir.File("missing.tag")), std::nullopt);
}

}  // namespace
}  // namespace lp
