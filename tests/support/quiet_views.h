#pragma once
// The views of the main window, answering every call and doing nothing, for
// tests that watch the state or the box rather than the window. A test that
// records calls derives from one and overrides what it watches.

#include <string>

#include "compose/reply.h"
#include "intake/open_packet.h"
#include "shell/shell_ports.h"
#include "view/message_list.h"
#include "view/navigation.h"

namespace lp::test {

class QuietPacketView : public PacketView {
public:
    void ShowWelcome() override {}
    void ShowMessage() override {}
    void ShowNoMessage() override {}
};

class QuietShellView : public ShellView {
public:
    void ShowWelcome() override {}
    void ShowMessage() override {}
    void ShowNoMessage() override {}
    void AppendNotice(const std::string&) override {}
    void RefreshView() override {}
    void ShowGoodbye() override {}
    void CheckTaglineFile() override {}
};

class QuietReadingView : public ReadingView {
public:
    void ResetScroll() override {}
    void PaintHeader() override {}
    void RenderBody() override {}
    void CheckViewModeMenu() override {}
    void CheckSlideShowMenu() override {}
    void FocusMessageSelector() override {}
    void FocusMessageEdit() override {}
    void OpenList(int) override {}
    void OpenMessageListWindow() override {}
    void ShowResultsInMessageList(std::vector<ListedResult> results) override { shownResults = std::move(results); }
    std::vector<ListedResult> shownResults;
    void SelectorsChanged() override {}
    void GrabTagline() override {}
    void InvertWord(int, int, int) override {}
};

class QuietComposeView : public ComposeView {
public:
    void PaintHeader() override {}
    void RaiseMessageEdit() override {}
};

}  // namespace lp::test
