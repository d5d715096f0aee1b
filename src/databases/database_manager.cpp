#include "databases/database_manager.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>

#include "databases/message_files.h"
#include "formats/cp437.h"
#include "formats/database_names.h"
#include "formats/text.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr const char* kPrompt = "Enter new folder name:";
constexpr const char* kNotUnique = "\r\nSorry, the first 8 letters of folder names must be unique!";
constexpr int kMaxTyped = 255;
constexpr size_t kMaxName = 128;

bool IsFixedEntry(std::string_view name) { return EqualsNoCase(name, "INBOX") || EqualsNoCase(name, "OUTBOX"); }

// A name typed with only blanks names no file, so it counts as no answer.
std::optional<std::string> AskName(Ui& ui, const std::string& start) {
    std::optional<std::string> answer = ui.InputLine(kCaption, kPrompt, start, kMaxTyped);
    if (!answer || BlanksTrimmed(*answer).empty()) return std::nullopt;
    return answer->substr(0, kMaxName);
}

std::tm LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

void DatabaseManager::SetUp() {
    LoadDatabaseNames(state_.programDirectory, names_, ui_);
    int last = state_.lastDatabaseIndex;
    names_.SetSelIndex(last >= 0 && last < names_.Count() ? last : 0);
    databaseOpened_ = false;
}

void DatabaseManager::Ok() { state_.lastDatabaseIndex = names_.GetSelIndex(); }

// The entry of DatabaseSelector that is this database: the same name, not
// a prefix of it, and never one of the fixed entries.
int DatabaseManager::SelectorTwin(const std::string& name) const {
    const StringList& selector = state_.DatabaseSelector;
    const std::string wanted = TrimTrailingBlanks(name);
    for (int i = 0; i < selector.Count(); ++i) {
        std::string entry = TrimTrailingBlanks(selector.At(i));
        if (!IsFixedEntry(entry) && EqualsNoCase(entry, wanted)) return i;
    }
    return -1;
}

// A name is taken when another entry has it, its file is there, or it is
// one of the selector's fixed entries.
bool DatabaseManager::Refused(const std::string& name, int except) {
    const std::string wanted = TrimTrailingBlanks(name);
    bool taken = IsFixedEntry(wanted);
    for (int i = 0; i < names_.Count() && !taken; ++i)
        taken = i != except && EqualsNoCase(TrimTrailingBlanks(names_.At(i)), wanted);
    if (!taken && except < 0) taken = FindFileNoCase(state_.programDirectory, DatabaseFileName(name)).has_value();
    if (taken) ui_.MessageBox(kNotUnique, kCaption, kBoxStop);
    return taken;
}

// After the lists changed: the selector shows the current source again and
// lp.dbn lists the database files as they now are.
void DatabaseManager::Listed() {
    reading_.SelectCurrentSource();
    RebuildDatabaseNames(state_.programDirectory, ui_);
}

void DatabaseManager::New() {
    std::optional<std::string> name = AskName(ui_, "");
    if (!name || Refused(*name, -1)) return;
    if (!CreateDatabaseFile(JoinPath(state_.programDirectory, DatabaseFileName(*name)), *name, ui_)) return;
    names_.SetSelIndex(names_.Add(*name));
    state_.DatabaseSelector.Add(*name);
    Listed();
}

void DatabaseManager::Open() {
    int selected = names_.GetSelIndex();
    if (selected < 0) return;
    std::string name(names_.At(selected).substr(0, kMaxName));
    state_.DatabaseSelector.SetSelIndex(SelectorTwin(name));
    state_.lastDatabaseIndex = selected;
    SelectSource(state_, MessageSource::kDatabase, DatabaseFileName(name));
    reading_.ScanSource();
    state_.viewMode = ViewMode::kOther;
    if (state_.totalCount == 0) ui_.MessageBox("\r\nThat database has no messages yet!", kCaption, kBoxInformation);
    databaseOpened_ = true;
}

