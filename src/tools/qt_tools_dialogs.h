#pragma once
// The tools' dialogs on Qt, modal over the main window.

#include <QPointer>
#include <QWidget>

#include "tools/tools_dialogs.h"

namespace lp {

class Sound;
class Ui;

class QtToolsDialogs : public ToolsDialogs {
public:
    QtToolsDialogs(QWidget* parent, Ui& ui, Sound& sound) : parent_(parent), ui_(ui), sound_(sound) {}
    void RunCharacterPicker(EditBox& edit) override;
    void RunPhoneList(const std::string& programDirectory, EditBox& edit) override;
    void RunSounds(Sounds& sounds) override;
    void RunPathsSetup(PathSet& paths, const std::string& programDirectory) override;
    void RunSystemSetup(Settings& settings, WindowSteps& window) override;

private:
    QPointer<QWidget> parent_;
    Ui& ui_;
    Sound& sound_;
};

}  // namespace lp
