#include "intake/handed_packet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "state/app_state.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::HasSubstr;

class HandedPacketTest : public ::testing::Test {
protected:
    HandedPacketTest() {
        state.programDirectory = program.path();
        state.paths().qwkDir = "QWK";
        program.MakeDir("QWK");
    }
    test::TempDir program, elsewhere;
    AppState state;
};

TEST_F(HandedPacketTest, TakesTheFirstFreeNameAndLeavesTheOriginal) {
    struct Case {
        const char* name;
        std::vector<std::string> inQwk;
        std::string handed, taken;
    } cases[] = {
        {"a free name", {}, "LARKBBS.QWK", "LARKBBS.QWK"},
        {"its name taken", {"LARKBBS.QWK"}, "LARKBBS.QWK", "LARKBBS.QW1"},
        {"two taken", {"LARKBBS.QWK", "LARKBBS.QW1"}, "LARKBBS.QWK", "LARKBBS.QW2"},
        {"lower case", {"larkbbs.qwk"}, "larkbbs.qwk", "larkbbs.qw1"},
        {"no extension", {"MAIL"}, "MAIL", "MAIL.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir here;
        state.programDirectory = here.path();
        here.MakeDir("QWK");
        for (const std::string& name : c.inQwk) here.Write("QWK/" + name, "kept");
        const std::string path = elsewhere.Write(c.handed, "a packet " + std::string(c.name));
        const HandedPacket packet = TakeHandedPacket(state, path);
        ASSERT_TRUE(packet.taken.ok) << packet.taken.error;
        EXPECT_EQ(packet.name, c.taken);
        EXPECT_EQ(here.Read("QWK/" + c.taken), "a packet " + std::string(c.name));
        for (const std::string& name : c.inQwk) EXPECT_EQ(here.Read("QWK/" + name), "kept");
        EXPECT_TRUE(FileExists(path));
    }
}

TEST_F(HandedPacketTest, RefusesAReplyPacketAMissingFileAndAFullRowOfNames) {
    program.Write("QWK/FULL.QWK", "kept");
    for (int n = 1; n <= 9; ++n) program.Write("QWK/FULL.QW" + std::to_string(n), "kept");
    struct Case {
        const char* name;
        std::string path, says;
    } cases[] = {
        {"a reply packet", elsewhere.Write("LARKBBS.REP", "replies"), "is a reply packet"},
        {"a numbered reply packet", elsewhere.Write("larkbbs.re1", "replies"), "is a reply packet"},
        {"no such file", elsewhere.File("GONE.QWK"), "there is no such file"},
        {"every name taken", elsewhere.Write("FULL.QWK", "one more"), "are all taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandedPacket packet = TakeHandedPacket(state, c.path);
        EXPECT_FALSE(packet.taken.ok);
        EXPECT_THAT(packet.taken.error, HasSubstr(c.says));
        EXPECT_TRUE(packet.name.empty());
    }
    EXPECT_EQ(test::NamesIn(program.File("QWK")).size(), 10u);  // nothing added
}

}  // namespace
}  // namespace lp
