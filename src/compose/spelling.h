#pragma once
// The spelling check: the dictionary lp.spl (read once a run, rewritten
// whole at every change), the acceptance of one word, and the walk over the
// words of the edit box that stops at each unknown one with SPELL.
//
// A word is accepted when, after a few English endings are cut off, some
// dictionary entry begins with what is left; a stem of two characters or
// fewer is always accepted.

#include <string>
#include <string_view>

namespace lp {

struct AppState;
struct Reading;
class ComposeDialogs;
class Ui;


std::string DictionaryPath(const std::string& programDirectory);

// Reads lp.spl into SpellWords. A missing file is first replaced by a copy
// of the starter dictionary; only when there is none (or the copy fails)
// "No spellcheck file found!" is shown. A file that exists but cannot be
// read is reported and is never rewritten in this run. Either way the list
// is then empty.
void LoadDictionary(AppState& state, Ui& ui);
// Rewrites lp.spl whole with SpellWords in list order; refused (and told)
// when lp.spl could not be read, or when the write fails.
bool SaveDictionary(AppState& state, Ui& ui);

// The word upper-cased (a-z only) after one leading and one trailing
// apostrophe are dropped: the form SPELL shows.
std::string SpellForm(std::string_view word);
// The stem the dictionary is searched for: SpellForm with the endings cut.
std::string SpellStem(std::string_view word);
// True when the word needs no question. Moves SpellWords' selection.
bool IsKnownWord(AppState& state, std::string_view word);

// Button 508, menu command 414.
void CheckSpelling(Reading& r, ComposeDialogs& dialogs);

}  // namespace lp
