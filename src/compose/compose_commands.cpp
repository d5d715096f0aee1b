#include "compose/compose_commands.h"

#include "compose/compose_dialogs.h"
#include "compose/internet_line.h"
#include "compose/reply.h"
#include "compose/send.h"
#include "compose/spelling.h"
#include "compose/tagline_setup.h"
#include "platform/sound.h"
#include "tables/command_ids.h"
#include "tables/sound_events.h"
#include "state/app_state.h"
#include "state/command_context.h"
#include "state/command_table.h"
#include "view/line_marks.h"

namespace lp {

void RegisterComposeCommands(CommandTable& commands, const CommandContext& c) {
    commands.Register(command::kReply,
                      [&c] { ReplyToMessage(c.state, c.edit, c.marks.MarkedLines(), c.ui, c.composeView); });
    commands.Register(command::kInternet, [&c] { PlaceInternetHeader(c.state, c.edit, c.composeDialogs); });
    commands.Register(command::kTaglines, [&c] {
        c.sound.Play(sound::kTaglines);
        c.composeDialogs.RunTaglineSetup(c.state, c.tags, c.sound);
    });
    commands.Register(command::kSpellCheck, [&c] { CheckSpelling(c.reading, c.composeDialogs); });
    commands.Register(command::kSpelling, [&c] {
        c.sound.Play(sound::kSpellButton);
        c.state.spellGrab.clear();
        c.composeDialogs.RunSpellSetup(c.state, c.edit, c.sound);
    });
    commands.Register(command::kNew, [&c] { ClearEditBox(c.state, c.edit, c.ui, c.composeView); });
    commands.Register(command::kSend, [&c] {
        SendOutcome outcome = SendToOutbox(c.state, c.tags, c.edit, c.composeDialogs, c.ui, c.sound, LocalTimeNow);
        if (outcome == SendOutcome::kSent)
            c.window.ShowSentMessage();
        else
            c.composeView.PaintHeader();
    });
}

}  // namespace lp
