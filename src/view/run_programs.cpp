#include "view/run_programs.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "formats/cp437.h"
#include "formats/text_lines.h"
#include "platform/edit_box.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/ui.h"
#include "tables/command_ids.h"
#include "state/app_state.h"
#include "state/command_context.h"
#include "state/command_table.h"
#include "view/navigation.h"

namespace lp {

namespace {

struct AccessoryCommand {
    int command;
    Accessory accessory;
    const char* failure;
};

constexpr AccessoryCommand kAccessories[] = {
    {command::kCalendar, Accessory::kCalendar, "\r\nCalendar failed."},
    {command::kFileManager, Accessory::kFileManager, "\r\nFile Manager failed."},
    {command::kProgramManager, Accessory::kProgramManager, "\r\nProgram Manager failed."},
    {command::kNotepad, Accessory::kNotepad, "\r\nNotepad failed."},
    {command::kCalculator, Accessory::kCalculator, "\r\nCalculator failed."},
    {command::kTaskManager, Accessory::kTaskManager, "\r\nTask Manager failed."},
    {command::kControlPanel, Accessory::kControlPanel, "\r\nControl Panel failed."},
};

// The editor may leave a file of any size; one beyond this is no message
// text, and reading part of it would lose the rest without a word.
constexpr int64_t kMaxUserEdit = int64_t{64} * 1024 * 1024;

bool Start(const std::vector<std::string>& arguments, const AppState& state, Processes& processes) {
    return !arguments.empty() && processes.StartDetached(arguments, state.programDirectory);
}

bool IsAsciiControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// A tab goes out as a tab, every other byte as its glyph: a lone CR or LF
// of a line (a character of it) must not come back as a line break.
std::string LineToUtf8(std::string_view line) {
    std::string out;
    size_t from = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != '\t') continue;
        out += Cp437ToUtf8(line.substr(from, i - from));
        if (i < line.size()) out += '\t';
        from = i + 1;
    }
    return out;
}

// The controls a desktop editor writes (a tab) are their own bytes; every
// other character goes through the table.
std::string LineFromUtf8(std::string_view line) {
    std::string out;
    size_t from = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && !IsAsciiControl(static_cast<unsigned char>(line[i]))) continue;
        out += Utf8ToCp437(line.substr(from, i - from));
        if (i < line.size()) out += line[i];
        from = i + 1;
    }
    return out;
}

std::optional<std::string> ReadUserEdit(const std::string& path, Ui& ui) {
    std::optional<int64_t> size = FileSize(path);
    std::optional<std::string> bytes;
    int error = DirectoryExists(path) ? EISDIR : ENOENT;
    if (size && *size <= kMaxUserEdit) {
        bytes = ReadWholeFile(path, kMaxUserEdit);
        error = errno;
    } else if (size) {
        error = EFBIG;
    }
    if (!bytes) {
        ui.MessageBox("\r\nCannot read " + path + ": " + std::strerror(error) + "\r\nThe message text is unchanged.",
                      kCaption, kBoxStop);
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

void RunAccessory(int command, const AppState& state, Ui& ui, Processes& processes, const ProgramLookup& lookup) {
    for (const AccessoryCommand& entry : kAccessories) {
        if (entry.command != command) continue;
        if (!Start(AccessoryArguments(entry.accessory, lookup, state.programDirectory), state, processes))
            ui.MessageBox(entry.failure, kCaption, kBoxStop);
        return;
    }
}

void RunUserTelecom(const AppState& state, Ui& ui, Processes& processes, const ProgramLookup& lookup) {
    if (!Start(CommandLineArguments(state.paths().terminal, lookup, state.programDirectory), state, processes))
        ui.MessageBox("\r\nUser telecom failed.", kCaption, kBoxStop);
}

std::string UserEditText(const EditBox& edit) {
    std::string text;
    for (int line = 0; line < edit.LineCount(); ++line) {
        text += LineToUtf8(edit.LineText(line));
        text += "\r\n";
    }
    return text;
}

std::string TextFromUserEdit(std::string_view bytes) {
    const bool utf8 = IsValidUtf8(bytes);
    // A byte-order mark is no character of the text.
    if (utf8 && bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::vector<std::string> lines =
        TextLines(bytes, {.maxLine = SIZE_MAX, .maxFile = kMaxUserEdit, .endAtCtrlZ = true});
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = utf8 ? LineFromUtf8(lines[i]) : std::move(lines[i]);
        std::replace(line.begin(), line.end(), '\0', ' ');
        if (i > 0) text += "\r\n";
        text += line;
    }
    return text;
}

void RunUserEditor(Reading& r, Processes& processes, const ProgramLookup& lookup) {
    AppState& s = r.state;
    const std::string path = JoinPath(s.programDirectory, kUserEditFile);
    Result written = ReplaceFileAtomically(path, UserEditText(r.edit));
    if (!written.ok) {
        r.ui.MessageBox("\r\n" + written.error + "\r\nThe editor was not started.", kCaption, kBoxStop);
        return;
    }
    // Nothing was edited when nothing started: the box keeps its text as it
    // is, rather than as it would read back.
    if (!Start(CommandLineArguments(s.paths().editor, lookup, s.programDirectory), s, processes)) {
        r.ui.MessageBox("\r\nUser editor failed.", kCaption, kBoxStop);
        return;
    }
    r.ui.MessageBox("\r\nWhen editor finishes\r\n click on OK.", kCaption, kBoxInformation);
    std::optional<std::string> bytes = ReadUserEdit(path, r.ui);
    if (!bytes) return;
    {
        SystemInsertion replacing(s);
        r.edit.SetVisible(false);
        r.edit.Clear();
        r.edit.Append(TextFromUserEdit(*bytes));
    }
    // The line marks belonged to the text that was there before.
    r.view.ResetScroll();
    r.view.RenderBody();
}

void RegisterRunCommands(CommandTable& commands, const CommandContext& c) {
    for (const AccessoryCommand& entry : kAccessories) {
        commands.Register(entry.command, [&c, id = entry.command] {
            RunAccessory(id, c.state, c.ui, c.processes, SystemPathLookup());
        });
    }
    commands.Register(command::kUserTelecom, [&c] { RunUserTelecom(c.state, c.ui, c.processes, SystemPathLookup()); });
    commands.Register(command::kUserEditor, [&c] { RunUserEditor(c.reading, c.processes, SystemPathLookup()); });
}

}  // namespace lp
