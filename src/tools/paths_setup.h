#pragma once
// What SETUP ("Setup Larkpost") does: the ten entries of the PathSet in
// fields 601 to 610. OK takes them all or, when one would not fit its
// 68-byte field, none; Defaults resets the PathSet at once, whatever ends
// the dialog later. Nothing reaches lp.pth before exit.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/settings.h"

namespace lp {

class Ui;

// The labels of fields 601 to 610, in PathSet order.
const std::array<const char*, kPathCount>& PathLabels();
// The five lines of the dialog's Help button.
const std::vector<std::string>& PathsHelpLines();

class PathsSetup {
public:
    PathsSetup(PathSet& paths, std::string programDirectory, Ui& ui)
        : paths_(paths), programDirectory_(std::move(programDirectory)), ui_(ui) {}

    // Opening: the ten entries into the fields.
    void SetUp();
    // The user's typing in field index (0 for 601).
    void SetField(int index, std::string_view text);
    // OK: false when a field was refused (the user was told which); the
    // dialog then stays open and the PathSet is as it was.
    bool Ok();
    // 529 "Defaults": on Yes the PathSet is reset and the fields show it.
    void Defaults();
    void Help();

    const std::string& field(int index) const { return fields_[static_cast<size_t>(index)]; }

private:
    PathSet& paths_;
    std::string programDirectory_;
    Ui& ui_;
    std::array<std::string, kPathCount> fields_;
};

}  // namespace lp
