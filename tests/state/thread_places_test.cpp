#include <gtest/gtest.h>

#include "state/app_state.h"

namespace lp {
namespace {

// The threads number every message of the source in file order: the
// places are those of MessageOffsets, or of the scan's own list while the
// twit filter leaves messages out of MessageOffsets.
TEST(ThreadPlaces, AreThePlacesOfEveryMessageOfTheSource) {
    AppState state;
    for (int64_t offset : {128, 256, 384, 640}) state.MessageOffsets.InsertOffset(offset);
    EXPECT_EQ(ThreadPlaceOf(state, 256), 1);
    EXPECT_EQ(ThreadPlaceOf(state, 640), 3);
    EXPECT_EQ(ThreadPlaceOf(state, 300), -1);
    EXPECT_EQ(ThreadPlaceOf(state, 1024), -1);
    EXPECT_EQ(ThreadOffsetOf(state, 2), 384);

    // Hidden messages keep their places.
    state.scanned.offsets = std::move(state.MessageOffsets);
    state.scanned.partial = true;
    state.MessageOffsets.Clear();
    state.MessageOffsets.InsertOffset(128);
    state.MessageOffsets.InsertOffset(640);
    EXPECT_EQ(ThreadPlaceOf(state, 640), 3);
    EXPECT_EQ(ThreadPlaceOf(state, 384), 2);
    EXPECT_EQ(ThreadOffsetOf(state, 1), 256);
}

}  // namespace
}  // namespace lp
