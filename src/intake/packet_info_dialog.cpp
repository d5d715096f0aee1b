#include "intake/packet_info_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "formats/packet_info.h"
#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr DialogControl kControls[] = {
    {kNoId, kLabel, "BBS Name", {14, 14, 100, 20}},     {701, kLabel, "", {120, 14, 300, 20}},
    {kNoId, kLabel, "Location", {14, 38, 100, 20}},     {702, kLabel, "", {120, 38, 300, 20}},
    {kNoId, kLabel, "Data Number", {14, 62, 100, 20}},  {703, kLabel, "", {120, 62, 300, 20}},
    {kNoId, kLabel, "SysOp Name", {14, 86, 100, 20}},   {704, kLabel, "", {120, 86, 300, 20}},
    {kNoId, kLabel, "Packet ID", {14, 110, 100, 20}},   {705, kLabel, "", {120, 110, 300, 20}},
    {kNoId, kLabel, "Creation", {14, 134, 100, 20}},    {706, kLabel, "", {120, 134, 300, 20}},
    {kNoId, kLabel, "User Name", {14, 158, 100, 20}},   {707, kLabel, "", {120, 158, 300, 20}},
    {kNoId, kLabel, "Messages", {14, 182, 100, 20}},    {708, kLabel, "", {120, 182, 300, 20}},
    {kNoId, kLabel, "Conferences", {14, 206, 100, 20}}, {709, kLabel, "", {120, 206, 300, 20}},
    {1, kDefaultButton, "OK", {170, 236, 90, 28}},
};

struct Field {
    int id;
    std::string PacketInfo::*value;
};
constexpr Field kFields[] = {
    {701, &PacketInfo::bbsName},   {702, &PacketInfo::location}, {703, &PacketInfo::dataNumber},
    {704, &PacketInfo::sysopName}, {705, &PacketInfo::packetId}, {706, &PacketInfo::creation},
    {707, &PacketInfo::userName},  {708, &PacketInfo::messages}, {709, &PacketInfo::conferences},
};

}  // namespace

MailPacketInfoDialog::MailPacketInfoDialog(const PacketInfo& info, QWidget* parent) : QDialog(parent) {
    SetUpFrame(this, {"INFO", "Mail Packet Info", 434, 276});

    DialogControls controls = BuildControls(this, kControls);
    for (const Field& field : kFields) {
        auto* label = controls.Get<QLabel>(field.id);
        label->setText(ToQString(info.*field.value));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    controls.OnClick(1, this, &QDialog::accept);

    auto* timer = new QTimer(this);
    timer->setObjectName("486");
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &QDialog::accept);
    timer->start(kCloseAfterMs);
}

}  // namespace lp
