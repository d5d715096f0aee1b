#include "view/view_commands.h"

#include "tables/command_ids.h"
#include "state/app_state.h"
#include "state/command_context.h"
#include "state/command_table.h"
#include "view/find_messages.h"
#include "view/help_commands.h"
#include "view/message_details.h"
#include "view/message_statistics.h"
#include "view/navigation.h"
#include "view/thread_navigation.h"
#include "view/run_programs.h"
#include "view/text_commands.h"
#include "view/text_files.h"
#include "view/twit_setup.h"
#include "view/view_dialogs.h"

namespace lp {

void RegisterViewCommands(CommandTable& commands, const CommandContext& c) {
    Reading& r = c.reading;
    commands.Register(command::kPersonal, [&r] { SetViewMode(r, ViewMode::kPersonal); });
    commands.Register(command::kAll, [&r] { SetViewMode(r, ViewMode::kAll); });
    commands.Register(command::kOther, [&r] { SetViewMode(r, ViewMode::kOther); });
    commands.Register(command::kFirst, [&r] { FirstMessage(r); });
    commands.Register(command::kNext, [&r] { NextMessage(r); });
    commands.Register(command::kPrevious, [&r] { PreviousMessage(r); });
    commands.Register(command::kLast, [&r] { LastMessage(r); });
    commands.Register(command::kAnsweredMessage, [&r] { ShowAnsweredMessage(r); });
    commands.Register(command::kNextReply, [&r] { ShowNextReply(r); });
    commands.Register(command::kMessageList, [&r] { OpenMessageList(r); });
    commands.Register(command::kMessageListWindow, [&r] { r.view.OpenMessageListWindow(); });
    commands.Register(command::kConferenceList, [&r] { OpenConferenceList(r); });
    commands.Register(command::kDatabaseList, [&r] { OpenDatabaseList(r); });
    commands.Register(command::kSlideShow, [&r] { ToggleSlideShow(r); });
    commands.Register(command::kColorText, [&r] { ShowBodyAs(r, BodyView::kColorText); });
    commands.Register(command::kEditBox, [&r] { ShowBodyAs(r, BodyView::kEditBox); });
    commands.Register(command::kWelcome, [&r] { ShowWelcome(r); });
    commands.Register(command::kNews, [&r] { ShowNews(r); });
    commands.Register(command::kNewFiles, [&r] { ShowNewFiles(r); });
    commands.Register(command::kGoodbye, [&r] { ShowGoodbye(r); });
    commands.Register(command::kBulletins, [&c] { ShowBulletin(c.reading, c.viewDialogs); });
    commands.Register(command::kMessageDetails, [&c] { ShowMessageDetails(c.state, c.ui, c.viewDialogs); });
    commands.Register(command::kMessageStatistics, [&c] { ShowMessageStatistics(c.state, c.viewDialogs); });
    commands.Register(command::kFindInMessages, [&c] { FindInMessagesCommand(c); });
    commands.Register(command::kColors, [&c] {
        c.viewDialogs.RunColorsSetup(c.state.settings, c.state.viewColors);
        // A pick shows behind the dialog at once, so even after Cancel the
        // message is drawn again.
        if (c.state.totalCount > 0) ShowMessage(c.reading);
    });
    commands.Register(command::kTwits, [&c] {
        if (!c.viewDialogs.RunTwitSetup(c.state)) return;
        FilterAgain(c.state);
        c.window.RefreshSelectors();
        c.window.ShowSourceMessage();
    });
    RegisterHelpCommands(commands, c);
    RegisterTextCommands(commands, c);
    RegisterRunCommands(commands, c);
}

}  // namespace lp
