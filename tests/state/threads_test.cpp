#include "state/threads.h"

#include <gtest/gtest.h>

#include <vector>

namespace lp {
namespace {

ThreadKeys Keys(int64_t offset, const char* id, const char* replyId, uint32_t number, uint32_t reference,
                uint16_t conference = 1) {
    return {offset, IdHash(id), IdHash(replyId), number, reference, conference};
}

std::vector<int> Parents(const Threads& t) {
    std::vector<int> parents;
    for (int i = 0; i < t.Count(); ++i) parents.push_back(t.Parent(i));
    return parents;
}

TEST(Threads, IdsFirstThenTheReferenceInTheSameConference) {
    Threads t;
    t.Add(Keys(128, "<1@L>", "", 10, 0));
    t.Add(Keys(256, "<2@L>", "<1@L>", 11, 99));       // by id, whatever its reference says
    t.Add(Keys(384, "", "", 12, 10));                 // by number
    t.Add(Keys(512, "", "", 13, 10, 2));              // number 10 of another conference: none
    t.Add(Keys(640, "<5@L>", "<nowhere@L>", 14, 11));  // an id that names nothing: its reference
    t.Add(Keys(768, "", "", 15, 15));                 // itself: none
    t.Build();
    EXPECT_EQ(Parents(t), (std::vector<int>{-1, 0, 0, -1, 1, -1}));
    EXPECT_TRUE(t.anyIds());
    ASSERT_EQ(t.Replies(0).size(), 2u);
    EXPECT_EQ(t.Replies(0)[0], 1);
    EXPECT_EQ(t.Replies(0)[1], 2);
    EXPECT_EQ(t.IndexOf(640), 4);
    EXPECT_EQ(t.IndexOf(641), -1);
    EXPECT_EQ(t.NumberOf(t.Parent(4)), 11u);
}

// A answers B answers A: the cycle is cut at its first message in file
// order, so every walk up a thread ends.
// Message files put every header on a block; an offset that is not (or
// lies beyond what a block number holds) still finds its message, and so
// do those before it.
TEST(Threads, OffsetsOffTheBlocksAndFarAwayAreFound) {
    Threads t;
    const int64_t far = int64_t{1} << 40;
    t.Add(Keys(128, "", "", 1, 0));
    t.Add(Keys(256, "", "", 2, 1));
    t.Add(Keys(300, "", "", 3, 2));
    t.Add(Keys(far, "", "", 4, 3));
    t.Build();
    EXPECT_EQ(Parents(t), (std::vector<int>{-1, 0, 1, 2}));
    for (int i = 0; i < t.Count(); ++i) EXPECT_EQ(t.IndexOf(t.OffsetOf(i)), i);
    EXPECT_EQ(t.OffsetOf(2), 300);
    EXPECT_EQ(t.OffsetOf(3), far);
    EXPECT_EQ(t.IndexOf(384), -1);

    Threads beyond;
    beyond.Add(Keys(128, "", "", 1, 0));
    beyond.Add(Keys(far, "", "", 2, 1));
    beyond.Build();
    EXPECT_EQ(beyond.IndexOf(far), 1);
    EXPECT_EQ(beyond.Parent(1), 0);
}

TEST(Threads, CyclesAreCutAtTheirFirstMessage) {
    Threads t;
    t.Add(Keys(128, "<a@L>", "<b@L>", 1, 0));
    t.Add(Keys(256, "<b@L>", "<a@L>", 2, 0));
    t.Add(Keys(384, "<c@L>", "<e@L>", 3, 0));
    t.Add(Keys(512, "<d@L>", "<c@L>", 4, 0));
    t.Add(Keys(640, "<e@L>", "<d@L>", 5, 0));
    t.Add(Keys(768, "", "<e@L>", 6, 0));
    t.Build();
    EXPECT_EQ(Parents(t), (std::vector<int>{-1, 0, -1, 2, 3, 4}));
}

TEST(Threads, AHundredThousandRepliesToOneMessage) {
    Threads t;
    t.Add(Keys(128, "<root@L>", "", 1, 0));
    constexpr int kReplies = 100000;
    for (int i = 0; i < kReplies; ++i) t.Add(Keys(256 + 128 * int64_t{i}, "", "<root@L>", 2 + i, 1));
    t.Build();
    ASSERT_EQ(t.Replies(0).size(), static_cast<size_t>(kReplies));
    EXPECT_EQ(t.Replies(0).back(), kReplies);
    EXPECT_EQ(t.Parent(kReplies), 0);
    EXPECT_TRUE(t.Replies(kReplies).empty());
}

TEST(Threads, ALongChainIsBuiltInOneWalk) {
    Threads t;
    constexpr int kLength = 200000;
    for (int i = 0; i < kLength; ++i) t.Add(Keys(128 + 128 * int64_t{i}, "", "", 1 + i, i == 0 ? 0 : i));
    t.Build();
    EXPECT_EQ(t.Parent(kLength - 1), kLength - 2);
    EXPECT_EQ(t.Parent(0), -1);
}

}  // namespace
}  // namespace lp
