#include "intake/qt_packet_dialogs.h"

#include "intake/packet_info_dialog.h"
#include "intake/packet_manager_dialog.h"

namespace lp {

std::string QtPacketDialogs::RunPacketManager(AppState& state) {
    PacketManagerDialog dialog(state, ui_, parent_);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.chosen();
}

void QtPacketDialogs::RunPacketInfo(const PacketInfo& info) {
    MailPacketInfoDialog dialog(info, parent_);
    dialog.exec();
}

}  // namespace lp
