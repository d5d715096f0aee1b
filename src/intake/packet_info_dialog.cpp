#include "intake/packet_info_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "formats/packet_info.h"
#include "platform/qt/qt_cp437.h"

namespace lp {

MailPacketInfoDialog::MailPacketInfoDialog(const PacketInfo& info, QWidget* parent) : QDialog(parent) {
    setObjectName("INFO");
    setWindowTitle("Mail Packet Info");
    const std::pair<const char*, const std::string*> rows[] = {
        {"BBS Name", &info.bbsName},     {"Location", &info.location}, {"Data Number", &info.dataNumber},
        {"SysOp Name", &info.sysopName}, {"Packet ID", &info.packetId}, {"Creation", &info.creation},
        {"User Name", &info.userName},   {"Messages", &info.messages}, {"Conferences", &info.conferences},
    };
    int y = 14;
    int id = 701;
    for (const auto& [label, value] : rows) {
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        caption->setGeometry(14, y, 100, 20);
        auto* field = new QLabel(ToQString(*value), this);
        field->setObjectName(QString::number(id++));
        field->setGeometry(120, y, 300, 20);
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        y += 24;
    }
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setGeometry(170, y + 6, 90, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(434, y + 46);

    auto* timer = new QTimer(this);
    timer->setObjectName("486");
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &QDialog::accept);
    timer->start(kCloseAfterMs);
}

}  // namespace lp
