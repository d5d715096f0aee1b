#pragma once
// A QWK body into the lines of the message view. QWK ends each line with the
// byte 227 (0xE3) instead of CR LF, and pads the last 128-byte block with
// blanks; the view keeps the lines with CR LF, the way the edit box holds them.

#include <string>
#include <string_view>
#include <vector>

#include "formats/body_text.h"

namespace lp {

struct SplitBodyResult {
    // For MessageEdit: every line followed by CR LF, so in the box the text
    // ends with an empty last line (a body without any 0xE3 is that line alone).
    std::string text;
    bool hasAtXCodes = false;   // "@X" anywhere in the body
    bool hasAnsiCodes = false;  // ESC "[" anywhere, unless there are @X codes
    // Neither of the above, and at least two Ctrl-A colour codes (HasCtrlACodes).
    bool hasCtrlACodes = false;
    // None of the above, and at least two pipe codes before text (HasPipeCodes).
    bool hasPipeCodes = false;
    // The body had to be repaired or cut; the caller sets its skipSoundOnce
    // so the arrival sound does not play for it.
    bool skipSoundOnce = false;
};

// body: the (NumBlocks - 1) x 128 bytes behind the header, of any length.
// The text is ShownBodyText (formats/body_text.h): the lines as the view
// shows them; the code flags look at the whole body.
SplitBodyResult SplitBody(std::string_view body);
SplitBodyResult SplitBody(std::string_view body, bool utf8);


// At least two Ctrl-A codes that set colours (IsCtrlAColorOperand): one
// Ctrl-A is as likely the face CP437 draws for it.
bool HasCtrlACodes(std::string_view body);

// At least two pipe codes (PipeCodeAt) that colour text: after the code and
// any codes right behind it comes a byte that is not a "|", a digit or the
// end of a line. So numbers in a table ("|12|15|", "| 12 |") and a "|" in
// prose keep a body plain.
bool HasPipeCodes(std::string_view body);

// The lines of a text the way the edit box counts them: CR LF ends a line (a
// lone CR or LF is a character of it), and a text that ends with a break has
// an empty last line behind it; there is always at least one line. The
// renderers read these, so every view shows the same lines under the same
// numbers.
std::vector<std::string> LinesOfText(std::string_view text);
// The same lines as views into text, for a text too long to copy line by line.
std::vector<std::string_view> LineViewsOfText(std::string_view text);

}  // namespace lp
