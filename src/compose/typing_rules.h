#pragma once
// The two rules that keep a message inside the margins while it is typed.
// MessageEdit never wraps by itself, so the rules put hard line breaks and
// blanks into the text: what the user sees is what is sent.
//
// The wrap rule: a line that grows to rightMargin + 1 characters is broken
// at its last blank, and the rest goes onto a new line indented by
// leftMargin blanks. The indent rule: a line that gets its first character
// (a non-blank one) is indented by leftMargin blanks.
//
// Both look only at the caret's line and only at exact lengths, so a paste
// that jumps past the margin, or a text the program put in, is left as it
// is; nothing ever re-wraps a whole text.

#include "formats/settings.h"
#include "platform/edit_box.h"

namespace lp {

class TypingRules {
public:
    // ApplyTypingRules: run from the box's change handler after every change,
    // the rules' own changes included (they are made from inside the run and
    // come back to it). Any other notification may run it too: a second run
    // on the same text finds nothing to do. The margins are read afresh on
    // every run.
    void Apply(EditBox& box, const Settings& settings, bool editBusy);

private:
    void WrapLine(EditBox& box, int line, int leftMargin);
    void IndentLine(EditBox& box, int line, int leftMargin);

    // Set while the wrap rule works on a line, so that the indent rule leaves
    // alone a line that the wrap itself has just begun.
    bool wrapInProgress_ = false;
};

}  // namespace lp
