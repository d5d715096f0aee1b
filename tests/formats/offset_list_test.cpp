#include "formats/offset_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lp {
namespace {

std::vector<std::string> Entries(const OffsetList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.push_back(list.At(i));
    return entries;
}

// Every entry reads back as the text it was given, whether it was kept as
// a block number or, once one entry is no header offset, as text.
TEST(OffsetList, EveryEntryReadsBackAsItCame) {
    const std::vector<std::vector<std::string>> cases = {
        {"128", "256", "0", "549755813760"},  // offsets on blocks, the last the furthest a block number holds
        {"128", "300", "256"},                 // not on a block
        {"128", "0128", "256"},                // a leading zero
        {"128", "", "abc", "-128", "549755813888", "256"},
    };
    for (const auto& texts : cases) {
        OffsetList list;
        for (const std::string& text : texts) list.Insert(text, -1);
        EXPECT_EQ(Entries(list), texts);
    }
}

TEST(OffsetList, OffsetsAreReadAsNumbersAndEntriesOfAnotherShapeAsNothing) {
    OffsetList list;
    list.InsertOffset(384);
    list.Insert("512", -1);
    EXPECT_EQ(list.OffsetAt(0), 384);
    EXPECT_EQ(list.OffsetAt(1), 512);
    EXPECT_EQ(list.OffsetAt(2), std::nullopt);
    list.Insert("99", -1);  // from here on kept as text
    list.InsertOffset(640);
    list.Insert("x", -1);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"384", "512", "99", "640", "x"}));
    EXPECT_EQ(list.OffsetAt(2), 99);
    EXPECT_EQ(list.OffsetAt(3), 640);
    EXPECT_EQ(list.OffsetAt(4), std::nullopt);
    // Entries copied one by one read as they did, into a list of numbers
    // and into one of texts alike.
    OffsetList numbers, texts;
    texts.Insert("kept as text", -1);
    for (int i = 0; i < list.Count(); ++i) {
        numbers.AppendEntry(list, i);
        texts.AppendEntry(list, i);
    }
    numbers.AppendEntry(list, 99);
    EXPECT_EQ(Entries(numbers), Entries(list));
    EXPECT_EQ(Entries(texts), (std::vector<std::string>{"kept as text", "384", "512", "99", "640", "x"}));
    OffsetList blocks;
    blocks.InsertOffset(256);
    numbers.Clear();
    numbers.AppendEntry(blocks, 0);
    EXPECT_EQ(Entries(numbers), (std::vector<std::string>{"256"}));
    EXPECT_EQ(numbers.OffsetAt(0), 256);

    list.Clear();
    list.InsertOffset(128);
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"128"}));
}

// As the list controls: a place out of range is refused, and the selection
// moves with its entry.
TEST(OffsetList, InsertsDeletesAndKeepsTheSelectionOnItsEntry) {
    for (bool asTexts : {false, true}) {
        SCOPED_TRACE(asTexts);
        OffsetList list;
        if (asTexts) {
            list.Insert("7", -1);
            list.Delete(0);
        }
        EXPECT_EQ(list.Insert("256", -1), 0);
        EXPECT_EQ(list.Insert("512", 1), 1);
        EXPECT_EQ(list.Insert("128", 0), 0);
        EXPECT_EQ(list.Insert("640", 5), -1);
        EXPECT_EQ(list.Insert("640", -2), -1);
        list.SetSelIndex(1);
        list.Insert("384", 0);
        EXPECT_EQ(list.GetSelIndex(), 2);
        std::string selected;
        EXPECT_EQ(list.GetSelString(selected, 255), 3);
        EXPECT_EQ(selected, "256");
        EXPECT_EQ(list.GetSelString(selected, 2), 2);
        EXPECT_EQ(selected, "25");
        EXPECT_TRUE(list.Delete(0));
        EXPECT_EQ(list.GetSelIndex(), 1);
        EXPECT_TRUE(list.Delete(1));
        EXPECT_EQ(list.GetSelIndex(), -1);
        EXPECT_EQ(list.GetSelString(selected, 255), -1);
        EXPECT_EQ(selected, "25");
        EXPECT_FALSE(list.Delete(2));
        EXPECT_EQ(Entries(list), (std::vector<std::string>{"128", "512"}));
        list.SetSelIndex(9);
        EXPECT_EQ(list.GetSelIndex(), -1);
        EXPECT_EQ(list.At(9), "");
    }
}

}  // namespace
}  // namespace lp
