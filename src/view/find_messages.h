#pragma once
// Messages "Find in Messages..." (Ctrl+F): the text asked for in FIND,
// searched with the window's progress, and the first message found in the
// source on show shown, scrolled to the text and marked.

#include "formats/message_search.h"

namespace lp {

struct CommandContext;
class Ui;

void FindInMessagesCommand(const CommandContext& c);
// Makes found the message on show: a database's found message opens that
// database first. The text is marked where the view can mark it. False
// when the message is no longer where it was found.
bool ShowFoundMessage(const CommandContext& c, const FoundMessage& found);
void FindInMessagesHelp(Ui& ui);

}  // namespace lp
