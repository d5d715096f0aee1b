#include "compose/typing_rules.h"

#include <string>

namespace lp {

namespace {

void PlaceCaretAtEndOf(EditBox& box, int line) {
    int end = box.LineStart(line) + box.LineLength(line);
    box.SetSelection(end, end);
}

void BreakAtLastBlank(EditBox& box, int line, int leftMargin) {
    const std::string text = box.LineText(line);
    const size_t blank = text.rfind(' ');
    // A word longer than the line runs on past the margin.
    if (blank == std::string::npos) return;

    const int lineStart = box.LineStart(line);
    if (static_cast<int>(blank) > leftMargin) {
        // The last blank of the whole line, even when the caret stands in
        // front of it: the user goes on typing at the end of the new line.
        const int at = lineStart + static_cast<int>(blank);
        box.SetSelection(at, at + 1);
        box.ReplaceSelection("\r\n");
        box.ReplaceSelection(std::string(static_cast<size_t>(leftMargin), ' '));
        PlaceCaretAtEndOf(box, line + 1);
        return;
    }

    // Only the indentation has blanks: the long word stays, and typing goes
    // on on a new line, which the indent rule indents at its first character.
    // With the caret at the start of the line (Enter in front of it, or a
    // Backspace that joined it to an empty line above) a break would push the
    // whole line down, as long as before, to be broken again without end: it
    // stays where it is.
    if (box.CaretPosition() == lineStart) return;
    box.ReplaceSelection("\r\n");
}

}  // namespace

void TypingRules::Apply(EditBox& box, const Settings& settings, bool editBusy) {
    if (editBusy || !box.IsModified()) return;
    int start = 0, end = 0;
    box.GetSelection(&start, &end);
    if (start != end) return;

    int line = box.LineOfPosition(end);
    int length = box.LineLength(line);
    if (length == settings.rightMargin + 1)
        WrapLine(box, line, settings.leftMargin);
    else if (length == 1)
        IndentLine(box, line, settings.leftMargin);
}

void TypingRules::WrapLine(EditBox& box, int line, int leftMargin) {
    wrapInProgress_ = true;
    BreakAtLastBlank(box, line, leftMargin);
    wrapInProgress_ = false;
}

void TypingRules::IndentLine(EditBox& box, int line, int leftMargin) {
    if (wrapInProgress_) return;
    const std::string text = box.LineText(line);
    if (text.empty() || text[0] == ' ') return;
    const int lineStart = box.LineStart(line);
    box.SetSelection(lineStart, lineStart);
    box.ReplaceSelection(std::string(static_cast<size_t>(leftMargin), ' '));
    PlaceCaretAtEndOf(box, line);
}

}  // namespace lp
