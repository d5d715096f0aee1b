#include "formats/string_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "formats/text.h"

namespace lp {
namespace {

StringList Appended(const std::vector<std::string>& entries) {
    StringList list;
    for (const auto& e : entries) list.Insert(e, -1);
    return list;
}

std::vector<std::string> Entries(const StringList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.At(i));
    return entries;
}

// Names the first entry that differs, where comparing whole vectors of
// thousands would only say that they differ.
::testing::AssertionResult HasEntries(const StringList& list, const std::vector<std::string>& expected) {
    if (list.Count() != static_cast<int>(expected.size())) {
        return ::testing::AssertionFailure() << "count " << list.Count() << ", expected " << expected.size();
    }
    for (int i = 0; i < list.Count(); ++i) {
        if (list.At(i) != expected[i]) {
            return ::testing::AssertionFailure() << "entry " << i << " is \"" << list.At(i) << "\", expected \""
                                                 << expected[i] << '"';
        }
    }
    return ::testing::AssertionSuccess();
}

struct AddCase {
    const char* name;
    std::vector<std::string> added;
    std::vector<int> returned;
    std::vector<std::string> order;
};

void PrintTo(const AddCase& c, std::ostream* out) { *out << c.name; }

class StringListAdd : public ::testing::TestWithParam<AddCase> {};

TEST_P(StringListAdd, PlacesCaseInsensitivelyAfterEqualEntries) {
    const AddCase& c = GetParam();
    StringList list;
    std::vector<int> returned;
    for (const auto& text : c.added) returned.push_back(list.Add(text));
    EXPECT_EQ(returned, c.returned);
    EXPECT_EQ(Entries(list), c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, StringListAdd,
    ::testing::Values(AddCase{"IgnoresCase", {"beta", "Alpha", "gamma"}, {0, 0, 2}, {"Alpha", "beta", "gamma"}},
                      AddCase{"EqualEntriesKeepTheirOrder", {"bob", "BOB", "Bob"}, {0, 1, 2}, {"bob", "BOB", "Bob"}},
                      AddCase{"EmptyEntrySortsFirst", {"b", "", "B", "a"}, {0, 0, 2, 1}, {"", "a", "b", "B"}},
                      // Letters fold to lower case, so '_' (0x5F) sorts before them, not after 'Z'.
                      AddCase{"UnderscoreBeforeLetters", {"z", "_", "A"}, {0, 0, 1}, {"_", "A", "z"}}),
    ::testing::PrintToStringParamName());

TEST(StringList, InsertPutsEntryExactlyWhereTold) {
    StringList list;
    list.Add("d");
    list.Add("b");
    EXPECT_EQ(list.Insert("a", -1), 2);
    EXPECT_EQ(list.Insert("z", 0), 0);
    EXPECT_EQ(list.Insert("m", list.Count()), 4);
    EXPECT_EQ(list.Insert("c", 2), 2);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"z", "b", "c", "d", "a", "m"}));

    EXPECT_EQ(list.Insert("q", -2), -1);
    EXPECT_EQ(list.Insert("q", list.Count() + 1), -1);
    EXPECT_FALSE(list.Delete(-1));
    EXPECT_FALSE(list.Delete(list.Count()));
    EXPECT_EQ(list.Count(), 6);
}

struct OutOfRangeCase {
    const char* name;
    int index;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* out) { *out << c.name; }

class StringListOutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(StringListOutOfRange, ReadsLeaveDestination) {
    StringList list = Appended({"one", "three"});
    const int index = GetParam().index;
    std::string destination = "keep";
    EXPECT_EQ(list.GetString(index, destination), -1);
    EXPECT_EQ(destination, "keep");
    EXPECT_EQ(list.GetStringLength(index), -1);
    EXPECT_EQ(list.At(index), "");
}

INSTANTIATE_TEST_SUITE_P(Indexes, StringListOutOfRange,
                         ::testing::Values(OutOfRangeCase{"MinusOne", -1}, OutOfRangeCase{"JustPastTheEnd", 2},
                                           OutOfRangeCase{"FarPastTheEnd", 1000}),
                         ::testing::PrintToStringParamName());

