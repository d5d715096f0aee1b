#pragma once
// The compose dialogs on Qt, modal over the main window.

#include <QPointer>
#include <QWidget>

#include "compose/compose_dialogs.h"

namespace lp {

class Ui;

class QtComposeDialogs : public ComposeDialogs {
public:
    QtComposeDialogs(QWidget* parent, Ui& ui) : parent_(parent), ui_(ui) {}
    std::optional<SendChoice> RunSend(const SendStart& start) override;
    std::optional<InternetRows> RunInternet(const InternetRows& start) override;
    std::optional<StealTagline> RunStealTagline(const StealTagline& start) override;
    bool RunTaglineSetup(AppState& state, TaglineState& tags, Sound& sound) override;
    void RunSpellSetup(AppState& state, EditBox& edit, Sound& sound) override;

private:
    QPointer<QWidget> parent_;
    Ui& ui_;
};

}  // namespace lp
