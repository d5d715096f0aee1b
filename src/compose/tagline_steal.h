#pragma once
// Stealing taglines from what other people wrote: by hand from the text
// selected in MessageEdit (button 509), or each time a message is shown,
// from the line under its tearline. Both go through the small dialog
// STEALTAG ("Stealing Tagline..."), where the user may edit the tagline and
// turn the grabbing off.

#include <string>

namespace lp {

struct AppState;
struct TaglineState;
class ComposeDialogs;
class EditBox;
class Ui;

// The grab buffer holds at most this many characters.
inline constexpr int kMaxGrabLength = 255;
// OK takes at most this many characters of the edited tagline.
inline constexpr int kMaxStolenLength = 249;

// What STEALTAG opens with, and what its OK gives back: the tagline in edit
// field 101, and check boxes 102 "stop stealing!" (autoGrabOff) and 103
// "stop asking!" (askGrabOff).
struct StealTagline {
    std::string text;
    bool stopStealing = false;
    bool stopAsking = false;
};

// The text under the tearline of the box's lines, as the grab at show time
// takes it; empty when there is none. The tearline is the last line longer
// than two characters that begins with "---" (the first line included); the
// line after it, longer than two characters, holds two separators (byte
// 254, or else "*", each time) and the tagline begins two characters after
// the second. A tearline on the last line has nothing under it.
std::string TaglineUnderTearline(const EditBox& edit);

// At the end of showing a message, unless autoGrabOff: offers the tagline
// under the tearline in STEALTAG (not when askGrabOff, nor when there is
// none). OK with a text makes it the current tagline and appends it to
// lp.tag; OK with the text emptied says there is nothing to steal.
void GrabTaglineFromMessage(AppState& state, TaglineState& tags, const EditBox& edit, ComposeDialogs& dialogs,
                            Ui& ui);

// Button 509: offers the text selected in the box, its line breaks made
// blanks and cut to 255 characters, in STEALTAG. OK makes the edited text
// the current tagline and, when it is not empty, appends it to lp.tag.
void StealSelectedTagline(AppState& state, const EditBox& edit, ComposeDialogs& dialogs, Ui& ui);

}  // namespace lp