TEST(StringList, InRangeReadsGiveTheEntryAndItsLength) {
    StringList list = Appended({"one", "three"});
    std::string destination;
    EXPECT_EQ(list.GetString(1, destination), 5);
    EXPECT_EQ(destination, "three");
    EXPECT_EQ(list.GetStringLength(0), 3);
}

const std::vector<std::string> kSorted = {"apple", "apricot", "banana", "berry", "blue"};
const std::vector<std::string> kUnsorted = {"b1", "a", "b2", "c", "b3"};

struct SelectPrefixCase {
    const char* name;
    std::vector<std::string> entries;
    const char* text;
    int start;
    int expected;
};

void PrintTo(const SelectPrefixCase& c, std::ostream* out) { *out << c.name; }

class StringListSelectPrefix : public ::testing::TestWithParam<SelectPrefixCase> {};

TEST_P(StringListSelectPrefix, FindsFirstMatchAfterStartWithWrapAround) {
    const SelectPrefixCase& c = GetParam();
    StringList list = Appended(c.entries);
    EXPECT_EQ(list.SelectPrefix(c.text, c.start), c.expected)
        << c.text << " from " << c.start << " in list of " << c.entries.size();
    EXPECT_EQ(list.GetSelIndex(), c.expected) << c.text << " from " << c.start;
}

INSTANTIATE_TEST_SUITE_P(
    Searches, StringListSelectPrefix,
    ::testing::Values(
        SelectPrefixCase{"FirstMatchInListOrder", {"100", "12", "120"}, "12", -1, 1},
        SelectPrefixCase{"PrefixOfALongerEntry", {"100", "120"}, "12", -1, 1},
        SelectPrefixCase{"IgnoresCase", {"Bobby", "bob"}, "BOB", -1, 0},
        SelectPrefixCase{"NoMatch", {"alpha", "beta"}, "gamma", -1, -1},
        SelectPrefixCase{"EmptyList", {}, "", -1, -1},
        SelectPrefixCase{"EmptyTextMatchesTheFirst", {"x", "y"}, "", -1, 0},
        SelectPrefixCase{"EmptyTextMatchesTheOneAfterStart", {"x", "y"}, "", 0, 1},
        SelectPrefixCase{"TextLongerThanEveryEntry", {"x", "y"}, "xy", -1, -1},
        // Sorted lists take the binary search, so the start logic is checked there too.
        SelectPrefixCase{"SortedNextAfterStart", kSorted, "b", 3, 4},
        SelectPrefixCase{"SortedWrapsAround", kSorted, "b", 4, 2},
        SelectPrefixCase{"SortedFromBeforeTheMatches", kSorted, "b", 0, 2},
        SelectPrefixCase{"SortedIgnoresCase", kSorted, "B", 1, 2},
        SelectPrefixCase{"SortedSecondOfTwo", kSorted, "ap", 0, 1},
        SelectPrefixCase{"SortedWrapsToTheFirstOfTwo", kSorted, "ap", 1, 0},
        SelectPrefixCase{"SortedOnlyMatchAtStartIsFoundAgain", kSorted, "ban", 2, 2},
        SelectPrefixCase{"SortedNoMatch", kSorted, "c", 2, -1},
        SelectPrefixCase{"SortedStartPastTheEnd", kSorted, "b", 7, 2},
        SelectPrefixCase{"UnsortedNextAfterStart", kUnsorted, "b", 2, 4},
        SelectPrefixCase{"UnsortedWrapsAround", kUnsorted, "b", 4, 0},
        SelectPrefixCase{"UnsortedIgnoresCase", kUnsorted, "B", 0, 2},
        SelectPrefixCase{"UnsortedOnlyMatchAtStartIsFoundAgain", kUnsorted, "a", 1, 1},
        SelectPrefixCase{"UnsortedNoMatch", kUnsorted, "d", 1, -1},
        SelectPrefixCase{"UnsortedStartPastTheEnd", kUnsorted, "b", 9, 0}),
    ::testing::PrintToStringParamName());

TEST(StringList, FailedSelectPrefixKeepsSelection) {
    StringList list = Appended({"alpha", "beta"});
    EXPECT_EQ(list.SelectPrefix("zeta"), -1);
    EXPECT_EQ(list.GetSelIndex(), -1);
    EXPECT_EQ(list.SelectPrefix("BE"), 1);
    EXPECT_EQ(list.SelectPrefix("zeta"), -1);
    EXPECT_EQ(list.GetSelIndex(), 1);
}

