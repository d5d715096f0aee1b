#pragma once
// Moving along a thread: to the message the one on show answers, and to the
// replies to it. Replies are visited in file order: Answered from a reply
// and then Next Reply goes on to the reply behind it, so the two together
// walk every reply to a message.

namespace lp {

struct Reading;

// Shows the message the one on show answers (Messages > Answered, Alt+Up).
void ShowAnsweredMessage(Reading& r);
// Shows the next reply to the message on show (Messages > Next Reply, Alt+Down).
void ShowNextReply(Reading& r);

}  // namespace lp
