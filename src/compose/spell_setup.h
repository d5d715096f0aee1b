#pragma once
// What SPELL ("Setup SpellCheck") does: it shows the unknown word (the grab
// buffer) with suggestions from the dictionary, adds it, erases an entry,
// or puts a suggestion in place of the selection of the edit box. Every
// change of the dictionary rewrites lp.spl at once.

#include <string>
#include <string_view>
#include <vector>

#include "formats/string_list.h"

namespace lp {

struct AppState;
class EditBox;
class Sound;
class Ui;

// How many suggestions the list holds when the dictionary has a match.
inline constexpr int kSuggestionCount = 9;
inline constexpr const char* kNoWorthyMatch = "no worthy match";

// The five lines of the dialog's Help button.
const std::vector<std::string>& SpellHelpLines();

class SpellSetup {
public:
    SpellSetup(AppState& state, EditBox& edit, Ui& ui, Sound& sound);

    // Loads the dictionary when this run has not, and lists the suggestions
    // for the grab buffer.
    void SetUp();

    // The user picked suggestion index in 460.
    void Select(int index);
    // Buttons 522 and 523, with the whole text of 461.
    void Add(std::string_view text);
    void Erase(std::string_view text);
    // Button 531.
    void Use();
    // Button 205.
    void Help();
    // OK, with check boxes 105 and 106 as the user left them.
    void Ok(bool whileTyping, bool whenSending);
    // Button 3: the check ends.
    void Abort();

    // What 461 opens with.
    const std::string& word() const { return word_; }
    // What 450 shows: the entries when the dialog opened.
    int shownCount() const { return shownCount_; }
    const StringList& suggestions() const { return suggestions_; }
    int selected() const { return suggestions_.GetSelIndex(); }
    bool whileTyping() const;
    bool whenSending() const;
    // Set by the buttons that end the dialog.
    bool closed() const { return closed_; }

private:
    void Suggest();
    // False (and told) when lp.spl may not be rewritten.
    bool MayChange();

    AppState& state_;
    EditBox& edit_;
    Ui& ui_;
    Sound& sound_;
    std::string word_;
    int shownCount_ = 0;
    StringList suggestions_;
    bool closed_ = false;
};

}  // namespace lp
