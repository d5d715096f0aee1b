#include "tools/system_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/settings.h"
#include "platform/ui.h"
#include "support/fake_ports.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using ::testing::ElementsAre;

class SystemSetupTest : public ::testing::Test {
protected:
    SystemSetupTest() { setup.SetUp(); }

    test::ScriptedUi ui;
    Settings settings;
    test::RecordingWindow window;
    SystemSetup setup{settings, window, ui};
};

TEST_F(SystemSetupTest, OpensOnTheSettingsAndTheTitleMode) {
    settings.askEraseWorkAtStart = 0;
    settings.askEraseWorkAtExit = 1;
    settings.buttonBar = 2;
    settings.quoteBox = 0;
    settings.leftMargin = 4;
    window.titleMode = 0;
    setup.SetUp();
    const SystemFields& f = setup.fields();
    EXPECT_FALSE(f.askEraseWorkAtStart);
    EXPECT_TRUE(f.askEraseWorkAtExit);
    EXPECT_EQ(f.buttonBar, 2);
    EXPECT_EQ(f.titleMode, 0);
    EXPECT_FALSE(f.quoteBox);
    EXPECT_EQ(f.taglineSeparator, "254");
    EXPECT_EQ(f.quoteSeparator, "62");
    EXPECT_EQ(f.tearlineChar, "45");
    EXPECT_EQ(f.leftMargin, "4");
    EXPECT_EQ(f.rightMargin, "70");
}

TEST_F(SystemSetupTest, OkStoresTheChoicesAndSetsTheWindow) {
    SystemFields& f = setup.fields();
    f.askEraseWorkAtStart = false;
    f.askEraseWorkAtExit = true;
    f.buttonBar = 2;
    f.titleMode = 0;
    f.quoteBox = false;
    f.quoteSeparator = "124";
    setup.Ok();
    EXPECT_EQ(settings.askEraseWorkAtStart, 0);
    EXPECT_EQ(settings.askEraseWorkAtExit, 1);
    EXPECT_EQ(settings.buttonBar, 2);
    EXPECT_THAT(window.bars, ElementsAre(2));
    EXPECT_EQ(window.titleMode, 0);
    EXPECT_EQ(settings.quoteBox, 0);
    EXPECT_EQ(settings.quoteSeparator, 124);

    f.buttonBar = 1;
    f.titleMode = 1;
    setup.Ok();
    EXPECT_EQ(settings.buttonBar, 1);
    EXPECT_THAT(window.bars, ElementsAre(2, 1));
    EXPECT_EQ(window.titleMode, 1);
}

// Left is never offered; were it chosen, the layout would stay as it is.
TEST_F(SystemSetupTest, ButtonBarLeftLeavesTheLayout) {
    setup.fields().buttonBar = 0;
    setup.Ok();
    EXPECT_EQ(settings.buttonBar, 0);
    EXPECT_TRUE(window.bars.empty());
}

struct NumberCase {
    const char* text;
    int taglineSeparator, quoteSeparator, tearlineChar, leftMargin, rightMargin;
};

// The same text typed into all five number fields, and what each stores
// (the settings start at 254, 62, 45, 8, 70).
TEST_F(SystemSetupTest, NumbersAreReadAsThreeCharactersThenBounded) {
    const NumberCase cases[] = {
        {"1234", 123, 123, 123, 67, 77},  // only "123" is read
        {"", 254, 62, 45, 8, 70},         // a failed parse keeps the value
        {"ab", 254, 62, 45, 8, 70},
        {"0", 254, 62, 45, 0, 10},
        {"300", 254, 62, 45, 67, 77},
        {"-5", 254, 62, 45, 0, 10},
        {"10", 254, 62, 45, 10, 10},  // a line feed would break the message
        {"13", 254, 62, 45, 13, 13},  // so would a carriage return
        {"227", 254, 62, 45, 67, 77}, // and the QWK body's line end
        {"226", 226, 226, 226, 67, 77},
        {"255", 255, 255, 255, 67, 77},
        {"1", 1, 1, 1, 1, 10},
        {" 42", 42, 42, 42, 42, 42},
        {"$7E", 126, 126, 126, 67, 77},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        settings = Settings{};
        SystemFields& f = setup.fields();
        f.taglineSeparator = f.quoteSeparator = f.tearlineChar = f.leftMargin = f.rightMargin = c.text;
        setup.Ok();
        EXPECT_EQ(settings.taglineSeparator, c.taglineSeparator);
        EXPECT_EQ(settings.quoteSeparator, c.quoteSeparator);
        EXPECT_EQ(settings.tearlineChar, c.tearlineChar);
        EXPECT_EQ(settings.leftMargin, c.leftMargin);
        EXPECT_EQ(settings.rightMargin, c.rightMargin);
    }
}

// The margins are not checked against each other.
TEST_F(SystemSetupTest, MarginsAreBoundedEachOnItsOwn) {
    setup.fields().leftMargin = "60";
    setup.fields().rightMargin = "20";
    setup.Ok();
    EXPECT_EQ(settings.leftMargin, 60);
    EXPECT_EQ(settings.rightMargin, 20);
}

TEST_F(SystemSetupTest, DefaultsAsksAndChangesNothingWhateverTheAnswer) {
    for (int answer : {kAnswerYes, kAnswerNo}) {
        SCOPED_TRACE(answer);
        ui.boxes.clear();
        setup.fields().leftMargin = "30";
        ui.Answer(answer);
        setup.Defaults();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "Reset system to defaults?");
        EXPECT_EQ(ui.boxes[0].caption, kCaption);
        EXPECT_EQ(ui.boxes[0].style, kBoxYesNo);
        EXPECT_EQ(setup.fields().leftMargin, "30");
        EXPECT_EQ(settings.leftMargin, 8);
    }
}

TEST_F(SystemSetupTest, HelpShowsItsFiveLines) {
    setup.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_THAT(ui.helpShown[0],
                ElementsAre("With this dialog you can setup the behavior and appearance of",
                            "various attributes of Larkpost.",
                            "The default settings are recommended, but you may change them.",
                            "The left and right margin settings are used by word wrap feature.",
                            "Click on default to reset all system settings to defaults."));
}

}  // namespace
}  // namespace lp
