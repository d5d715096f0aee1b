#include "formats/database_names.h"

#include <algorithm>

#include "formats/string_list.h"
#include "formats/text.h"
#include "formats/text_lines.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace lp {

namespace {

constexpr const char* kNamesFile = "lp.dbn";
constexpr size_t kNameBlock = 128;
constexpr size_t kMaxLine = 255;
// lp.dbn holds one short line per database; a far larger file is not ours.
constexpr int64_t kMaxNamesFile = int64_t{16} * 1024 * 1024;

// The name block's text: up to a zero byte. A line break inside it would
// split the line in two, so it reads as a blank.
std::string NameBlockText(std::string_view block) {
    std::string text(block.substr(0, std::min(block.find('\0'), kNameBlock)));
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

std::string DatabaseFileNameAsTyped(std::string_view name) {
    std::string stem(TrimTrailingBlanks(name).substr(0, 8));
    for (char& c : stem) {
        // The name is the user's text (or a name block from a copied file):
        // it must name a file here, never one in another directory.
        if (c == ' ' || c == '/' || c == '\\' || c == '\0') c = '_';
    }
    return stem + ".db";
}

std::string DatabaseFileName(std::string_view name) {
    return UpperAscii(DatabaseFileNameAsTyped(name));
}

bool RebuildDatabaseNames(const std::string& programDirectory, Ui& ui) {
    std::vector<std::string> files = FindFiles(programDirectory, "*.db");
    if (files.empty()) return true;
    std::string text;
    for (const std::string& file : files) {
        auto block = ReadWholeFile(JoinPath(programDirectory, file), kNameBlock);
        text += NameBlockText(block.value_or("")) + "\r\n";
    }
    std::string path = JoinPath(programDirectory, FindFileNoCase(programDirectory, kNamesFile).value_or(kNamesFile));
    Result result = ReplaceFileAtomically(path, text);
    if (result.ok) return true;
    ui.MessageBox(result.error + "\r\nThe list of databases was not saved.", kCaption, kBoxExclamation);
    return false;
}

void LoadDatabaseNames(const std::string& programDirectory, StringList& list, Ui& ui) {
    if (!FindFileNoCase(programDirectory, kNamesFile)) RebuildDatabaseNames(programDirectory, ui);
    list.Clear();
    auto name = FindFileNoCase(programDirectory, kNamesFile);
    if (!name) return;
    auto lines = ReadTextFile(JoinPath(programDirectory, *name), {.maxLine = kMaxLine, .maxFile = kMaxNamesFile});
    if (!lines) return;
    for (const std::string& line : *lines) list.Add(line);
}

}  // namespace lp
