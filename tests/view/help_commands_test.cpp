// The Help menu's commands: the tips, the about box and the manual.
#include <gtest/gtest.h>

#include "tables/sound_events.h"
#include "support/fake_ports.h"
#include "support/scripted_ui.h"
#include "view/help_commands.h"
#include "view/view_dialogs.h"

namespace lp {
namespace {

// Notes how many sounds had played when ABOUT came up.
class AboutDialogs : public ViewDialogs {
public:
    explicit AboutDialogs(const test::RecordingSound& sound) : sound_(sound) {}
    void RunAbout() override { soundsBeforeAbout.push_back(sound_.events.size()); }
    std::vector<size_t> soundsBeforeAbout;

private:
    const test::RecordingSound& sound_;
};

TEST(HelpCommands, IndexPlaysWinHelpAndShowsTheFiveTips) {
    test::ScriptedUi ui;
    test::RecordingSound sound;
    HelpIndex(ui, sound);
    EXPECT_EQ(sound.events, std::vector<int>{sound::kWinHelp});
    ASSERT_EQ(ui.helpShown.size(), 1u);
    ASSERT_EQ(ui.helpShown[0].size(), 5u);
    EXPECT_EQ(ui.helpShown[0].front(), "Windows help is not yet available, but will be soon.");
    EXPECT_EQ(ui.helpShown[0].back(), "To send message to outbox, click on Send.");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(HelpCommands, AboutPlaysWinHelpBeforeTheDialog) {
    test::RecordingSound sound;
    AboutDialogs dialogs(sound);
    About(dialogs, sound);
    EXPECT_EQ(sound.events, std::vector<int>{sound::kWinHelp});
    EXPECT_EQ(dialogs.soundsBeforeAbout, std::vector<size_t>{1});
}

TEST(HelpCommands, WriteHelpOpensTheManualOrSaysWriteFailed) {
    test::ScriptedUi ui;
    WriteHelp(ui);
    EXPECT_EQ(ui.manualShown, 1);
    EXPECT_TRUE(ui.boxes.empty());

    ui.manualOpens = false;
    WriteHelp(ui);
    EXPECT_EQ(ui.manualShown, 2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r\nWrite failed");
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");
    EXPECT_EQ(ui.boxes[0].style, kBoxStop);
}

}  // namespace
}  // namespace lp
