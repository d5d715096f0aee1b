// Loading packets of today's systems: the long fields of HEADERS.DAT and of
// kludge lines in the message selector's lines, the personal and to-ALL
// lists on the header's copies, a damaged HEADERS.DAT, and an outbox reply
// whose long subject travels in kludge lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "compose/send.h"
#include "formats/headers_dat.h"
#include "intake/loader.h"
#include "support/fake_ports.h"
#include "support/program_directory.h"
#include "support/qwke_packet.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using ::testing::ElementsAre;

class NoProgress : public LoadProgress {
public:
    void Open() override {}
    void Show(int32_t, int64_t, int64_t) override {}
};

class LoaderLongFieldsTest : public test::ProgramDirectoryTest {
protected:
    void Load(MessageSource source = MessageSource::kInbox, std::string file = "MESSAGES.DAT") {
        SelectSource(state, source, std::move(file));
        LoadMessages(state, ui, sound, progress);
    }
    void LoadSample(const test::QwkePacket& packet) {
        test::WriteQwkePacket(dir.File("WORK"), packet);
        state.packetInfo().userName = packet.control.userName;
        Load();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < state.MessageSelector.Count(); ++i) lines.push_back(state.MessageSelector.Line(i));
        return lines;
    }
    static std::string Padded(std::string text) {
        text.resize(25, ' ');
        return text;
    }

    test::ScriptedUi ui;
    test::RecordingSound sound;
    NoProgress progress;
};

// The sample's lines: the ASCII long texts begin with their header copies,
// so those lines are as before; the UTF-8 texts are converted to CP437.
const std::vector<std::string> kSampleLines = {
    "Maximilian Featherstoneha > Everybody on the Lark net : Re: Moving the weekly mee",
    "Jos\x82 N\xA3\xA4"
    "ez > Zo\x89" +
        std::string(22, ' ') +
        " : Cr\x8Ame br\x96l\x82"
        "e f\x81r alle ? ?",
    "Bartholomew Quackenbush-S > JOHN SMITH                : A subject that goes on we",
    "SAM SYSOP > ALL                       : Plain                    ",
};

TEST_F(LoaderLongFieldsTest, TheSelectorLinesShowTheLongTextsCutToTheirWidth) {
    LoadSample(test::LongFieldsSample());
    EXPECT_EQ(Lines(), kSampleLines);
    EXPECT_TRUE(state.abilities.qwke);
    EXPECT_TRUE(state.AnnouncesUtf8());
    // Kept per message: the two messages whose kludges agree with their
    // headers, not the forwarded letter's "From:" line.
    ASSERT_EQ(state.kludgeFields.size(), 2u);
    EXPECT_EQ(state.kludgeFields[0].first, 128);
    EXPECT_EQ(state.kludgeFields[1].first, 768);
    EXPECT_EQ(state.kludgeFields[1].second.subject, "A subject that goes on well past twenty-five");
    EXPECT_EQ(state.LongFieldsOf(512).subject, "Crème brûlée für alle – 甘い");
    EXPECT_TRUE(state.LongFieldsOf(512).utf8);
    EXPECT_TRUE(state.LongFieldsOf(1152).to.empty());
    // The lists the dialogs offer keep the header copies.
    EXPECT_TRUE(state.SubjectList.ContainsNoCase("A subject that goes on we"));
}

// A long text that differs from its header copy beyond case (an upper-case
// copy, a copy converted from UTF-8) shows in the line; the personal and
// to-ALL lists still go by the copy, as for every message.
TEST_F(LoaderLongFieldsTest, ThePersonalAndToAllListsGoByTheHeaderCopies) {
    test::QwkeMessage toAll;
    toAll.to = "All members of the Lark network";
    toAll.from = "Sam Sysop";
    toAll.subject = "Meeting";
    test::QwkeMessage toJohn = toAll;
    toJohn.to = "John Smithers-Jones of Springfield";
    std::vector<test::QwkeMessage> messages = {toAll, toJohn};
    std::vector<test::TestMessage> written = {test::Written(toAll), test::Written(toJohn)};
    written[0].to = "ALL";  // as the 1990 layout wants it
    written[0].from = written[1].from = "SAM SYSOP";
    written[1].to = "JOHN SMITH";
    dir.Write("WORK/control.dat", test::ControlDat({}));
    dir.Write("WORK/MESSAGES.DAT", test::MessageFile(written));
    dir.Write("WORK/HEADERS.DAT", test::HeadersDatText(messages));
    state.packetInfo().userName = "JOHN SMITH";
    Load();

    // A short ASCII text is the header's copy (HEADERS.DAT keeps no such text).
    EXPECT_THAT(Lines(), ElementsAre("SAM SYSOP > All members of the Lark n : Meeting" + std::string(18, ' '),
                                     "SAM SYSOP > John Smithers-Jones of Sp : Meeting" + std::string(18, ' ')));
    EXPECT_EQ(state.allCount, 1);
    EXPECT_EQ(state.personalCount, 1);
    EXPECT_EQ(state.viewMode, ViewMode::kPersonal);
}

