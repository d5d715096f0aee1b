#pragma once
// What the twit dialog (TWITS, "Setup Twits") does: it lists the names of
// the first load that found mail, and keeps the twit list: a name taken
// from the list as sender or recipient, or subject words typed in, and the
// switch that turns the filter on. lp.twt is rewritten whole after every
// change; closing writes nothing, and the caller filters the lists again
// when the list or the switch changed.

#include <string>
#include <string_view>

#include "formats/string_list.h"
#include "state/twits.h"

namespace lp {

struct AppState;
class Sound;
class Ui;

class TwitSetup {
public:
    TwitSetup(AppState& state, Ui& ui, Sound& sound);

    // Plays the command's sound, fills the names from NameList and checks
    // From User.
    void SetUp();
    // Radios 110, 111 and 112.
    void SetField(TwitField field);
    // The user's pick in list 116 and in the twit list.
    void SelectName(int index);
    void SelectTwit(int index);
    // The subject words field.
    void SetSubjectWords(std::string_view text);
    // Buttons 522, 523 and 205, and the Filter on check box.
    void Add();
    void Erase();
    void SetFilterOn(bool on);
    void Help();
    // Continue and the window's close: true when the twit list or the switch
    // differ from what they were at set-up.
    bool Close() const;

    const StringList& names() const { return names_; }
    // One line per twit ("From: ALICE"), in the order they were added.
    const StringList& twits() const { return twits_; }
    TwitField field() const { return field_; }
    bool filterOn() const;
    const std::string& subjectWords() const { return subjectWords_; }

private:
    void ShowTwits(int selected);
    // Writes the filter over lp.twt; on failure tells the user and gives the
    // filter back what it held before.
    bool Rewrite(const TwitFilter& before, int selected);

    AppState& state_;
    Ui& ui_;
    Sound& sound_;
    StringList names_;
    StringList twits_;
    TwitField field_ = TwitField::kFrom;
    std::string subjectWords_;
    TwitFilter atSetUp_;
};

// After the dialog changed the filter: the lists filtered again from what
// the scan found, without reading the file. The message on show stays the
// current one when it is still in its mode's list; a mode left empty falls
// back to every message. The caller shows the message at currentPosition.
void FilterAgain(AppState& state);

// The line of the twit list for one twit.
std::string TwitLine(const Twit& twit);

}  // namespace lp
