#include "formats/headers_dat_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

// A file large enough to be read in several parts: one section for every
// offset in `offsets`, in that order, each naming its place in the file in
// a To longer than the header holds, with a line of padding as the
// producer writes many.
std::string LargeFile(const std::vector<int64_t>& offsets) {
    std::string text;
    for (size_t i = 0; i < offsets.size(); ++i) {
        // As the producer writes a section: Utf8 first, with " = ", every
        // other key as "Key: value".
        text += HeaderSectionName(offsets[i]) + "\n";
        text += "Utf8 = " + std::string(i % 3 == 0 ? "true" : "false") + "\n";
        text += "Organization: " + std::string(300, 'x') + "\n";
        text += "To: Written in place " + std::to_string(i) + " of this file\n\n";
    }
    return text;
}

int64_t OffsetOf(int message) { return 128 * (message + 1); }

// What a look-up gives, as text: the To, or "-" for no section.
std::string Shown(const std::optional<HeadersDat::SectionInfo>& info) {
    return info ? std::string(info->fields.to) + (info->extras.utf8 ? " utf8" : "") : "-";
}

std::optional<HeadersDat::SectionInfo> LookUp(HeadersDatReading& reading, int64_t offset,
                                              HeadersDatReading::Cursor& cursor) {
    HeadersDat::SectionInfo info;
    if (!reading.InfoAt(offset, cursor, info)) return std::nullopt;
    return info;
}

// The offsets asked, looked up through a
// reading in the order given, against the whole file's index.
void ExpectLookUpsAsTheWholeFile(const std::string& text, std::vector<int64_t> asked) {
    ASSERT_GT(text.size(), 8 * HeadersDatReading::kLeastPart);  // read in parts
    const HeadersDat whole = HeadersDat::Parse(text);
    auto reading = HeadersDatReading::Over(text);
    HeadersDatReading::Cursor cursor;
    // The first offset where they differ, and how.
    std::string differs;
    for (int64_t offset : asked) {
        const std::string got = Shown(LookUp(*reading, offset, cursor)), wanted = Shown(whole.InfoAt(offset));
        if (got != wanted && differs.empty()) differs = std::to_string(offset) + ": " + got + " / " + wanted;
    }
    EXPECT_EQ(differs, "");
    EXPECT_EQ(reading->AnyUtf8(), whole.anyUtf8());
    const HeadersDat finished = reading->Finish();
    EXPECT_EQ(finished.sections(), whole.sections());
    for (int64_t offset : asked) {
        const std::string got = Shown(finished.InfoAt(offset)), wanted = Shown(whole.InfoAt(offset));
        if (got != wanted && differs.empty()) differs = std::to_string(offset) + ": " + got + " / " + wanted;
    }
    EXPECT_EQ(differs, "") << "after Finish";
}

std::vector<int64_t> Ascending(int messages) {
    std::vector<int64_t> offsets;
    for (int m = 0; m < messages; ++m) offsets.push_back(OffsetOf(m));
    return offsets;
}

TEST(HeadersDatReading, LooksUpAsTheWholeFileInAnyOrderOfSectionsAndLookUps) {
    const std::vector<int64_t> every = Ascending(4000);
    std::vector<int64_t> descending = every;
    std::reverse(descending.begin(), descending.end());

    std::vector<int64_t> gaps;  // every third message has no section
    for (int m = 0; m < 4000; ++m)
        if (m % 3 != 1) gaps.push_back(OffsetOf(m));

    // The file's last part gives again a section of its first (the first
    // one stays) and one that belongs among its first ones.
    std::vector<int64_t> late = Ascending(4000);
    late.erase(late.begin() + 5);
    late.push_back(OffsetOf(0));
    late.push_back(OffsetOf(5));

    const HeadersDat lateWhole = HeadersDat::Parse(LargeFile(late));
    EXPECT_EQ(Shown(lateWhole.InfoAt(OffsetOf(0))), "Written in place 0 of this file utf8");
    EXPECT_EQ(Shown(lateWhole.InfoAt(OffsetOf(5))), "Written in place 4000 of this file");

    std::vector<int64_t> shuffled = Ascending(4000);
    for (size_t i = 0; i + 7 < shuffled.size(); i += 7) std::swap(shuffled[i], shuffled[i + 7]);

    struct Case {
        const char* name;
        std::vector<int64_t> sections;
    } cases[] = {
        {"ascending", every}, {"descending", descending}, {"gaps", gaps}, {"late", late}, {"shuffled", shuffled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = LargeFile(c.sections);
        ExpectLookUpsAsTheWholeFile(text, every);
        ExpectLookUpsAsTheWholeFile(text, descending);
    }
}

TEST(HeadersDatReading, ReadsAFileInPartsAsHeadersDatReadsIt) {
    test::TempDir dir;
    const std::string text = LargeFile(Ascending(3000));
    ASSERT_TRUE(ReplaceFileAtomically(JoinPath(dir.path(), "headers.dat"), text).ok);
    auto reading = HeadersDatReading::Start(dir.path());
    EXPECT_TRUE(reading->present());
    HeadersDatReading::Cursor cursor;
    EXPECT_EQ(Shown(LookUp(*reading, OffsetOf(2999), cursor)), "Written in place 2999 of this file");
    const HeadersDat read = reading->Finish();
    EXPECT_EQ(read.sections(), 3000);
    // The whole section is read again from the file.
    std::optional<HeaderSection> section = read.SectionAt(OffsetOf(1234));
    ASSERT_TRUE(section);
    EXPECT_EQ(section->Get("to"), "Written in place 1234 of this file");

    test::TempDir none;
    EXPECT_FALSE(HeadersDatReading::Start(none.path())->present());
    EXPECT_EQ(HeadersDatReading::Start(none.path())->Finish().sections(), 0);
}

}  // namespace
}  // namespace lp
