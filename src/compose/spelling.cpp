#include "compose/spelling.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "compose/compose_dialogs.h"
#include "compose/tagline_steal.h"
#include "compose/taglines.h"
#include "formats/text.h"
#include "formats/text_lines.h"
#include "platform/edit_box.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"
#include "view/navigation.h"

namespace lp {

namespace {

constexpr int kShortestChecked = 3;

bool IsWordChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\''; }

bool EndsIn(const std::string& w, char c) { return !w.empty() && w.back() == c; }

// Drops the last character when it is c.
bool Cut(std::string& w, char c) {
    if (!EndsIn(w, c)) return false;
    w.pop_back();
    return true;
}

// Cuts the characters of chain from the end, one after the other, each only
// when the one before was cut.
void CutChain(std::string& w, std::string_view chain) {
    for (char c : chain)
        if (!Cut(w, c)) return;
}

// Why a file that exists cannot be read, in the system's words.
std::string ReadFailure(const std::string& path, const TextFileRules& rules) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return "it is a folder";
    if (FileSize(path).value_or(0) > rules.maxFile) return "it is larger than 16 MB";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "it could not be read whole";
}

// lp.spl is there in any form: a file, a folder, a dangling link.
bool PathIsTaken(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

bool CopyStarter(const AppState& state, const std::string& path) {
    if (state.starterDictionary.empty() || !FileExists(state.starterDictionary)) return false;
    std::optional<std::string> bytes = ReadWholeFile(state.starterDictionary);
    return bytes && ReplaceFileAtomically(path, *bytes).ok;
}

}  // namespace

std::string DictionaryPath(const std::string& programDirectory) { return JoinPath(programDirectory, "lp.spl"); }

void LoadDictionary(AppState& state, Ui& ui) {
    state.spellLoadRan = true;
    state.spellNotRead = false;
    state.SpellWords.Clear();
    state.dictionarySize = 0;
    const std::string path = DictionaryPath(state.programDirectory);
    if (!PathIsTaken(path) && !CopyStarter(state, path)) {
        ui.MessageBox("No spellcheck file found!", kCaption, kBoxStop);
        return;
    }
    const TextFileRules rules;
    std::optional<std::vector<std::string>> lines;
    if (FileSize(path).value_or(0) <= rules.maxFile) lines = ReadTextFile(path, rules);
    if (!lines) {
        // Add and Erase would replace the whole dictionary with one word.
        state.spellNotRead = true;
        ui.MessageBox("Cannot read lp.spl: " + ReadFailure(path, rules), kCaption, kBoxStop);
        return;
    }
    for (const std::string& line : *lines) state.SpellWords.Add(line);
    state.dictionarySize = static_cast<uint16_t>(state.SpellWords.Count());
}

bool SaveDictionary(AppState& state, Ui& ui) {
    if (state.spellNotRead) {
        ui.MessageBox("lp.spl could not be read, so it is not rewritten: the dictionary is unchanged.", kCaption,
                      kBoxExclamation);
        return false;
    }
    std::string bytes;
    for (int i = 0; i < state.SpellWords.Count(); ++i) {
        bytes += BreaksToBlanks(state.SpellWords.At(i));
        bytes += "\r\n";
    }
    Result written = ReplaceFileAtomically(DictionaryPath(state.programDirectory), bytes);
    if (!written.ok) ui.MessageBox(written.error, kCaption, kBoxStop);
    return written.ok;
}

std::string SpellForm(std::string_view word) {
    if (!word.empty() && word.front() == '\'') word.remove_prefix(1);
    if (!word.empty() && word.back() == '\'') word.remove_suffix(1);
    return UpperAscii(word);
}

std::string SpellStem(std::string_view word) {
    std::string w = SpellForm(word);
    if (Cut(w, 'S') && !Cut(w, '\'')) CutChain(w, "EI");
    if (w.size() > 2 && Cut(w, 'G')) CutChain(w, "NI");
    if (Cut(w, 'D')) Cut(w, 'E');
    if (Cut(w, 'R')) Cut(w, 'E');
    if (Cut(w, 'Y') && !Cut(w, 'L')) CutChain(w, "TI");
    if (Cut(w, 'N')) CutChain(w, "OITA");
    return w;
}

bool IsKnownWord(AppState& state, std::string_view word) {
    const std::string w = SpellStem(word);
    if (w.size() <= 2) return true;
    // Where the entries of w's first letter would start in an even spread; in
    // 16 bits as the count is, so a character before 'A' lands outside the
    // list, and a start outside the list searches all of it.
    const auto letter = static_cast<uint16_t>(static_cast<unsigned char>(w.front()) - 65);
    const auto start = static_cast<uint16_t>((state.dictionarySize / 26) * letter);
    return state.SpellWords.SelectPrefix(w, start) >= 0;
}

namespace {

// The unknown word at [from, to) of the box: SPELL with it selected.
void AskAbout(Reading& r, ComposeDialogs& dialogs, std::string_view word, int line, int from, int to) {
    r.state.spellGrab = SpellForm(word).substr(0, kMaxGrabLength);
    r.edit.SetSelection(from, to);
    r.view.InvertWord(line, from - r.edit.LineStart(line), to - from);
    if (r.edit.IsVisible()) r.edit.Focus();
    dialogs.RunSpellSetup(r.state, r.edit, r.sound);
    r.state.spellUnknownMet = true;
    r.view.RenderBody();
}

}  // namespace

void CheckSpelling(Reading& r, ComposeDialogs& dialogs) {
    if (r.ui.MessageBox("\r\n\r\nCheck spelling of this message?", kCaption, kBoxYesNoQuestion) != kAnswerYes) return;
    AppState& state = r.state;
    if (state.settings.colorTextView == 1) {
        r.view.RenderBody();
    } else {
        r.edit.SetVisible(true);
    }
    if (state.SpellWords.Count() == 0) LoadDictionary(state, r.ui);
    state.spellUnknownMet = false;
    state.spellAbort = false;

    int caret = -1;
    const int lines = r.edit.LineCount();
    for (int line = 0; line < lines && !state.spellAbort; ++line) {
        // The whole line, however long: the box never cuts it.
        std::string text = r.edit.LineText(line);
        int lineStart = r.edit.LineStart(line);
        size_t pos = 0;
        while (pos < text.size() && !state.spellAbort) {
            while (pos < text.size() && !IsWordChar(text[pos])) ++pos;
            size_t end = pos;
            while (end < text.size() && IsWordChar(text[end])) ++end;
            if (end == pos) break;
            const std::string word = text.substr(pos, end - pos);
            const int from = lineStart + static_cast<int>(pos);
            int to = lineStart + static_cast<int>(end);
            if (word.size() >= kShortestChecked && !IsKnownWord(state, word)) {
                AskAbout(r, dialogs, word, line, from, to);
                // A Use of another length moves the rest of the line: go on
                // behind the word as it now stands.
                const std::string now = r.edit.LineText(line);
                const auto shift = static_cast<long>(now.size()) - static_cast<long>(text.size());
                to += static_cast<int>(shift);
                end = static_cast<size_t>(static_cast<long>(end) + shift);
                text = now;
                lineStart = r.edit.LineStart(line);
            }
            caret = to;
            pos = end;
        }
    }
    if (caret >= 0) r.edit.SetSelection(caret, caret);

    if (state.spellUnknownMet) {
        r.sound.Play(sound::kUserError);
    } else {
        r.ui.MessageBox("\r\n\r\nAll words check correct.", kCaption, kBoxInformation);
    }
}

}  // namespace lp
