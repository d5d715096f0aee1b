// larkpost-inspect --headers over packets with HEADERS.DAT, kludge lines
// and UTF-8 texts, whole and damaged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "formats/headers_dat.h"
#include "intake/packet_inspector.h"
#include "support/qwke_packet.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The lines of out that start with one of the prefixes, in order.
std::vector<std::string> LinesOf(const std::string& out, std::vector<std::string> prefixes) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        for (const auto& prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

std::string Inspect(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    auto options = ParseInspectArguments(arguments, err);
    EXPECT_TRUE(options) << err.str();
    if (!options) return {};
    EXPECT_EQ(RunInspector(*options, out, err), 0) << err.str();
    return out.str();
}

const std::vector<std::string> kHeaderLines = {
    "header: 128 | Maximilian Featherstonehaugh | Everybody on the Lark network | "
    "Re: Moving the weekly meeting to Thursday evening | cp437",
    "header: 512 | José Núñez | Zoë | Crème brûlée für alle – 甘い | utf-8",
    "header: 768 | Bartholomew Quackenbush-Smythe | JOHN SMITH | A subject that goes on well past twenty-five | cp437",
    "header: 1152 | SAM SYSOP | ALL | Plain | cp437",
};

TEST(InspectHeaders, PrintsTheLongFieldsInTheirCharset) {
    test::TempDir dir;
    test::WriteQwkePacket(dir.path(), test::LongFieldsSample());
    std::string out = Inspect({"--headers", dir.path()});
    EXPECT_THAT(LinesOf(out, {"abilities: ", "headersDat: "}),
                ::testing::ElementsAre("abilities: HEADERS.DAT QWKE UTF-8", "headersDat: 2 sections"));
    EXPECT_EQ(LinesOf(out, {"header: "}), kHeaderLines);
    // The message selector's lines are as before: the 25-character fields.
    EXPECT_THAT(out, HasSubstr("message: 128 : Maximilian Featherstoneha > Everybody on the Lark net : "));

    EXPECT_EQ(LinesOf(Inspect({"--headers", "--lines", "1", dir.path()}), {"header: "}),
              std::vector<std::string>{kHeaderLines[0]});
    std::string plain = Inspect({dir.path()});
    EXPECT_THAT(plain, Not(HasSubstr("header: ")));
    EXPECT_THAT(plain, Not(HasSubstr("abilities: ")));
}

TEST(InspectHeaders, APacketOfTheOldLayoutShowsItsHeaderFields) {
    test::TempDir dir;
    test::QwkePacket packet = test::LongFieldsSample();
    packet.writeHeadersDat = false;
    packet.doorId.reset();
    packet.toReader.reset();
    for (auto& m : packet.messages) m.kludges = false;
    test::WriteQwkePacket(dir.path(), packet);
    std::string out = Inspect({"--headers", dir.path()});
    EXPECT_THAT(LinesOf(out, {"abilities: ", "headersDat: "}), ::testing::ElementsAre("abilities: none"));
    // The UTF-8 bytes of the second message are CP437 characters here.
    EXPECT_EQ(LinesOf(out, {"header: "}),
              (std::vector<std::string>{
                  "header: 128 | Maximilian Featherstoneha | Everybody on the Lark net | Re: Moving the weekly mee | "
                  "cp437",
                  "header: 384 | Jos├⌐ N├║├▒ez | Zo├½ | Cr├¿me br├╗l├⌐e f├╝r alle | cp437",
                  "header: 640 | Bartholomew Quackenbush-S | JOHN SMITH | A subject that goes on we | cp437",
                  "header: 896 | SAM SYSOP | ALL | Plain | cp437"}));
}

// A damaged HEADERS.DAT changes nothing: the 25-character fields (or the
// kludges) stay, and the UTF-8 body is still found by DOOR.ID's word.
TEST(InspectHeaders, ADamagedHeadersDatChangesNothing) {
    const std::string shortLine0 = "header: 128 | Maximilian Featherstonehaugh | Everybody on the Lark network | "
                                   "Re: Moving the weekly meeting to Thursday evening | cp437";  // from its kludges
    const std::string shortLine1 = "header: 512 | José Núñez | Zoë | Crème brûlée für alle | utf-8";
    struct Case {
        const char* name;
        std::optional<test::HeadersDamage> damage;
        bool huge;
        const char* status;
    } cases[] = {
        {"shifted", test::HeadersDamage::kShiftedOffsets, false, "headersDat: 2 sections"},
        {"not hex", test::HeadersDamage::kNotHex, false, "headersDat: 0 sections"},
        {"zero bytes", test::HeadersDamage::kZeroBytes, false, "headersDat: 0 sections"},
        {"huge", std::nullopt, true, "headersDat: refused, larger than 67108864 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::QwkePacket packet = test::LongFieldsSample();
        if (c.damage) packet.headersDat = test::DamagedHeadersDat(packet.messages, *c.damage);
        test::WriteQwkePacket(dir.path(), packet);
        if (c.huge)
            std::filesystem::resize_file(dir.File("HEADERS.DAT"), static_cast<uintmax_t>(kMaxHeadersDatBytes) + 1);
        std::string out = Inspect({"--headers", dir.path()});
        EXPECT_THAT(LinesOf(out, {"headersDat: "}), ::testing::ElementsAre(c.status));
        EXPECT_EQ(LinesOf(out, {"header: "}),
                  (std::vector<std::string>{shortLine0, shortLine1, kHeaderLines[2], kHeaderLines[3]}));
    }
}

}  // namespace
}  // namespace lp
