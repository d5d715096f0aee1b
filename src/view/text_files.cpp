#include "view/text_files.h"

#include <algorithm>
#include <vector>

#include "formats/settings.h"
#include "formats/text_lines.h"
#include "platform/dos_pattern.h"
#include "platform/edit_box.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"
#include "view/navigation.h"
#include "view/view_dialogs.h"

namespace lp {

namespace {

constexpr size_t kMaxLine = 255;
// A text file larger than this is shown up to here; no screen of a mail
// door comes near it.
constexpr int64_t kMaxTextFile = int64_t{64} * 1024 * 1024;

std::string WorkDirectory(const AppState& state) { return ResolvePath(state.programDirectory, state.paths().workDir); }

void ShowOne(Reading& r, std::string_view pattern, const char* none) {
    std::optional<std::string> path = FindWorkFile(r.state, pattern);
    if (path) {
        ShowTextFile(r, *path, true);
    } else if (none != nullptr) {
        r.ui.MessageBox(none, kCaption, kBoxInformation);
    }
}

}  // namespace

std::optional<std::string> FindWorkFile(const AppState& state, std::string_view pattern) {
    const std::string work = WorkDirectory(state);
    std::vector<std::string> names = FindFiles(work, pattern);
    if (names.empty()) return std::nullopt;
    return JoinPath(work, names.front());
}

bool ShowTextFile(Reading& r, const std::string& path, bool draw) {
    std::optional<std::vector<std::string>> lines =
        ReadTextFile(path, {.maxLine = kMaxLine, .maxFile = kMaxTextFile, .endAtCtrlZ = true});
    if (!lines) {
        r.ui.MessageBox("\r\nCannot read " + path, kCaption, kBoxStop);
        return false;
    }
    AppState& s = r.state;
    s.hasAtXCodes = false;
    s.hasAnsiCodes = false;
    s.hasCtrlACodes = false;
    s.hasPipeCodes = false;
    std::string text;
    for (std::string& line : *lines) {
        std::replace(line.begin(), line.end(), '\0', ' ');
        if (line.find("@X") != std::string::npos) s.hasAtXCodes = true;
        text += line;
        text += "\r\n";
    }
    {
        SystemInsertion showing(s);
        r.edit.SetVisible(false);
        r.edit.Clear();
        r.edit.Append(text);
        r.edit.SetModified(false);
    }
    r.view.ResetScroll();
    if (draw) r.view.RenderBody();
    return true;
}

void ShowWelcome(Reading& r) { ShowOne(r, "welcome.*", nullptr); }

void ShowNews(Reading& r) { ShowOne(r, "news.*", "\r\nNo news file found!"); }

void ShowNewFiles(Reading& r) { ShowOne(r, "newfiles.*", "\r\nNo newfiles file found!"); }

void ShowGoodbye(Reading& r) { ShowOne(r, "goodbye.*", nullptr); }

void ShowBulletin(Reading& r, ViewDialogs& dialogs) {
    r.sound.Play(sound::kBulletins);
    const std::string chosen = dialogs.RunBulletins(r.state);
    if (chosen.empty()) return;
    // The window is drawn again once the dialog has gone, not by the paint
    // its closing would give.
    if (ShowTextFile(r, JoinPath(WorkDirectory(r.state), chosen), false)) r.view.RenderBody();
}

}  // namespace lp
