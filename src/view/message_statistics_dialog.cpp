// The dialog STATS ("Message Statistics"): the numbers of the source on
// show, its conferences in a list whose columns stand straight in the CP437
// font, until OK. Only its port method makes it, so it lives here whole.
#include <QLabel>
#include <QListView>
#include <QStringListModel>

#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"
#include "view/message_statistics.h"
#include "view/qt_view_dialogs.h"

namespace lp {

namespace {

using enum ControlKind;

// The control numbers: the three counts, the conference list, Help and OK.
constexpr int kMessagesId = 101, kPersonalId = 102, kToAllId = 103, kConferencesId = 104, kHelpId = 205, kOkId = 1;

// One row a line, so a new control is one line of its own.
// clang-format off
constexpr DialogControl kControls[] = {
    {kNoId, kLabel, "Messages:", {14, 12, 120, 20}},
    {kMessagesId, kLabel, "", {140, 12, 80, 20}},
    {kNoId, kLabel, "Personal:", {14, 34, 120, 20}},
    {kPersonalId, kLabel, "", {140, 34, 80, 20}},
    {kNoId, kLabel, "To ALL:", {14, 56, 120, 20}},
    {kToAllId, kLabel, "", {140, 56, 80, 20}},
    {kNoId, kLabel, "Conferences:", {14, 86, 200, 20}},
    {kConferencesId, kColumnList, "", {14, 108, 332, 176}},
    {kHelpId, kButton, "Help", {14, 294, 84, 28}},
    {kOkId, kDefaultButton, "OK", {262, 294, 84, 28}},
};
// clang-format on

class MessageStatisticsDialog : public QDialog {
public:
    MessageStatisticsDialog(const MessageStatistics& statistics, Ui& ui, QWidget* parent) : QDialog(parent) {
        SetUpFrame(this, {"STATS", "Message Statistics", 360, 332});
        DialogControls controls = BuildControls(this, kControls);
        const std::pair<int, int32_t> counts[] = {{kMessagesId, statistics.messages},
                                                  {kPersonalId, statistics.personal},
                                                  {kToAllId, statistics.toAll}};
        for (const auto& [id, count] : counts) {
            auto* label = controls.Get<QLabel>(id);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setText(QString::number(count));
        }
        QStringList rows;
        for (const std::string& row : ConferenceRows(statistics)) rows.append(ToQString(row));
        controls.Get<QListView>(kConferencesId)->setModel(new QStringListModel(rows, this));
        controls.OnClick(kHelpId, this, [&ui] { MessageStatisticsHelp(ui); });
        controls.OnClick(kOkId, this, &QDialog::accept);
        controls.Get(kOkId)->setFocus();
    }
};

}  // namespace

void QtViewDialogs::RunMessageStatistics(const MessageStatistics& statistics) {
    MessageStatisticsDialog dialog(statistics, ui_, parent_);
    dialog.exec();
}

}  // namespace lp
