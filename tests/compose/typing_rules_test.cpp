#include "compose/typing_rules.h"

#include "compose/typing_rules_suite.h"
#include "platform/text_buffer.h"

namespace lp::test {

INSTANTIATE_TYPED_TEST_SUITE_P(TypingInTextBuffer, TypingRulesTest, ::testing::Types<TextBuffer>);

}  // namespace lp::test
