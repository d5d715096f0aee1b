#pragma once
// The view's dialogs on Qt, modal over the main window.

#include <QPointer>
#include <QWidget>

#include "view/view_dialogs.h"

namespace lp {

class Sound;
class Ui;

// Each method makes its dialog over the main window and runs it. A dialog
// that nothing else makes keeps its method's body in its own .cpp, beside
// it, so it needs no header and adds only its declaration here.
class QtViewDialogs : public ViewDialogs {
public:
    QtViewDialogs(QWidget* parent, Ui& ui, Sound& sound) : parent_(parent), ui_(ui), sound_(sound) {}
    bool RunColorsSetup(Settings& settings, ViewColors& colors) override;
    std::string RunBulletins(const AppState& state) override;
    void RunAbout() override;
    bool RunPrint() override;
    bool RunTwitSetup(AppState& state) override;
    void RunMessageDetails(const MessageDetails& details) override;
    void RunMessageStatistics(const MessageStatistics& statistics) override;
    std::optional<FindQuery> RunFindInMessages(const FindQuery& start) override;
    FindOutcome RunFind(const AppState& state, const FindQuery& query) override;

private:
    QPointer<QWidget> parent_;
    Ui& ui_;
    Sound& sound_;
};

}  // namespace lp
