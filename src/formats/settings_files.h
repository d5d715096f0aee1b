#pragma once
// lp.cfg and lp.pth in the program directory, and the directories the paths name.

#include <string>

#include "formats/settings.h"

namespace lp {

class Ui;

// Reads lp.cfg (any case) over settings when it is exactly kSettingsSize
// bytes. Any other size: tells the user, deletes the file and keeps the
// start-up values. A missing file keeps them silently.
void ReadSettings(const std::string& programDirectory, Settings& settings, Ui& ui);
// Writes lp.cfg, replacing it whole; false after telling the user it failed.
[[nodiscard]] bool WriteSettings(const std::string& programDirectory, const Settings& settings, Ui& ui);

// Reads lp.pth (any case) over paths when it exists. A file shorter than
// kPathSetSize is reported and left unread.
void ReadPaths(const std::string& programDirectory, PathSet& paths, Ui& ui);
[[nodiscard]] bool WritePaths(const std::string& programDirectory, const PathSet& paths, Ui& ui);

// The start-up order: every field to its start-up value (the paths below
// the program directory, the window for this screen), then lp.cfg, then
// lp.pth, so a present lp.pth wins over the paths stored inside lp.cfg.
void LoadSettingsAtStartup(const std::string& programDirectory, int screenWidth, int screenHeight,
                           Settings& settings, Ui& ui);
// The exit order: lp.cfg, then lp.pth. False when either could not be written.
bool SaveSettingsAtExit(const std::string& programDirectory, const Settings& settings, Ui& ui);

// Creates qwkDir, repDir, workDir, backupsDir and OUTBOX in the program
// directory when missing (one level each); any that cannot be made are
// reported together in one box, and start-up carries on.
void CreateDirectories(const std::string& programDirectory, const PathSet& paths, Ui& ui);

}  // namespace lp
