// The dialog FIND ("Find in Messages"): the text to find, how it compares,
// and where to look; and the search behind it with a progress the user can
// cancel. Only its port methods make them, so they live here whole.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRadioButton>

#include "qt/dialog_controls.h"
#include "view/find_messages.h"
#include "view/qt_view_dialogs.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kTextId = 101, kMatchCaseId = 102, kWholeWordsId = 103, kSourceId = 104, kEveryDatabaseId = 105,
              kHelpId = 205, kOkId = 1, kCancelId = 2;
// What the field takes: more than any line of a body holds.
constexpr int kLongestText = 1000;

// clang-format off
constexpr DialogControl kControls[] = {
    {kNoId, kLabel, "Find:", {14, 14, 60, 20}},
    {kTextId, kEdit, "", {78, 12, 300, 24}},
    {kMatchCaseId, kCheck, "Match case", {78, 44, 150, 20}},
    {kWholeWordsId, kCheck, "Whole words", {238, 44, 150, 20}},
    {kNoId, kGroup, "Look in", {14, 72, 364, 66}},
    {kSourceId, kRadio, "The packet or database on show", {12, 18, 340, 20}, kInGroup},
    {kEveryDatabaseId, kRadio, "It and every database", {12, 40, 340, 20}, kInGroup},
    {kHelpId, kButton, "Help", {14, 150, 84, 28}},
    {kOkId, kDefaultButton, "OK", {202, 150, 84, 28}},
    {kCancelId, kButton, "Cancel", {294, 150, 84, 28}},
};
// clang-format on

class FindInMessagesDialog : public QDialog {
public:
    FindInMessagesDialog(const FindQuery& start, Ui& ui, QWidget* parent) : QDialog(parent) {
        SetUpFrame(this, {"FIND", "Find in Messages", 392, 190});
        DialogControls controls = BuildControls(this, kControls);
        text_ = controls.Get<QLineEdit>(kTextId);
        text_->setMaxLength(kLongestText);
        text_->setText(QString::fromUtf8(start.text.data(), static_cast<qsizetype>(start.text.size())));
        text_->selectAll();
        matchCase_ = controls.Get<QCheckBox>(kMatchCaseId);
        matchCase_->setChecked(start.matchCase);
        wholeWords_ = controls.Get<QCheckBox>(kWholeWordsId);
        wholeWords_->setChecked(start.wholeWords);
        everyDatabase_ = controls.Get<QRadioButton>(kEveryDatabaseId);
        (start.everyDatabase ? everyDatabase_ : controls.Get<QRadioButton>(kSourceId))->setChecked(true);
        controls.OnClick(kHelpId, this, [&ui] { FindInMessagesHelp(ui); });
        controls.OnClick(kOkId, this, &QDialog::accept);
        controls.OnClick(kCancelId, this, &QDialog::reject);
        text_->setFocus();
    }

    FindQuery Query() const {
        const QByteArray text = text_->text().toUtf8();
        return {std::string(text.constData(), static_cast<size_t>(text.size())), matchCase_->isChecked(),
                wholeWords_->isChecked(), everyDatabase_->isChecked()};
    }

private:
    QLineEdit* text_;
    QCheckBox *matchCase_, *wholeWords_;
    QRadioButton* everyDatabase_;
};

// Shown once a search has taken a moment; the window is drawn meanwhile.
class CancelableProgress final : public FindProgress {
public:
    explicit CancelableProgress(QWidget* parent)
        : dialog_("Searching the messages...", "Cancel", 0, kSteps, parent) {
        dialog_.setWindowTitle("Find in Messages");
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(400);
        dialog_.setAutoClose(false);
        dialog_.setAutoReset(false);
    }
    bool Go(int64_t done, int64_t total) override {
        dialog_.setValue(total > 0 ? static_cast<int>(done * kSteps / total) : 0);
        QCoreApplication::processEvents();
        return !dialog_.wasCanceled();
    }

private:
    static constexpr int kSteps = 1000;
    QProgressDialog dialog_;
};

}  // namespace

std::optional<FindQuery> QtViewDialogs::RunFindInMessages(const FindQuery& start) {
    FindInMessagesDialog dialog(start, ui_, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Query();
}

FindOutcome QtViewDialogs::RunFind(const AppState& state, const FindQuery& query) {
    CancelableProgress progress(parent_);
    return FindInMessages(state, query, &progress);
}

}  // namespace lp
