#include "platform/text_buffer.h"

#include "support/edit_box_conformance.h"

namespace lp::test {

INSTANTIATE_TYPED_TEST_SUITE_P(TextBuffer, EditBoxConformance, ::testing::Types<TextBuffer>);

}  // namespace lp::test
