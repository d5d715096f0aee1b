#include "tools/paths_setup.h"

#include <algorithm>

#include "platform/ui.h"

namespace lp {

namespace {

constexpr size_t kMaxPathLength = kPathFieldWidth - 1;

// A control byte would make the next start take lp.pth for a damaged file.
bool HasControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

}  // namespace

const std::array<const char*, kPathCount>& PathLabels() {
    static const std::array<const char*, kPathCount> labels = {
        "Path to QWK packets",
        "Path to REP packets",
        "Path to WORK dir",
        "Path to BACKUPS dir",
        "Path to DATABASE dir",
        "Path/Name-commands to Archive util",
        "Path/Name-commands to UnArchive util",
        "Path/Name-commands to TERM program",
        "Path/Name-commands to ext. EDITOR",
        "Path/Name to LOG file",
    };
    return labels;
}

const std::vector<std::string>& PathsHelpLines() {
    static const std::vector<std::string> lines = {
        "This dialog lets you setup all the paths the program uses.",
        "Set the QWK and REP paths to those used by your telecom program,",
        "or set your telecom download/upload paths to these paths.",
        "Larkpost will create these directories at startup if not found.",
        "Caution: The path specified by WORK is erased each session!",
    };
    return lines;
}

void PathsSetup::SetUp() {
    for (int i = 0; i < kPathCount; ++i) fields_[static_cast<size_t>(i)] = paths_[i];
}

void PathsSetup::SetField(int index, std::string_view text) {
    if (index < 0 || index >= kPathCount) return;
    fields_[static_cast<size_t>(index)] = text;
}

bool PathsSetup::Ok() {
    // Checked before anything is stored, so a refusal leaves every entry
    // as it was, not the first few changed.
    for (int i = 0; i < kPathCount; ++i) {
        const std::string& text = fields_[static_cast<size_t>(i)];
        const std::string label = PathLabels()[static_cast<size_t>(i)];
        if (text.size() > kMaxPathLength) {
            ui_.MessageBox("\r\n" + label + " is longer than 67 characters.\r\nPlease shorten it.", kCaption, kBoxOk);
            return false;
        }
        if (HasControlByte(text)) {
            ui_.MessageBox("\r\n" + label + " holds a control character.\r\nPlease remove it.", kCaption, kBoxOk);
            return false;
        }
    }
    for (int i = 0; i < kPathCount; ++i) paths_[i] = fields_[static_cast<size_t>(i)];
    return true;
}

void PathsSetup::Defaults() {
    if (ui_.MessageBox("\r\nReset all paths to defaults?", kCaption, kBoxYesNoQuestion) != kAnswerYes) return;
    SetPathDefaults(paths_, programDirectory_);
    SetUp();
}

void PathsSetup::Help() { ui_.ShowHelpLines(PathsHelpLines()); }

}  // namespace lp