TEST(StringList, SelectionFollowsItsEntry) {
    StringList list = Appended({"a", "c", "e"});
    list.SetSelIndex(1);
    list.Insert("0", 0);
    EXPECT_EQ(list.GetSelIndex(), 2);
    list.Add("b");
    EXPECT_EQ(list.GetSelIndex(), 3);
    list.Insert("z", -1);
    list.Delete(0);
    EXPECT_EQ(list.GetSelIndex(), 2);
    EXPECT_EQ(list.At(list.GetSelIndex()), "c");
    list.Delete(2);
    EXPECT_EQ(list.GetSelIndex(), -1);

    list.SetSelIndex(0);
    list.SetSelIndex(list.Count());
    EXPECT_EQ(list.GetSelIndex(), -1);
    list.SetSelIndex(0);
    list.SetSelIndex(-1);
    EXPECT_EQ(list.GetSelIndex(), -1);
}

TEST(StringList, GetSelStringCutsToMaximum) {
    const std::string entry = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
    StringList list = Appended({"other", entry});
    std::string destination = "keep";
    EXPECT_EQ(list.GetSelString(destination, 25), -1);
    EXPECT_EQ(destination, "keep");

    list.SetSelIndex(1);
    EXPECT_EQ(list.GetSelString(destination, 25), 25);
    EXPECT_EQ(destination, entry.substr(0, 25));
    EXPECT_EQ(list.GetSelString(destination, 255), 40);
    EXPECT_EQ(destination, entry);
    EXPECT_EQ(list.GetSelString(destination, 0), 0);
    EXPECT_EQ(destination, "");
}

TEST(StringList, ContainsNoCaseIsExactNotPrefix) {
    // The same entries once in sorted order and once out of it.
    for (const auto& entries : {std::vector<std::string>{"alice", "BOBBY"}, std::vector<std::string>{"BOBBY", "alice"}}) {
        StringList list = Appended(entries);
        EXPECT_FALSE(list.ContainsNoCase("bob")) << entries[0];
        EXPECT_FALSE(list.ContainsNoCase("bobby2")) << entries[0];
        EXPECT_FALSE(list.ContainsNoCase("")) << entries[0];
        EXPECT_TRUE(list.ContainsNoCase("bobby")) << entries[0];
        EXPECT_TRUE(list.ContainsNoCase("ALICE")) << entries[0];
        EXPECT_EQ(list.GetSelIndex(), -1);
    }
}

TEST(StringList, SearchesFollowListOrderOnceInsertBreaksSort) {
    StringList list;
    for (const char* word : {"date", "banana", "cherry"}) list.Add(word);
    list.Insert("cobra", 0);  // cobra, banana, cherry, date
    EXPECT_EQ(list.SelectPrefix("c"), 0);
    EXPECT_EQ(list.SelectPrefix("ch"), 2);
    EXPECT_EQ(list.SelectPrefix("c", 0), 2);
    list.Insert("apricot", -1);  // cobra, banana, cherry, date, apricot
    EXPECT_EQ(list.SelectPrefix("AP"), 4);
    EXPECT_TRUE(list.ContainsNoCase("apricot"));
    EXPECT_TRUE(list.ContainsNoCase("COBRA"));

    // Taking the strays out makes the list sorted again.
    list.Delete(4);
    list.Delete(0);
    EXPECT_EQ(list.SelectPrefix("c"), 1);
    EXPECT_EQ(list.Add("cab"), 1);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"banana", "cab", "cherry", "date"}));
    EXPECT_FALSE(list.ContainsNoCase("cobra"));
}

TEST(StringList, ClearDropsEntriesAndSelection) {
    StringList list = Appended({"a", "b"});
    list.SetSelIndex(1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetSelIndex(), -1);
    EXPECT_EQ(list.SelectPrefix(""), -1);
    EXPECT_EQ(list.Add("x"), 0);
    EXPECT_EQ(list.SelectPrefix("X"), 0);
}

