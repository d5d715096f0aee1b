#include "view/bulletins.h"

#include "formats/packet_info.h"
#include "formats/settings.h"
#include "formats/text.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "state/app_state.h"

namespace lp {

namespace {

// As much of a file name as the chosen file is taken with.
constexpr size_t kMaxChosen = 250;

}  // namespace

const std::vector<std::string>& BulletinHelpLines() {
    static const std::vector<std::string> lines = {
        "If you setup your mail door to capture bulletins in your packet,",
        "Larkpost will list them here.",
        "",
        "",
        "To view a bulletin, select it and click on OK.",
    };
    return lines;
}

std::string BulletinEntry(std::string_view fileName, const AppState& state) {
    const size_t dash = fileName.find('-');
    const size_t from = dash == std::string_view::npos ? fileName.size() : dash + 1;
    const size_t dot = fileName.find('.', from);
    const std::string_view number =
        fileName.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from);
    const std::string_view part = dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot + 1);
    std::string conference(number);
    if (const ParsedInt n = ParseInt(number); !number.empty() && n.ok())
        conference = ConferenceEntryOf(n.value, state.ConferenceNumbers, state.ConferenceNames);
    return conference + " - Bulletin " + std::string(part);
}

void BulletinList::SetUp() {
    const std::string work = ResolvePath(state_.programDirectory, state_.paths().workDir);
    for (const std::string& name : FindFiles(work, "blt-*.*")) {
        const int at = entries_.Add(BulletinEntry(name, state_));
        files_.insert(files_.begin() + at, name);
    }
    entries_.SetSelIndex(0);
}

void BulletinList::Shown() {
    if (entries_.Count() == 0) ui_.MessageBox("No bulletin files found!", kCaption, kBoxOk);
}

std::string BulletinList::Chosen() const {
    const int selected = entries_.GetSelIndex();
    if (selected < 0 || selected >= static_cast<int>(files_.size())) return {};
    return files_[selected].substr(0, kMaxChosen);
}

void BulletinList::Help() { ui_.ShowHelpLines(BulletinHelpLines()); }

}  // namespace lp