// Damage of every kind leaves the load as without HEADERS.DAT: the same
// lines (the kludges still give theirs), lists and counts, no long field
// taken from a section that does not fit.
TEST_F(LoaderLongFieldsTest, ADamagedHeadersDatChangesNothing) {
    test::QwkePacket without = test::LongFieldsSample();
    without.writeHeadersDat = false;
    LoadSample(without);
    const std::vector<std::string> lines = Lines();
    const int32_t personal = state.personalCount, all = state.allCount, total = state.totalCount;
    ASSERT_EQ(total, 4);
    ASSERT_NE(lines, kSampleLines);  // the UTF-8 line comes from HEADERS.DAT only

    struct Case {
        const char* name;
        std::optional<test::HeadersDamage> damage;
    } cases[] = {{"not hex", test::HeadersDamage::kNotHex},
                 {"shifted", test::HeadersDamage::kShiftedOffsets},
                 {"off block", test::HeadersDamage::kOffBlock},
                 {"zero bytes", test::HeadersDamage::kZeroBytes},
                 {"huge", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::QwkePacket packet = test::LongFieldsSample();
        if (c.damage) packet.headersDat = test::DamagedHeadersDat(packet.messages, *c.damage);
        test::WriteQwkePacket(dir.File("WORK"), packet);
        if (!c.damage)
            std::filesystem::resize_file(dir.File("WORK/HEADERS.DAT"), static_cast<uintmax_t>(kMaxHeadersDatBytes) + 1);
        Load();
        EXPECT_EQ(Lines(), lines);
        EXPECT_EQ(state.totalCount, total);
        EXPECT_EQ(state.personalCount, personal);
        EXPECT_EQ(state.allCount, all);
        EXPECT_TRUE(state.LongFieldsOf(512).subject.empty());
        EXPECT_EQ(state.LongFieldsOf(128).subject, "Re: Moving the weekly meeting to Thursday evening");  // its kludge
    }
}

// A reply written with its long subject in kludge lines at the top of its
// body, as the sender writes them, loads from the outbox with that subject,
// and a plain reply beside it loads as always.
TEST_F(LoaderLongFieldsTest, AnOutboxReplyKeepsItsLongSubject) {
    const std::string subject = "Re: Moving the weekly meeting to Thursday evening, and the room";
    test::TestMessage reply;
    reply.to = "MAXIMILIAN FEATHERSTONEHA";
    reply.from = "JOHN SMITH";
    reply.subj = subject.substr(0, 25);
    reply.lines = LongFieldKludges("MAXIMILIAN FEATHERSTONEHA", subject);
    reply.lines.push_back("Thursday suits me.");
    test::TestMessage plain;
    plain.to = "ALL";
    plain.from = "JOHN SMITH";
    plain.subj = "Short";
    plain.lines = {"Subject: Short", "Hello."};
    dir.Write("OUTBOX/LARKBBS.MSG", test::MessageFile({reply, plain}));
    Load(MessageSource::kOutbox, "LARKBBS.MSG");

    ASSERT_EQ(state.totalCount, 2);
    EXPECT_EQ(state.MessageSelector.SubjectField(0), subject.substr(0, 25));
    EXPECT_EQ(state.LongFieldsOf(128).subject, subject);
    EXPECT_EQ(state.MessageSelector.Line(1), "JOHN SMITH > " + Padded("ALL") + " : " + Padded("Short"));
}

}  // namespace
}  // namespace lp
