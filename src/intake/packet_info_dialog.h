#pragma once
// The dialog INFO ("Mail Packet Info"): what control.dat said about the last
// packet read. It closes by itself after five seconds.

#include <QDialog>

namespace lp {

struct PacketInfo;

class MailPacketInfoDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCloseAfterMs = 5000;
    MailPacketInfoDialog(const PacketInfo& info, QWidget* parent = nullptr);
};

}  // namespace lp