TEST(StringList, CopiesAreIndependentAndMovedFromListIsEmpty) {
    StringList original = Appended({"a", "b"});
    original.SetSelIndex(1);
    StringList copy = original;
    copy.Delete(0);
    copy.Add("c");
    EXPECT_EQ(Entries(original), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(original.GetSelIndex(), 1);
    EXPECT_EQ(Entries(copy), (std::vector<std::string>{"b", "c"}));

    StringList moved = std::move(original);
    EXPECT_EQ(Entries(moved), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(original.Count(), 0);  // NOLINT(bugprone-use-after-move): moved-from lists are empty
    EXPECT_EQ(original.Add("z"), 0);
    copy = original;
    EXPECT_EQ(Entries(copy), (std::vector<std::string>{"z"}));
}

TEST(StringList, InsertAndDeleteAtEveryPositionAcrossChunkBoundaries) {
    // Entries live in chunks of 512. Two full chunks, and the same with the
    // first one short, put every kind of boundary (either end of a full chunk,
    // a full chunk after one with room, the middle of a full chunk) under test.
    std::vector<std::string> full;
    for (int i = 0; i < 1024; ++i) full.push_back(std::to_string(i));
    std::vector<std::string> firstShort = full;
    firstShort.push_back("1024");
    StringList shortList = Appended(firstShort);
    shortList.Delete(100);
    firstShort.erase(firstShort.begin() + 100);

    for (const auto& [entries, base] : {std::pair{full, Appended(full)}, std::pair{firstShort, shortList}}) {
        ASSERT_TRUE(HasEntries(base, entries));
        for (int index = 0; index <= static_cast<int>(entries.size()); ++index) {
            StringList list = base;
            std::vector<std::string> expected = entries;
            ASSERT_EQ(list.Insert("new", index), index);
            ASSERT_EQ(list.Insert("next", index + 1), index + 1);
            expected.insert(expected.begin() + index, {"new", "next"});
            ASSERT_TRUE(HasEntries(list, expected)) << "insert at " << index;
            if (index < static_cast<int>(entries.size())) {
                StringList shorter = base;
                std::vector<std::string> rest = entries;
                ASSERT_TRUE(shorter.Delete(index));
                rest.erase(rest.begin() + index);
                ASSERT_TRUE(HasEntries(shorter, rest)) << "delete at " << index;
            }
        }
    }
}

TEST(StringList, InsertOfOwnEntrySurvivesChunkSplits) {
    // A view of an entry points into the buffer a split or an insert moves,
    // so it would go stale if the list did not copy it first.
    StringList list;
    std::vector<std::string> expected;
    for (int i = 0; i < 600; ++i) {
        list.Insert(std::to_string(i), -1);
        expected.push_back(std::to_string(i));
    }
    std::mt19937 random(3);
    for (int i = 0; i < 3000; ++i) {
        int source = static_cast<int>(random() % static_cast<unsigned>(list.Count()));
        int target = std::max(source - 5, 0);
        list.Insert(list.At(source), target);
        expected.insert(expected.begin() + target, std::string(expected[source]));
    }
    EXPECT_TRUE(HasEntries(list, expected));
}

TEST(StringList, EntriesKeepEveryByteWhileOwnViewsAreInsertedAnywhere) {
    // Entries lie end to end in one buffer per chunk, so a view of one goes
    // stale when its buffer grows, splits or shifts. Texts of every length
    // (empty, with NUL bytes, past 255 characters) put the entry ends under
    // test, and sources are taken from any chunk, the target's own included.
    std::mt19937 random(17);
    auto pick = [&](std::size_t below) { return static_cast<std::size_t>(random() % below); };
    auto text = [&](int i) {
        switch (i % 4) {
            case 0: return std::string();
            case 1: return std::string("a\0b", 3) + std::to_string(i);
            case 2: return std::string(300 + pick(40), static_cast<char>('A' + i % 26));
            default: return std::to_string(i) + std::string(1, '\0');
        }
    };
    StringList list;
    std::vector<std::string> expected;
    for (int i = 0; i < 1500; ++i) {
        expected.push_back(text(i));
        list.Insert(expected.back(), -1);
    }
    for (int i = 0; i < 3000; ++i) {
        std::size_t source = pick(expected.size());
        // Mostly close to the source (its own chunk or a neighbour), now and
        // then anywhere; deletes make chunks merge as well as split.
        std::size_t near = source + pick(11) - std::min<std::size_t>(source, 5);
        std::size_t target = i % 5 == 0 ? pick(expected.size() + 1) : std::min(expected.size(), near);
        ASSERT_EQ(list.Insert(list.At(static_cast<int>(source)), static_cast<int>(target)), static_cast<int>(target));
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(target), std::string(expected[source]));
        if (i % 3 == 0) {
            std::size_t gone = pick(expected.size());
            ASSERT_TRUE(list.Delete(static_cast<int>(gone)));
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(gone));
        }
    }
    ASSERT_TRUE(HasEntries(list, expected));
    for (std::size_t i = 0; i < expected.size(); i += 97) {
        EXPECT_EQ(list.GetStringLength(static_cast<int>(i)), static_cast<int>(expected[i].size()));
    }

    // A sorted Add of an own entry lands behind its equal, byte for byte.
    StringList sorted;
    for (int i = 0; i < 1200; ++i) sorted.Add(text(i));
    for (int i = 0; i < 600; ++i) {
        int source = static_cast<int>(pick(static_cast<std::size_t>(sorted.Count())));
        std::string copy(sorted.At(source));
        int at = sorted.Add(sorted.At(source));
        ASSERT_EQ(sorted.At(at), copy);
        ASSERT_GE(CompareNoCase(sorted.At(at), sorted.At(at - 1)), 0);
        if (at + 1 < sorted.Count()) {
            ASSERT_LT(CompareNoCase(copy, sorted.At(at + 1)), 0);
        }
    }
}

