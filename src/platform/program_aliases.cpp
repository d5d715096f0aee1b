#include "platform/program_aliases.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <span>

#include "platform/command_line.h"
#include "platform/files.h"

namespace lp {

namespace {

// One program that may stand for an accessory or the terminal.
struct Candidate {
    const char* program;
    // Fixed words after the program.
    const char* options = "";
    // The program directory as the last word (file managers open it).
    bool opensDirectory = false;
    // A console program, started inside a terminal window.
    bool inTerminal = false;
};

// In order of preference: xdg-open first where it applies (it asks the
// desktop for its own choice), then the programs of the large desktops, then
// those of the small ones.
constexpr Candidate kCalendars[] = {
    {"gnome-calendar"}, {"korganizer"}, {"evolution", "-c calendar"}, {"orage"}, {"gsimplecal"},
};
constexpr Candidate kFileManagers[] = {
    {"xdg-open", "", true}, {"nautilus", "", true},   {"dolphin", "", true}, {"thunar", "", true},
    {"pcmanfm", "", true},  {"pcmanfm-qt", "", true}, {"caja", "", true},    {"nemo", "", true},
};
// The program manager started programs by their icons: the desktops' own
// application finders do that today.
constexpr Candidate kProgramManagers[] = {
    {"xfce4-appfinder"}, {"krunner"}, {"lxqt-runner"}, {"rofi", "-show drun"}, {"gmrun"},
};
constexpr Candidate kEditors[] = {
    {"gnome-text-editor"}, {"gedit"},   {"kate"}, {"kwrite"}, {"mousepad"}, {"pluma"}, {"xed"},
    {"featherpad"},        {"leafpad"},
};
constexpr Candidate kCalculators[] = {
    {"gnome-calculator"}, {"kcalc"}, {"galculator"}, {"mate-calc"}, {"qalculate-gtk"}, {"xcalc"},
};
constexpr Candidate kTaskManagers[] = {
    {"gnome-system-monitor"}, {"plasma-systemmonitor"}, {"ksysguard"}, {"xfce4-taskmanager"}, {"lxtask"},
    {"mate-system-monitor"},
};
constexpr Candidate kControlPanels[] = {
    {"gnome-control-center"}, {"systemsettings"},      {"systemsettings5"},   {"xfce4-settings-manager"},
    {"lxqt-config"},          {"mate-control-center"}, {"cinnamon-settings"},
};
// BBS terminals; the console ones run in a terminal window.
constexpr Candidate kTerminals[] = {
    {"syncterm"}, {"qodem-x11"}, {"fqterm"}, {"qodem", "", false, true}, {"minicom", "", false, true},
};

// Terminal windows, each with the option after which the command follows.
struct TerminalWindow {
    const char* program;
    const char* runOption;
};
constexpr TerminalWindow kTerminalWindows[] = {
    {"x-terminal-emulator", "-e"}, {"gnome-terminal", "--"}, {"konsole", "-e"},
    {"xfce4-terminal", "-x"},      {"lxterminal", "-e"},     {"xterm", "-e"},
};

std::span<const Candidate> CandidatesOf(Accessory accessory) {
    switch (accessory) {
        case Accessory::kCalendar: return kCalendars;
        case Accessory::kFileManager: return kFileManagers;
        case Accessory::kProgramManager: return kProgramManagers;
        case Accessory::kNotepad: return kEditors;
        case Accessory::kCalculator: return kCalculators;
        case Accessory::kTaskManager: return kTaskManagers;
        case Accessory::kControlPanel: return kControlPanels;
    }
    return {};
}

// The command line that runs command in the first terminal window found.
std::vector<std::string> InTerminalWindow(std::vector<std::string> command, const ProgramLookup& lookup) {
    for (const TerminalWindow& window : kTerminalWindows) {
        std::optional<std::string> found = lookup(window.program);
        if (!found) continue;
        std::vector<std::string> arguments{*found, window.runOption};
        arguments.insert(arguments.end(), command.begin(), command.end());
        return arguments;
    }
    return {};
}

// The first candidate installed, with extra words behind its own.
std::vector<std::string> FirstInstalled(std::span<const Candidate> candidates, const ProgramLookup& lookup,
                                        const std::string& programDirectory,
                                        const std::vector<std::string>& extra = {}) {
    for (const Candidate& candidate : candidates) {
        std::optional<std::string> found = lookup(candidate.program);
        if (!found) continue;
        std::vector<std::string> arguments = CommandArguments(candidate.options, {});
        arguments.insert(arguments.begin(), *found);
        if (candidate.opensDirectory) arguments.push_back(programDirectory);
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        if (!candidate.inTerminal) return arguments;
        arguments = InTerminalWindow(std::move(arguments), lookup);
        if (!arguments.empty()) return arguments;
    }
    return {};
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// name, in any case, with or without ".exe".
bool IsAlias(std::string_view word, std::string_view name) {
    std::string lower;
    for (char c : word) lower += Lower(c);
    return lower == name || lower == std::string(name) + ".exe";
}

std::optional<std::string> FindProgram(const std::string& word, const ProgramLookup& lookup,
                                       const std::string& programDirectory) {
    if (word.find('/') == std::string::npos) return lookup(word);
    std::string path = ResolvePath(programDirectory, word);
    if (!IsExecutableFile(path)) return std::nullopt;
    return path;
}

}  // namespace

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return access(path.c_str(), X_OK) == 0;
}

ProgramLookup PathLookup(std::string pathVariable) {
    return [pathVariable = std::move(pathVariable)](const std::string& name) -> std::optional<std::string> {
        if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
        size_t from = 0;
        while (from <= pathVariable.size()) {
            size_t to = pathVariable.find(':', from);
            if (to == std::string::npos) to = pathVariable.size();
            std::string directory = pathVariable.substr(from, to - from);
            from = to + 1;
            if (directory.empty() || directory.front() != '/') continue;
            std::string path = JoinPath(directory, name);
            if (IsExecutableFile(path)) return path;
        }
        return std::nullopt;
    };
}

ProgramLookup SystemPathLookup() {
    return [](const std::string& name) {
        const char* path = std::getenv("PATH");
        return PathLookup(path != nullptr ? path : "")(name);
    };
}

std::vector<std::string> AccessoryArguments(Accessory accessory, const ProgramLookup& lookup,
                                            const std::string& programDirectory) {
    return FirstInstalled(CandidatesOf(accessory), lookup, programDirectory);
}

std::vector<std::string> CommandLineArguments(std::string_view commandLine, const ProgramLookup& lookup,
                                              const std::string& programDirectory) {
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty()) return {};
    std::vector<std::string> rest(words.begin() + 1, words.end());
    if (IsAlias(words.front(), "telix")) return FirstInstalled(kTerminals, lookup, programDirectory, rest);
    if (IsAlias(words.front(), "notepad")) {
        if (rest.size() == 1) {
            if (std::optional<std::string> opener = lookup("xdg-open")) return {*opener, rest.front()};
        }
        return FirstInstalled(kEditors, lookup, programDirectory, rest);
    }
    std::optional<std::string> program = FindProgram(words.front(), lookup, programDirectory);
    if (!program) return {};
    words.front() = *program;
    return words;
}

}  // namespace lp
