// The reply packet of an outbox holding a reply with long fields, for each
// way the packet in WORK announced what its system reads.
#include <gmock/gmock.h>

#include "compose/send.h"
#include "formats/headers_dat.h"
#include "formats/qwk_header.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "shell/exit_sequence.h"
#include "shell/shell_fixture.h"
#include "support/qwk_writer.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

const std::string kLongSubject = "Re: the modem that would not answer after midnight";

// As the send leaves it: the header's 25 characters, the kludge lines first.
std::string OutboxWithALongReply() {
    test::TestMessage reply;
    reply.num = "0";
    reply.to = "JOHN SMITH";
    reply.from = "JANE DOE";
    reply.subj = kLongSubject.substr(0, 25);
    reply.lines = LongFieldKludges("JOHN SMITH", kLongSubject);
    reply.lines.push_back("Hello John.");
    test::TestMessage plain;
    plain.to = "ALL";
    plain.subj = "Picnic";
    std::string file = test::MessageFile({reply, plain});
    return test::Field("LARKBBS", 128) + file.substr(128);
}

class LongReplyExitTest : public test::ShellTest {
protected:
    LongReplyExitTest() {
        SetUpProgram();
        for (const char* d : {"QWK", "REP", "WORK", "BACKUPS", "OUTBOX"}) dir.MakeDir(d);
        state.packetInfo().bbsName = "LARK BBS";
        state.packetInfo().packetId = "1,LARKBBS";
        DeriveReplyNames(state.packetInfo());
        outbox = OutboxWithALongReply();
        dir.Write("OUTBOX/LARKBBS.MSG", outbox);
    }
    void Exit(ShellPorts& with) { ExitSequence(state, with, {40, 124, 712, 474}); }
    std::string outbox;
};

// Looks into OUTBOX/PACKING while the archiver "runs".
class LookingProcesses : public test::FakeProcesses {
public:
    explicit LookingProcesses(std::string packing) : packing_(std::move(packing)) {}
    ProcessResult Run(const std::vector<std::string>& arguments, const std::string& directory) override {
        seen = test::NamesIn(packing_);
        return FakeProcesses::Run(arguments, directory);
    }
    std::vector<std::string> seen;

private:
    std::string packing_;
};

TEST_F(LongReplyExitTest, TheReplyPacketCarriesTheLongFieldsAsTheSystemReadsThem) {
    struct Case {
        const char* name;
        std::vector<const char*> announced;  // files beside CONTROL.DAT in WORK
        bool packetInWork;
        bool headersDat;   // the reply packet holds one
        bool kludgesKept;  // its .MSG is the outbox file as it is
    } cases[] = {
        {"HEADERS.DAT and QWKE", {"HEADERS.DAT", "TOREADER.EXT"}, true, true, true},
        {"HEADERS.DAT alone", {"HEADERS.DAT"}, true, true, false},
        {"QWKE alone", {"TOREADER.EXT"}, true, false, true},
        {"nothing announced", {}, true, false, true},
        {"no packet in WORK", {}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir out;
        if (c.packetInWork) dir.Write("WORK/CONTROL.DAT", "x");
        for (const char* file : c.announced) dir.Write(std::string("WORK/") + file, "x");
        Exit(ports);  // Save them to a reply packet? Yes
        UnpackResult unpacked = UnpackFlat(dir.File("REP/LARKBBS.REP"), out.path());
        ASSERT_TRUE(unpacked.ok) << unpacked.error;
        if (c.headersDat)
            EXPECT_THAT(unpacked.written, UnorderedElementsAre("LARKBBS.MSG", "HEADERS.DAT"));
        else
            EXPECT_THAT(unpacked.written, ElementsAre("LARKBBS.MSG"));

        const std::string packed = out.Read("LARKBBS.MSG");
        EXPECT_EQ(packed == outbox, c.kludgesKept);
        if (!c.kludgesKept) {
            EXPECT_EQ(packed.find("Subject: "), std::string::npos);
            EXPECT_NE(packed.find("Hello John.\xE3"), std::string::npos);
        }
        if (c.headersDat) {
            QwkHeader header = HeaderFromBytes(std::string_view(packed).substr(128));
            std::optional<LongFields> fields = HeadersDat::Read(out.path()).FieldsFor(128, header);
            ASSERT_TRUE(fields);
            EXPECT_EQ(fields->subject, kLongSubject);
            EXPECT_EQ(fields->to, "");
        }
        // What packing made is gone again; the outbox stays as it was.
        EXPECT_THAT(test::NamesIn(dir.File("OUTBOX")), ElementsAre("LARKBBS.MSG"));
        EXPECT_EQ(dir.Read("OUTBOX/LARKBBS.MSG"), outbox);
        RemoveFile(dir.File("REP/LARKBBS.REP"));
    }
}

TEST_F(LongReplyExitTest, HeadersDatThatCannotBeWrittenStopsThePackingAndSaysWhy) {
    dir.MakeDir("OUTBOX/HEADERS.DAT");  // a directory in its place
    Exit(ports);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_THAT(ui.boxes[1].text, StartsWith("\r\nPKZip failed!\r\n\r\n"));
    EXPECT_NE(ui.boxes[1].text.find("HEADERS.DAT"), std::string::npos);
    EXPECT_FALSE(FileExists(dir.File("REP/LARKBBS.REP")));
    EXPECT_EQ(dir.Read("OUTBOX/LARKBBS.MSG"), outbox);
}

TEST_F(LongReplyExitTest, AnOutsideArchiverGetsHeadersDatAfterTheCopyOfTheOutbox) {
    state.paths().archiver = "zip -j";
    dir.Write("WORK/CONTROL.DAT", "x");
    dir.Write("WORK/HEADERS.DAT", "x");
    LookingProcesses looking(dir.File("OUTBOX/PACKING"));
    ShellPorts with{ui, sound, looking, dialogs, view, progress};
    Exit(with);
    ASSERT_EQ(looking.runs.size(), 1u);
    EXPECT_THAT(looking.runs[0], ElementsAre("zip", "-j", dir.File("REP/LARKBBS.REP"),
                                             dir.File("OUTBOX/PACKING/LARKBBS.MSG"), dir.File("OUTBOX/HEADERS.DAT")));
    EXPECT_THAT(looking.seen, ElementsAre("LARKBBS.MSG"));
    EXPECT_FALSE(DirectoryExists(dir.File("OUTBOX/PACKING")));
    EXPECT_FALSE(FileExists(dir.File("OUTBOX/HEADERS.DAT")));
}

}  // namespace
}  // namespace lp