void DatabaseManager::Rename() {
    int selected = names_.GetSelIndex();
    if (selected < 0) {
        ui_.MessageBox("\r\nThere are no folders to rename!", kCaption, kBoxInformation);
        return;
    }
    const std::string oldName(names_.At(selected).substr(0, kMaxName));
    std::optional<std::string> newName = AskName(ui_, TrimTrailingBlanks(oldName));
    if (!newName || Refused(*newName, selected)) return;

    const std::string& directory = state_.programDirectory;
    std::optional<std::string> oldFile = FindFileNoCase(directory, DatabaseFileName(oldName));
    if (!oldFile) {
        ui_.MessageBox("\r\nThere is no file " + JoinPath(directory, DatabaseFileName(oldName)) +
                           ".\r\nThe folder was not renamed.",
                       kCaption, kBoxExclamation);
        return;
    }
    // The copy comes first; the old file goes only once the new one holds
    // every message, and within one file only the name block changes.
    if (!CopyDatabase(state_, oldName, *newName, ui_)) return;
    std::optional<std::string> newFile = FindFileNoCase(directory, DatabaseFileName(*newName));
    const bool sameFile = newFile && EqualsNoCase(*newFile, *oldFile);
    if (!sameFile) {
        const std::string oldPath = JoinPath(directory, *oldFile);
        if (!RemoveFile(oldPath)) {
            std::string reason = std::strerror(errno);
            if (newFile) RemoveFile(JoinPath(directory, *newFile));
            ui_.MessageBox("\r\nCannot erase " + oldPath + ": " + reason + "\r\nThe folder was not renamed.", kCaption,
                           kBoxExclamation);
            return;
        }
    }

    names_.Delete(selected);
    names_.SetSelIndex(names_.Add(*newName));
    StringList& selector = state_.DatabaseSelector;
    if (int twin = SelectorTwin(oldName); twin >= 0) selector.Delete(twin);
    selector.Add(*newName);
    // The messages lie at the same offsets in the new file, so the view
    // goes on reading them there.
    if (state_.settings.messageSource == MessageSource::kDatabase &&
        EqualsNoCase(state_.settings.sourceFileName, *oldFile))
        SelectSource(state_, MessageSource::kDatabase, newFile.value_or(DatabaseFileName(*newName)));
    Listed();
    if (redraw_) redraw_();
    ui_.MessageBox("\r\nDatabase renamed!", kCaption, kBoxInformation);
}

void DatabaseManager::Delete() {
    if (names_.Count() == 0) {
        ui_.MessageBox("\r\nThere are no folders to delete!", kCaption, kBoxInformation);
        return;
    }
    int selected = names_.GetSelIndex();
    if (selected < 0) return;
    const std::string name(names_.At(selected).substr(0, kMaxName));
    if (ui_.MessageBox("OK to delete database:\r\n" + Cp437ToUtf8(TrimTrailingBlanks(name)), kCaption,
                       kBoxOkCancelQuestion | kBoxSecondDefault) != kAnswerOk)
        return;

    const std::string& directory = state_.programDirectory;
    // A file already gone still lets its entry go; one that stays keeps it.
    if (std::optional<std::string> file = FindFileNoCase(directory, DatabaseFileName(name))) {
        const std::string path = JoinPath(directory, *file);
        if (!RemoveFile(path)) {
            ui_.MessageBox("\r\nCannot erase " + path + ": " + std::strerror(errno) + "\r\nThe folder was not deleted.",
                           kCaption, kBoxExclamation);
            return;
        }
    }
    names_.Delete(selected);
    names_.SetSelIndex(names_.Count() == 0 ? -1 : selected > 0 ? selected - 1 : 0);
    if (int twin = SelectorTwin(name); twin >= 0) state_.DatabaseSelector.Delete(twin);
    // The rebuild keeps lp.dbn when no database file is left, which would
    // bring the last deleted name back at the next opening; without lp.dbn
    // the next opening rebuilds it from the files.
    if (names_.Count() == 0) {
        if (std::optional<std::string> list = FindFileNoCase(directory, "lp.dbn")) {
            const std::string path = JoinPath(directory, *list);
            if (!RemoveFile(path))
                ui_.MessageBox("\r\nCannot erase " + path + ": " + std::strerror(errno), kCaption, kBoxExclamation);
        }
    }
    Listed();
}

void DatabaseManager::Add() {
    int selected = names_.GetSelIndex();
    if (selected < 0) return;
    const std::string name(names_.At(selected).substr(0, kMaxName));
    if (!AppendToDatabase(state_, edit_, DatabaseFileNameAsTyped(name), LocalNow(), ui_, sound_)) return;
    ui_.MessageBox("Message appended to folder:\r\n" + Cp437ToUtf8(TrimTrailingBlanks(name)), kCaption,
                   kBoxInformation);
}

void DatabaseManager::Help() {
    ui_.ShowHelpLines({"Use Add to apend the current message to the selected database.",
                       "The controls on the right let you create new, rename, or delete",
                       "the database files themselves. Use delete with caution.",
                       "Use open to switch to an existing database and view messages.",
                       "For the present, do not use odd characters in first 8 letters."});
}

}  // namespace lp
