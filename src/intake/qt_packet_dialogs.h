#pragma once
// The packet dialogs on Qt, modal over the main window.

#include <QPointer>
#include <QWidget>

#include "intake/intake_dialogs.h"

namespace lp {

class Ui;

class QtPacketDialogs : public PacketDialogs {
public:
    QtPacketDialogs(QWidget* parent, Ui& ui) : parent_(parent), ui_(ui) {}
    std::string RunPacketManager(AppState& state) override;
    void RunPacketInfo(const PacketInfo& info) override;

private:
    QPointer<QWidget> parent_;
    Ui& ui_;
};

}  // namespace lp
