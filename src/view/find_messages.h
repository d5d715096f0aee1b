#pragma once
// Messages "Find in Messages..." (Ctrl+F): the text asked for in FIND,
// searched with the window's progress; what it found fills the Message
// List, and the first message found in the source on show is shown,
// scrolled to the text and marked.

#include "formats/message_search.h"

namespace lp {

struct CommandContext;
struct ListedResult;
class Ui;

void FindInMessagesCommand(const CommandContext& c);
// Makes found the message on show: a database's found message opens that
// database first. The text is marked where the view can mark it. False
// when the message is no longer where it was found.
bool ShowFoundMessage(const CommandContext& c, const FoundMessage& found);
// Enter on a row of the results in the Message List: its message shown as
// ShowFoundMessage shows it; a box when it is no longer there.
void OpenFoundResult(const CommandContext& c, const ListedResult& result);
void FindInMessagesHelp(Ui& ui);

}  // namespace lp
