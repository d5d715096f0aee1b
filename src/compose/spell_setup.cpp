#include "compose/spell_setup.h"

#include <algorithm>

#include "compose/spelling.h"
#include "compose/taglines.h"
#include "formats/text.h"
#include "platform/edit_box.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"

namespace lp {

namespace {

// A dictionary entry holds at most this many characters.
constexpr size_t kMaxEntryLength = 255;

void Tell(Ui& ui, const std::string& text) { ui.MessageBox(text, kCaption, kBoxOk); }

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// One line of lp.spl: no line break inside, no more than an entry holds.
std::string EntryText(std::string_view text) {
    std::string entry = BreaksToBlanks(text);
    if (entry.size() > kMaxEntryLength) entry.resize(kMaxEntryLength);
    return entry;
}

}  // namespace

const std::vector<std::string>& SpellHelpLines() {
    static const std::vector<std::string> lines = {
        "If you know the unknown word is correct, click on ADD.",
        "If you see the correct word in the list, click on it.",
        "To delete a word from dictionary, type it and then ERASE",
        "To skip the operation and leave the word unchanged, just click OK.",
        "Click on USE to replace your word with suggested word.",
    };
    return lines;
}

SpellSetup::SpellSetup(AppState& state, EditBox& edit, Ui& ui, Sound& sound)
    : state_(state), edit_(edit), ui_(ui), sound_(sound) {}

bool SpellSetup::whileTyping() const { return state_.settings.spellWhileTyping != 0; }
bool SpellSetup::whenSending() const { return state_.settings.spellWhenSending != 0; }

void SpellSetup::SetUp() {
    if (!state_.spellLoadRan) LoadDictionary(state_, ui_);
    word_ = state_.spellGrab;
    shownCount_ = state_.SpellWords.Count();
    suggestions_.Clear();
    closed_ = false;
    if (!word_.empty()) Suggest();
}

void SpellSetup::Suggest() {
    // The longest beginning of the word, down to two characters, that begins
    // an entry; the first letter alone is no match worth showing.
    StringList& words = state_.SpellWords;
    int found = -1;
    for (size_t k = std::min(word_.size(), word_.size() / 2 + 1); k >= 2 && found < 0; --k)
        found = words.SelectPrefix(std::string_view(word_).substr(0, k));
    if (found < 0) {
        suggestions_.Add(kNoWorthyMatch);
        sound_.Play(sound::kSpellButton);
        return;
    }
    const int last = words.Count() - 1;
    for (int i = 0; i < kSuggestionCount; ++i) suggestions_.Add(words.At(std::min(found + i, last)));
    suggestions_.SetSelIndex(0);
}

void SpellSetup::Select(int index) { suggestions_.SetSelIndex(index); }

bool SpellSetup::MayChange() {
    if (!state_.spellNotRead) return true;
    Tell(ui_, "lp.spl could not be read, so it is not rewritten: the dictionary is unchanged.");
    return false;
}

void SpellSetup::Add(std::string_view text) {
    const std::string entry = EntryText(text);
    if (entry.empty()) return Tell(ui_, "Nothing to add!");
    if (!MayChange()) return;
    const std::string upper = UpperAscii(entry);
    if (state_.SpellWords.SelectPrefix(upper) >= 0) return Tell(ui_, entry + " is already in the dictionary!");
    const int at = state_.SpellWords.Add(upper);
    if (!SaveDictionary(state_, ui_)) {
        // The list stays what the file holds.
        state_.SpellWords.Delete(at);
        return;
    }
    suggestions_.SetSelIndex(suggestions_.Add(upper));
    closed_ = true;
}

void SpellSetup::Erase(std::string_view text) {
    const std::string entry = EntryText(text);
    if (entry.empty()) return Tell(ui_, "Nothing to delete!");
    if (!MayChange()) return;
    const int found = state_.SpellWords.SelectPrefix(entry);
    if (found < 0) return Tell(ui_, "Not found in dictionary!");
    const std::string erased(state_.SpellWords.At(found));
    state_.SpellWords.Delete(found);
    if (!SaveDictionary(state_, ui_)) state_.SpellWords.Add(erased);
}

void SpellSetup::Use() {
    closed_ = true;
    int start = 0, end = 0;
    edit_.GetSelection(&start, &end);
    if (start == end) return Tell(ui_, "No text selected in edit window to replace!");
    std::string suggestion;
    // The "no worthy match" line is no word to put into the text.
    if (suggestions_.GetSelString(suggestion, static_cast<int>(kMaxEntryLength)) < 0 || suggestion == kNoWorthyMatch)
        return;
    SystemInsertion insertion(state_);
    edit_.ReplaceSelection(Lower(suggestion));
}

void SpellSetup::Help() { ui_.ShowHelpLines(SpellHelpLines()); }

void SpellSetup::Ok(bool whileTyping, bool whenSending) {
    state_.settings.spellWhileTyping = whileTyping ? 1 : 0;
    state_.settings.spellWhenSending = whenSending ? 1 : 0;
    closed_ = true;
}

void SpellSetup::Abort() {
    state_.spellAbort = true;
    closed_ = true;
}

}  // namespace lp
