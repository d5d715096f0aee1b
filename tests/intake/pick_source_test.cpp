#include "intake/pick_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/packet_info.h"
#include "formats/settings.h"
#include "formats/text.h"
#include "platform/load_progress.h"
#include "intake/open_packet.h"
#include "platform/text_buffer.h"
#include "state/app_state.h"
#include "support/program_directory.h"
#include "support/fake_ports.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;

class PickSourceTest : public test::ProgramDirectoryTest {
protected:
    PickSourceTest() {
        state.packetInfo().bbsName = "LARK BBS";
        state.packetInfo().packetId = "1,LARKBBS";
        DeriveReplyNames(state.packetInfo());
        dir.Write("WORK/MESSAGES.DAT", test::MessageFile({{}, {}, {}}));
        dir.Write("OUTBOX/LARKBBS.MSG", test::Field("LARKBBS", 128) + test::MessageBytes({}));
        dir.Write("INBOXES.DB", test::Field("INBOXes", 128) + test::MessageBytes({}) + test::MessageBytes({}));
        dir.Write("EMPTY.DB", test::Field("Empty", 128));
        FillDatabaseSelector(state, ui);
    }

    void Pick(const std::string& entry) {
        for (int i = 0; i < state.DatabaseSelector.Count(); ++i)
            if (TrailingBlanksTrimmed(state.DatabaseSelector.At(i)) == entry) state.DatabaseSelector.SetSelIndex(i);
        PickSource(state, edit, ui, sound, progress, [this] { ++shown; });
    }

    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    NoProgress progress;
    int shown = 0;
};

TEST_F(PickSourceTest, EachEntryNamesItsSourceExactly) {
    Pick("OUTBOX");
    EXPECT_EQ(state.settings.messageSource, MessageSource::kOutbox);
    EXPECT_EQ(state.settings.sourceFileName, "LARKBBS.MSG");
    EXPECT_EQ(state.totalCount, 1);
    Pick("INBOXes");  // a database, though its name holds INBOX
    EXPECT_EQ(state.settings.messageSource, MessageSource::kDatabase);
    EXPECT_EQ(state.settings.sourceFileName, "INBOXES.DB");
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_EQ(state.viewMode, ViewMode::kOther);
    Pick("INBOX");
    EXPECT_EQ(state.settings.messageSource, MessageSource::kInbox);
    EXPECT_EQ(state.totalCount, 3);
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PickSourceTest, EmptyDatabaseSaysSo) {
    edit.Append("the message on show");
    Pick("Empty");
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nThat database has no messages yet!!"));
    EXPECT_EQ(ui.boxes[0].style, kBoxInformation);
    EXPECT_EQ(edit.Text(), "");
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(state.lastDatabaseIndex, 0);  // Empty is the first of the names
}

}  // namespace
}  // namespace lp