TEST(StringList, ThousandsOfAddsInRandomOrderStaySorted) {
    std::mt19937 random(7);
    std::vector<std::string> added;
    StringList list;
    for (int i = 0; i < 6000; ++i) {
        std::string word;
        if (!added.empty() && random() % 8 == 0) {
            word = added[random() % added.size()];  // a duplicate, maybe in other case
            for (char& ch : word) ch = static_cast<char>(random() % 2 ? std::toupper(ch) : std::tolower(ch));
        } else {
            for (unsigned n = 1 + random() % 8; n > 0; --n) {
                char letter = static_cast<char>('a' + random() % 26);
                word += random() % 2 ? static_cast<char>(std::toupper(letter)) : letter;
            }
        }
        int index = list.Add(word);
        ASSERT_EQ(list.At(index), word) << "add " << i;
        added.push_back(word);
    }
    std::stable_sort(added.begin(), added.end(),
                     [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
    EXPECT_TRUE(HasEntries(list, added));
}

TEST(StringList, PacketSizedOffsetListFindsEachOffset) {
    // Ascending offsets are not in text order ("1024" sorts before "128").
    StringList offsets;
    const int messages = 100000;
    for (int i = 0; i < messages; ++i) offsets.Insert(std::to_string(128 * (i + 1)), -1);
    ASSERT_EQ(offsets.Count(), messages);
    std::string text;
    for (int i = 0; i < messages; ++i) {
        offsets.GetString(i, text);
        ASSERT_EQ(text, std::to_string(128 * (i + 1))) << i;
    }
    for (int i = 0; i < messages; i += 997) {
        EXPECT_EQ(offsets.SelectPrefix(std::to_string(128 * (i + 1))), i);
    }
}

// The rules of a list, written as plainly as possible, to check the chunked
// list against.
struct ModelList {
    std::vector<std::string> entries;
    int selection = -1;

    int Count() const { return static_cast<int>(entries.size()); }

    void InsertAt(int index, const std::string& text) {
        entries.insert(entries.begin() + index, text);
        if (selection >= index) ++selection;
    }
    int Add(const std::string& text) {
        int index = 0;
        while (index < Count() && CompareNoCase(text, entries[index]) >= 0) ++index;
        InsertAt(index, text);
        return index;
    }
    int Insert(const std::string& text, int index) {
        if (index == -1) index = Count();
        if (index < 0 || index > Count()) return -1;
        InsertAt(index, text);
        return index;
    }
    bool Delete(int index) {
        if (index < 0 || index >= Count()) return false;
        entries.erase(entries.begin() + index);
        if (selection == index) selection = -1;
        else if (selection > index) --selection;
        return true;
    }
    int SelectPrefix(const std::string& text, int start) {
        int n = Count();
        if (start < 0 || start >= n) start = -1;
        for (int step = 1; step <= n; ++step) {
            int index = (start + step) % n;
            if (StartsWithNoCase(entries[index], text)) return selection = index;
        }
        return -1;
    }
    bool Contains(const std::string& text) const {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const std::string& e) { return EqualsNoCase(e, text); });
    }
};

