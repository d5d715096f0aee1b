#include "formats/settings_files.h"

#include <optional>
#include <vector>

#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace lp {

namespace {

constexpr const char* kSettingsName = "lp.cfg";
constexpr const char* kPathsName = "lp.pth";

// An installation carried over from DOS may hold LP.CFG; it is the same file.
std::optional<std::string> Existing(const std::string& programDirectory, const char* name) {
    std::optional<std::string> found = FindFileNoCase(programDirectory, name);
    if (!found) return std::nullopt;
    return JoinPath(programDirectory, *found);
}

// Writing to the spelling already there keeps one file, not lp.cfg beside LP.CFG.
std::string WriteTarget(const std::string& programDirectory, const char* name) {
    return Existing(programDirectory, name).value_or(JoinPath(programDirectory, name));
}

bool WriteRecord(const std::string& path, const std::string& bytes, const char* whatIsLost, Ui& ui) {
    Result result = ReplaceFileAtomically(path, bytes);
    if (result.ok) return true;
    ui.MessageBox(result.error + "\r\n" + whatIsLost, kCaption, kBoxExclamation);
    return false;
}

void DiscardSettingsFile(const std::string& path, Ui& ui) {
    ui.RevealMainWindow();
    ui.MessageBox(
        "This new version of Larkpost requires a new LP.CFG file.\r\n"
        "I must delete the old one, it is no longer of use.",
        kCaption, kBoxStop);
    RemoveFile(path);
}

}  // namespace

void ReadSettings(const std::string& programDirectory, Settings& settings, Ui& ui) {
    std::optional<std::string> path = Existing(programDirectory, kSettingsName);
    std::optional<int64_t> size = path ? FileSize(*path) : std::nullopt;
    if (!size) return;
    // The size is the only version mark the record has.
    if (*size != kSettingsSize) return DiscardSettingsFile(*path, ui);
    std::optional<std::string> bytes = ReadWholeFile(*path, kSettingsSize);
    if (!bytes || bytes->size() != static_cast<size_t>(kSettingsSize)) {
        // Said aloud, because the file is replaced at exit with what is in use now.
        ui.MessageBox("Cannot read " + *path + ".\r\nThe start-up settings are used.", kCaption,
                      kBoxExclamation);
        return;
    }
    // The right size with junk in its paths is no record of ours either.
    if (!SettingsPathsAreSound(*bytes)) return DiscardSettingsFile(*path, ui);
    DecodeSettings(*bytes, settings);
    // Sending needs the reply names before any packet of this run is read.
    DeriveReplyNames(settings.packetInfo);
}

bool WriteSettings(const std::string& programDirectory, const Settings& settings, Ui& ui) {
    return WriteRecord(WriteTarget(programDirectory, kSettingsName), EncodeSettings(settings),
                       "The settings were not saved.", ui);
}

void ReadPaths(const std::string& programDirectory, PathSet& paths, Ui& ui) {
    std::optional<std::string> path = Existing(programDirectory, kPathsName);
    if (!path) return;
    std::optional<std::string> bytes = ReadWholeFile(*path, kPathSetSize);
    if (!bytes) {
        ui.MessageBox("Cannot read " + *path + ".\r\nThe paths were not read.", kCaption,
                      kBoxExclamation);
        return;
    }
    // A cut-off file would give half a path; the file stays, as it is
    // written whole at exit.
    if (bytes->size() < static_cast<size_t>(kPathSetSize)) {
        ui.MessageBox(*path + " is too short (" + std::to_string(bytes->size()) + " bytes, " +
                          std::to_string(kPathSetSize) + " expected).\r\nThe paths were not read.",
                      kCaption, kBoxExclamation);
        return;
    }
    if (!PathSetIsSound(*bytes)) {
        ui.MessageBox(*path + " is damaged: a path in it holds control bytes or has no end.\r\n"
                              "The paths were not read.",
                      kCaption, kBoxExclamation);
        return;
    }
    DecodePathSet(*bytes, paths);
}

bool WritePaths(const std::string& programDirectory, const PathSet& paths, Ui& ui) {
    return WriteRecord(WriteTarget(programDirectory, kPathsName), EncodePathSet(paths),
                       "The paths were not saved.", ui);
}

void LoadSettingsAtStartup(const std::string& programDirectory, int screenWidth, int screenHeight,
                           Settings& settings, Ui& ui) {
    settings = Settings{};
    SetPathDefaults(settings.paths, programDirectory);
    SetWindowDefaults(settings, screenWidth, screenHeight);
    ReadSettings(programDirectory, settings, ui);
    ReadPaths(programDirectory, settings.paths, ui);
}

bool SaveSettingsAtExit(const std::string& programDirectory, const Settings& settings, Ui& ui) {
    bool settingsSaved = WriteSettings(programDirectory, settings, ui);
    bool pathsSaved = WritePaths(programDirectory, settings.paths, ui);
    return settingsSaved && pathsSaved;
}

void CreateDirectories(const std::string& programDirectory, const PathSet& paths, Ui& ui) {
    const std::string wanted[] = {
        ResolvePath(programDirectory, paths.qwkDir),
        ResolvePath(programDirectory, paths.repDir),
        ResolvePath(programDirectory, paths.workDir),
        ResolvePath(programDirectory, paths.backupsDir),
        OutboxDirectory(programDirectory),
    };
    std::vector<std::string> failures;
    for (const std::string& directory : wanted) {
        if (DirectoryExists(directory)) continue;
        Result result = MakeDirectory(directory);
        if (!result.ok) failures.push_back(result.error);
    }
    if (failures.empty()) return;
    // One box for all: at start-up a bad drive or parent usually spoils several.
    std::string text = "Some directories could not be created:\r\n";
    for (const std::string& failure : failures) text += "\r\n" + failure;
    ui.MessageBox(text, kCaption, kBoxExclamation);
}

}  // namespace lp
