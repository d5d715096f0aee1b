#pragma once
// What the tagline manager (TAGLINES, "Setup Taglines") does: it lists the
// taglines of lp.tag in sorted order, adds, erases, imports and searches
// them (each change rewrites lp.tag at once), steps through them, and with
// OK settles the current tagline, the picking mode and the grabbing flags.
//
// The list's position is TaglineState::tagIndex, which the picks in
// sequence go on from after the dialog has closed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/string_list.h"

namespace lp {

struct AppState;
struct TaglineState;
class Sound;
class Ui;

// Add and Erase take this many characters of the edit text, OK this many.
inline constexpr int kMaxTaglineEditLength = 254;
inline constexpr int kMaxCurrentTaglineLength = 77;

// Radio buttons 526 to 529.
enum class TaglineMode { kDontChange, kSequence, kRandom, kGuessBest };

// The radio buttons and check boxes of the dialog: 519 "Auto-Grab Tagline",
// 520 "Ask When Auto-Grabbing", 530 "Conference Specific".
struct TaglineOptions {
    TaglineMode mode = TaglineMode::kRandom;
    bool autoGrab = true;
    bool askWhenGrabbing = true;
    bool conferenceSpecific = false;
};

// The five lines of the dialog's Help button.
const std::vector<std::string>& TaglineHelpLines();

class TaglineSetup {
public:
    TaglineSetup(AppState& state, TaglineState& tags, Ui& ui, Sound& sound);

    // The dialog's set-up: creates the default lp.tag when it is missing,
    // lists its lines and selects the entry that begins with the current
    // tagline. An lp.tag that cannot be read whole is reported and, for
    // this opening, never rewritten; a read-only one is reported at the
    // first change.
    void SetUp();

    // The user picked entry index in 521.
    void Select(int index);
    // Buttons 522 and 523, with the edit text of 521.
    void Add(std::string_view text);
    void Erase(std::string_view text);
    // Button 524: the lines of a text file go to the end of the list.
    void Import();
    // Buttons 501 and 502.
    void Next();
    void Last();
    // Button 513.
    void Search();
    // A click on the dialog's background picks a tagline as a send would.
    void PickAgain();
    // Button 205.
    void Help();
    // OK, with the edit text of 521 and the controls as the user left them.
    // Every other way out keeps the settings (changes to lp.tag stay).
    void Ok(std::string_view text, const TaglineOptions& chosen);

    // The entries of 521, in list order.
    const StringList& entries() const { return entries_; }
    // The entry 521 shows selected; -1 for none.
    int selected() const { return entries_.GetSelIndex(); }
    // What 533 shows.
    int shownCount() const { return shownCount_; }
    // What the edit field of 521 opens with: the selected entry, or the
    // current tagline when no entry begins with it.
    std::string openingText() const;
    // The controls as the settings set them at opening.
    TaglineOptions options() const;

private:
    // Rewrites lp.tag with candidate, which becomes the list once written;
    // false (the user told why) leaves file and list as they were.
    bool Save(StringList candidate);
    void SelectCurrentTagline();
    std::string Path() const;

    AppState& state_;
    TaglineState& tags_;
    Ui& ui_;
    Sound& sound_;
    StringList entries_;
    int shownCount_ = 0;
    // Why lp.tag must not be rewritten this time: it was not read whole.
    std::optional<std::string> notRead_;
};

}  // namespace lp
