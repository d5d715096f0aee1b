#include "state/threads.h"

#include <gtest/gtest.h>

#include <vector>

namespace lp {
namespace {

ThreadKeys Keys(const char* id, const char* replyId, uint32_t number, uint32_t reference, uint16_t conference = 1) {
    return {IdHash(id), IdHash(replyId), number, reference, conference};
}

std::vector<int> Parents(const Threads& t) {
    std::vector<int> parents;
    for (int i = 0; i < t.Count(); ++i) parents.push_back(t.Parent(i));
    return parents;
}

TEST(Threads, IdsFirstThenTheReferenceInTheSameConference) {
    Threads t;
    t.Add(Keys("<1@L>", "", 10, 0));
    t.Add(Keys("<2@L>", "<1@L>", 11, 99));       // by id, whatever its reference says
    t.Add(Keys("", "", 12, 10));                 // by number
    t.Add(Keys("", "", 13, 10, 2));              // number 10 of another conference: none
    t.Add(Keys("<5@L>", "<nowhere@L>", 14, 11));  // an id that names nothing: its reference
    t.Add(Keys("", "", 15, 15));                 // itself: none
    t.Build();
    EXPECT_EQ(Parents(t), (std::vector<int>{-1, 0, 0, -1, 1, -1}));
    EXPECT_TRUE(t.anyIds());
    ASSERT_EQ(t.Replies(0).size(), 2u);
    EXPECT_EQ(t.Replies(0)[0], 1);
    EXPECT_EQ(t.Replies(0)[1], 2);
    EXPECT_EQ(t.NumberOf(t.Parent(4)), 11u);
}

// A answers B answers A: the cycle is cut at its first message in file
// order, so every walk up a thread ends.
TEST(Threads, CyclesAreCutAtTheirFirstMessage) {
    Threads t;
    t.Add(Keys("<a@L>", "<b@L>", 1, 0));
    t.Add(Keys("<b@L>", "<a@L>", 2, 0));
    t.Add(Keys("<c@L>", "<e@L>", 3, 0));
    t.Add(Keys("<d@L>", "<c@L>", 4, 0));
    t.Add(Keys("<e@L>", "<d@L>", 5, 0));
    t.Add(Keys("", "<e@L>", 6, 0));
    t.Build();
    EXPECT_EQ(Parents(t), (std::vector<int>{-1, 0, -1, 2, 3, 4}));
}

TEST(Threads, AHundredThousandRepliesToOneMessage) {
    Threads t;
    t.Add(Keys("<root@L>", "", 1, 0));
    constexpr int kReplies = 100000;
    for (int i = 0; i < kReplies; ++i) t.Add(Keys("", "<root@L>", 2 + i, 1));
    t.Build();
    ASSERT_EQ(t.Replies(0).size(), static_cast<size_t>(kReplies));
    EXPECT_EQ(t.Replies(0).back(), kReplies);
    EXPECT_EQ(t.Parent(kReplies), 0);
    EXPECT_TRUE(t.Replies(kReplies).empty());
}

TEST(Threads, ALongChainIsBuiltInOneWalk) {
    Threads t;
    constexpr int kLength = 200000;
    for (int i = 0; i < kLength; ++i) t.Add(Keys("", "", 1 + i, i == 0 ? 0 : i));
    t.Build();
    EXPECT_EQ(t.Parent(kLength - 1), kLength - 2);
    EXPECT_EQ(t.Parent(0), -1);
}

}  // namespace
}  // namespace lp
