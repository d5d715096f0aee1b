#include "intake/unique_names.h"

#include <gtest/gtest.h>

#include <random>

#include "formats/string_list.h"

namespace lp {
namespace {

std::vector<std::string> Entries(const StringList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.At(i));
    return entries;
}

// Whatever it does inside, the list must end as one membership test and one
// sorted Add per sighting would leave it.
TEST(UniqueNames, EndsAsAddPerSightingWould) {
    std::mt19937 rng(7);
    const char* const parts[] = {"bob", "BOB", "Bob", "bobby", "al", "AL ", "zed", "", " ", "b!", "B"};
    StringList expected, actual;
    for (StringList* list : {&expected, &actual}) {
        list->Add("Bob");  // the list may hold texts before the load
        list->Add("carol");
    }
    UniqueNames names(actual);
    for (int i = 0; i < 5000; ++i) {
        std::string text = std::string(parts[rng() % std::size(parts)]) + parts[rng() % std::size(parts)];
        if (rng() % 3 == 0) text += std::to_string(rng() % 50);
        if (!expected.ContainsNoCase(text)) expected.Add(text);
        names.Add(text);
    }
    names.Flush();
    EXPECT_EQ(Entries(actual), Entries(expected));
    EXPECT_GT(actual.Count(), 100);

    // A second round goes on from there.
    names.Add("BOBBY");
    names.Add("a brand new name");
    names.Flush();
    expected.Add("a brand new name");
    EXPECT_EQ(Entries(actual), Entries(expected));
}

}  // namespace
}  // namespace lp
