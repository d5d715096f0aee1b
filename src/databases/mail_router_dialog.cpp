#include "databases/mail_router_dialog.h"

#include <QComboBox>

#include "qt/dialog_controls.h"
#include "qt/string_list_model.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kDatabasesId = 102;

constexpr DialogControl kControls[] = {
    {101, kLabel, "Incoming Mail DB", {12, 10, 200, 20}},
    {103, kCheck, "Route to generic inbox", {12, 34, 220, 22}},
    // The route: from the frame's conference to the database picked inside it.
    {105, kGroup, "From: BBS - Conference", {12, 62, 370, 80}},
    {107, kLabel, "To: Database", {10, 20, 200, 20}, kInGroup},
    {kDatabasesId, kColumnDropDown, "", {10, 42, 350, 26}, kInGroup},
    {206, kButton, "New DB", {12, 150, 84, 28}},
    {205, kButton, "Help", {106, 150, 84, 28}},
    {1, kDefaultButton, "OK", {204, 150, 84, 28}},
    {2, kButton, "Cancel", {298, 150, 84, 28}},
};

}  // namespace

MailRouterDialog::MailRouterDialog(const std::string& programDirectory, Ui& ui, QWidget* parent)
    : QDialog(parent), router_(programDirectory, ui) {
    SetUpFrame(this, {"ROUTER", "Mail Router", 394, 188});
    router_.SetUp();

    DialogControls controls = BuildControls(this, kControls);
    auto* databases = controls.Get<QComboBox>(kDatabasesId);
    databases->setModel(new StringListModel(router_.databases(), databases));
    databases->setCurrentIndex(router_.databases().GetSelIndex());
    controls.OnClick(205, this, [this] { router_.Help(); });
    controls.OnClick(1, this, &QDialog::accept);
    controls.OnClick(2, this, &QDialog::reject);
}

}  // namespace lp
