#pragma once
// What the phone list (PHONE, "Phone List") does: a notebook of one-line
// entries, names and numbers mostly, kept in lp.phn in the program
// directory. The user adds and erases entries, takes a text selected in the
// message into the field, and pastes the field into the message. lp.phn is
// rewritten whole after every change, never at closing.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "formats/string_list.h"

namespace lp {

class EditBox;
class Sound;
class Ui;

inline constexpr const char* kPhoneFileName = "lp.phn";
// An entry, and the field that makes one, hold this many characters.
inline constexpr int kMaxPhoneEntry = 255;
// A selection taken from the message fills the field with this many.
inline constexpr int kPhoneSelectionTaken = 250;

// The two entries lp.phn is created with, 40 characters each: a name and a
// number ending at the 40th.
const std::array<std::string, 2>& DefaultPhoneEntries();
// The default file's bytes, CR LF after each entry.
std::string DefaultPhoneFile();
// Where lp.phn is (found without regard to case), or where it goes.
std::string PhoneFilePath(const std::string& programDirectory);

class PhoneList {
public:
    PhoneList(std::string programDirectory, EditBox& edit, Ui& ui, Sound& sound);

    // The command and the dialog's set-up: plays the command's sound, loads
    // lp.phn (creating it when missing), selects the preselected entry and
    // fills the field from the message's selection or that entry.
    void SetUp();
    // The user picked entry index of list 100: the field shows it whole.
    void Select(int index);
    // The user's typing in field 101.
    void SetField(std::string_view text);
    // Buttons 522, 523, 105, 106 and 205.
    void Add();
    void Erase();
    void Paste();
    void Dial() {}
    void Help();

    const StringList& entries() const { return entries_; }
    const std::string& field() const { return field_; }

private:
    void Load();
    void ReadFile(const std::string& path);
    // Writes entries_ over lp.phn; on failure tells the user, gives the list
    // back what it held before and returns false.
    bool Rewrite(const StringList& before);

    std::string programDirectory_;
    EditBox& edit_;
    Ui& ui_;
    Sound& sound_;
    StringList entries_;
    std::string field_;
    // lp.phn exists but was not read: rewriting it from the list would lose
    // what it holds.
    bool unread_ = false;
};

}  // namespace lp
