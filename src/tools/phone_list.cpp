#include "tools/phone_list.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "formats/text.h"
#include "formats/text_lines.h"
#include "platform/dos_pattern.h"
#include "platform/edit_box.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"

namespace lp {

namespace {

// Far beyond any notebook; a larger file is not read, so never rewritten in part.
constexpr int64_t kMaxPhoneFile = int64_t{16} * 1024 * 1024;
// The entry set-up looks for: the first characters of the second default.
constexpr size_t kPreselectionLength = 5;

std::string Cut(std::string text, size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

// The first entry that begins with text, without regard to case; -1 for none.
int FirstBeginningWith(const StringList& list, std::string_view text) {
    for (int i = 0; i < list.Count(); ++i)
        if (StartsWithNoCase(list.At(i), text)) return i;
    return -1;
}

void Inform(Ui& ui, const char* text) { ui.MessageBox(text, kCaption, kBoxInformation); }

}  // namespace

const std::array<std::string, 2>& DefaultPhoneEntries() {
    static const std::array<std::string, 2> entries = {
        "Marnie Quill (voice)            555-0147",
        "Larkpost support bbs            555-0199",
    };
    return entries;
}

std::string DefaultPhoneFile() {
    std::string bytes;
    for (const std::string& entry : DefaultPhoneEntries()) bytes += entry + "\r\n";
    return bytes;
}

std::string PhoneFilePath(const std::string& programDirectory) {
    // A list carried over from DOS may be called LP.PHN; it is the same file.
    return JoinPath(programDirectory, FindFileNoCase(programDirectory, kPhoneFileName).value_or(kPhoneFileName));
}

PhoneList::PhoneList(std::string programDirectory, EditBox& edit, Ui& ui, Sound& sound)
    : programDirectory_(std::move(programDirectory)), edit_(edit), ui_(ui), sound_(sound) {}

void PhoneList::SetUp() {
    sound_.Play(sound::kPhoneList);
    Load();
    if (entries_.SelectPrefix(DefaultPhoneEntries()[1].substr(0, kPreselectionLength)) < 0) entries_.SetSelIndex(0);

    int start = 0, end = 0;
    edit_.GetSelection(&start, &end);
    field_ = Cut(BreaksToBlanks(edit_.TextBetween(start, end)), kPhoneSelectionTaken);
    if (field_.empty()) entries_.GetSelString(field_, kMaxPhoneEntry);
}

void PhoneList::Load() {
    entries_.Clear();
    unread_ = false;
    if (!FindFileNoCase(programDirectory_, kPhoneFileName)) {
        ui_.MessageBox("\r\nNo lp.phn phone file found!\r\nCreating default phone file!", kCaption, kBoxStop);
        Result written = ReplaceFileAtomically(JoinPath(programDirectory_, kPhoneFileName), DefaultPhoneFile());
        if (!written.ok) {
            // The defaults are shown all the same; the first Add writes them.
            ui_.MessageBox(written.error + "\r\nThe default phone list could not be saved.", kCaption, kBoxExclamation);
            for (const std::string& entry : DefaultPhoneEntries()) entries_.Add(entry);
            return;
        }
    }
    ReadFile(PhoneFilePath(programDirectory_));
}

void PhoneList::ReadFile(const std::string& path) {
    std::optional<int64_t> size = FileSize(path);
    std::optional<std::vector<std::string>> lines;
    std::string why = "not a plain file";
    if (size && *size > kMaxPhoneFile) {
        why = "larger than 16 MB";
    } else if (size) {
        lines = ReadTextFile(path, {.maxLine = kMaxPhoneEntry, .maxFile = kMaxPhoneFile});
        if (!lines) why = std::strerror(errno);
    }
    if (!lines) {
        unread_ = true;
        ui_.MessageBox("Cannot read " + path + ": " + why + "\r\nThe phone list stays as it is on disk.", kCaption,
                       kBoxExclamation);
        return;
    }
    for (const std::string& line : *lines) entries_.Add(line);
}

void PhoneList::Select(int index) {
    entries_.SetSelIndex(index);
    field_.clear();
    entries_.GetSelString(field_, kMaxPhoneEntry);
}

void PhoneList::SetField(std::string_view text) { field_ = Cut(BreaksToBlanks(text), kMaxPhoneEntry); }

void PhoneList::Add() {
    if (field_.empty()) return Inform(ui_, "\r\n\r\nNothing to add!");
    if (entries_.ContainsNoCase(field_)) return Inform(ui_, "\r\nThat entry already exists!");
    const StringList before = entries_;
    entries_.SetSelIndex(entries_.Add(field_));
    Rewrite(before);
}

void PhoneList::Erase() {
    if (field_.empty()) return Inform(ui_, "\r\n\n\nNothing to erase!");
    const int found = FirstBeginningWith(entries_, field_);
    if (found < 0) return Inform(ui_, "\r\nThat string hasn't been ADDed yet!");
    const StringList before = entries_;
    entries_.Delete(found);
    entries_.SetSelIndex(found - 1);
    Rewrite(before);
}

void PhoneList::Paste() { edit_.ReplaceSelection(field_); }

void PhoneList::Help() {
    ui_.ShowHelpLines({
        "Use this dialog to jot down one-line messages such a phone numbers.",
        "To steal text from a message, select it then use the Add button.",
        "To send a selection to the current message, use the Paste button.",
        "The Erase button deletes the current item selection.",
        "Later versions will have the dialer feature working. :|",
    });
}

bool PhoneList::Rewrite(const StringList& before) {
    Result written = Result::Failure("lp.phn could not be read, so it is not rewritten.");
    if (!unread_) {
        std::string bytes;
        for (int i = 0; i < entries_.Count(); ++i) bytes.append(entries_.At(i)).append("\r\n");
        written = ReplaceFileAtomically(PhoneFilePath(programDirectory_), bytes);
    }
    if (written.ok) return true;
    entries_ = before;
    ui_.MessageBox(written.error + "\r\nThe phone list was not changed.", kCaption, kBoxExclamation);
    return false;
}

}  // namespace lp
