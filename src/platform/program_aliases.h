#pragma once
// The programs the Run menu and the paths setup name, found on this desktop.
// The accessories of the Run menu have no fixed program here: each one is the
// first desktop equivalent installed. TELIX in the terminal command line means
// the first BBS terminal installed, NOTEPAD with a file the desktop's editor
// for that file. Everything else is the user's own command line, split into
// words and run without a shell.
//
// Finding a program is a function handed in, so the choice is made the same
// way from the process's PATH and from a PATH a test builds of its own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

enum class Accessory : uint8_t {
    kCalendar,
    kFileManager,
    kProgramManager,
    kNotepad,
    kCalculator,
    kTaskManager,
    kControlPanel,
};

// The full path of the program a bare name stands for; nothing when no such
// program is installed.
using ProgramLookup = std::function<std::optional<std::string>(const std::string& name)>;

// An executable regular file (a directory or a plain data file is not).
bool IsExecutableFile(const std::string& path);

// Looks names up in the directories of pathVariable, in order (":" between
// them, as in PATH). Only absolute directories count: an empty or relative
// entry would make what starts depend on the directory the program was
// started in.
ProgramLookup PathLookup(std::string pathVariable);
// The same over this process's PATH, read at each look-up.
ProgramLookup SystemPathLookup();

// The arguments that start the accessory, a full path first; empty when no
// equivalent is installed. The file manager opens programDirectory.
std::vector<std::string> AccessoryArguments(Accessory accessory, const ProgramLookup& lookup,
                                            const std::string& programDirectory);

// The arguments for a command line of the paths setup (the terminal, the
// editor), a full path first; empty when the line is empty or its program
// cannot be found. A program named with a "/" is taken from the program
// directory when relative; a bare name is looked up. The aliases (any case,
// with or without ".exe"):
//   TELIX [words]       the first BBS terminal installed, with the words
//   NOTEPAD             the Notepad accessory
//   NOTEPAD file        xdg-open file, else the first desktop editor with it
//   NOTEPAD f1 f2 ...   the first desktop editor with all of them
std::vector<std::string> CommandLineArguments(std::string_view commandLine, const ProgramLookup& lookup,
                                              const std::string& programDirectory);

}  // namespace lp