TEST(StringList, MatchesPlainModelThroughGrowthMixingAndShrinking) {
    std::mt19937 random(20240601);
    auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    auto word = [&] {
        static const char letters[] = "aAbBcC1";
        std::string w;
        for (int n = pick(6); n > 0; --n) w += letters[pick(7)];
        return w;
    };

    // Grow by Add alone (the list stays sorted and thousands long), then mix
    // in positional inserts that break the order, then shrink to nothing.
    enum Op { kAdd, kInsert, kDelete, kSelect, kContains, kSetSel, kGet, kOps };
    struct Phase {
        const char* name;
        std::array<int, kOps> weights;  // out of 100
    } phases[] = {
        {"grow", {75, 0, 8, 7, 4, 3, 3}},
        {"mix", {30, 10, 20, 15, 10, 7, 8}},
        {"shrink", {10, 0, 70, 10, 4, 3, 3}},
    };

    StringList list;
    ModelList model;
    int step = 0;
    for (const Phase& phase : phases) {
        bool shrinking = phase.weights[kDelete] > phase.weights[kAdd];
        for (int i = 0; shrinking ? model.Count() > 0 : i < 5000; ++i, ++step) {
            int n = model.Count();
            int op = 0;
            for (int roll = pick(100); roll >= phase.weights[op]; ++op) roll -= phase.weights[op];
            switch (op) {
                case kAdd: {
                    std::string w = word();
                    ASSERT_EQ(list.Add(w), model.Add(w)) << "step " << step;
                    break;
                }
                case kInsert: {
                    std::string w = word();
                    int index = pick(n + 3) - 1;
                    ASSERT_EQ(list.Insert(w, index), model.Insert(w, index)) << "step " << step;
                    break;
                }
                case kDelete: {
                    int index = pick(n + 2) - 1;
                    ASSERT_EQ(list.Delete(index), model.Delete(index)) << "step " << step;
                    break;
                }
                case kSelect: {
                    std::string prefix = word().substr(0, 2);
                    int start = pick(n + 2) - 1;
                    ASSERT_EQ(list.SelectPrefix(prefix, start), model.SelectPrefix(prefix, start))
                        << "step " << step << " prefix " << prefix << " start " << start;
                    break;
                }
                case kContains: {
                    std::string w = word();
                    ASSERT_EQ(list.ContainsNoCase(w), model.Contains(w)) << "step " << step << " " << w;
                    break;
                }
                case kSetSel: {
                    int index = pick(n + 4) - 2;
                    list.SetSelIndex(index);
                    model.selection = index >= 0 && index < n ? index : -1;
                    break;
                }
                default: {
                    int index = pick(n + 2) - 1;
                    bool inRange = index >= 0 && index < n;
                    std::string got = "unchanged";
                    std::string expected = inRange ? model.entries[index] : got;
                    ASSERT_EQ(list.GetString(index, got), inRange ? static_cast<int>(expected.size()) : -1);
                    ASSERT_EQ(got, expected) << "step " << step;
                    std::string cut = "unchanged";
                    std::string expectedCut = model.selection < 0 ? cut : model.entries[model.selection].substr(0, 2);
                    ASSERT_EQ(list.GetSelString(cut, 2), model.selection < 0 ? -1 : static_cast<int>(expectedCut.size()));
                    ASSERT_EQ(cut, expectedCut) << "step " << step;
                }
            }
            ASSERT_EQ(list.Count(), model.Count()) << "step " << step;
            ASSERT_EQ(list.GetSelIndex(), model.selection) << "step " << step;
            if (step % 100 == 0) {
                ASSERT_TRUE(HasEntries(list, model.entries)) << "step " << step;
            }
        }
        ASSERT_TRUE(HasEntries(list, model.entries)) << "after " << phase.name;
    }
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace lp
