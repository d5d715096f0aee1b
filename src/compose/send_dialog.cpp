#include "compose/send_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include "formats/cp437.h"
#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"
#include "qt/string_list_model.h"
#include "platform/ui.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kPrivateId = 142;
constexpr int kPublicId = 141;
constexpr int kTaglineId = 145;

constexpr DialogControl kControls[] = {
    {kNoId, kLabel, "BBS", {14, 16, 52, 20}},
    {131, kEditDropDown, "", {70, 12, 336, 26}},
    {kNoId, kLabel, "To", {14, 48, 52, 20}},
    {133, kEditDropDown, "", {70, 44, 336, 26}},
    {kNoId, kLabel, "Conf", {14, 80, 52, 20}},
    {132, kDropDown, "", {70, 76, 336, 26}},
    {kNoId, kLabel, "Subject", {14, 112, 52, 20}},
    {134, kEditDropDown, "", {70, 108, 336, 26}},
    {kNoId, kGroup, "Type", {14, 144, 110, 80}},
    {kPublicId, kRadio, "Public", {12, 22, 90, 22}, kInGroup},
    {kPrivateId, kRadio, "Private", {12, 48, 90, 22}, kInGroup},
    {kNoId, kGroup, "Tagline:", {134, 144, 272, 80}},
    {kTaglineId, kLabel, "", {10, 20, 252, 54}, kInGroup},
    {1, kDefaultButton, "OK", {14, 236, 72, 28}},
    {2, kButton, "Cancel", {94, 236, 72, 28}},
    {4, kButton, "Next", {174, 236, 72, 28}},
    {584, kButton, "Tagline", {254, 236, 72, 28}},
    {205, kButton, "Help", {334, 236, 72, 28}},
};

// The BBS field holds no more than a header field; To and Subject hold what
// the system reads (SendStart::fieldLimit).
constexpr int kBbsId = 131;
constexpr int kLongFieldIds[] = {133, 134};

// The name and subject lists hold a line per distinct name of the packet:
// shown through a model, one row height, never copied into items. text is
// UTF-8 for a reply that may go out in UTF-8, else CP437.
void OfferList(QComboBox* combo, const StringList* list, const std::string& text, bool utf8) {
    if (list) {
        auto* view = new QListView(combo);
        view->setUniformItemSizes(true);
        combo->setView(view);
        combo->setModel(new StringListModel(*list, combo));
        combo->setMaxVisibleItems(20);
    }
    combo->setCurrentIndex(-1);
    combo->setEditText(utf8 ? Utf8ToQString(text) : ToQString(text));
}

// A field's text in the start's charset, held to limit characters.
std::string FieldText(const QComboBox* combo, bool utf8, size_t limit) {
    if (!utf8) return FromQString(combo->currentText()).substr(0, limit);
    std::string text = combo->currentText().toStdString();
    text.resize(Utf8PrefixBytes(text, limit));
    return text;
}

}  // namespace

SendDialog::SendDialog(const SendStart& start, Ui& ui, QWidget* parent) : QDialog(parent), start_(start) {
    SetUpFrame(this, {"MESSAGE", "Send Message", 420, 276});

    DialogControls controls = BuildControls(this, kControls);
    controls.Get<QComboBox>(kBbsId)->lineEdit()->setMaxLength(kNameFieldWidth);
    for (int id : kLongFieldIds) controls.Get<QComboBox>(id)->lineEdit()->setMaxLength(start.fieldLimit);

    QComboBox* bbs = controls.Get<QComboBox>(kBbsId);
    bbs->addItem(ToQString(start.bbsName));
    bbs->setCurrentIndex(0);
    to_ = controls.Get<QComboBox>(133);
    OfferList(to_, start.names, start.to, start.utf8);
    conference_ = controls.Get<QComboBox>(132);
    for (const std::string& entry : start.conferences) conference_->addItem(ToQString(entry));
    conference_->setCurrentIndex(start.conference);
    subject_ = controls.Get<QComboBox>(134);
    OfferList(subject_, start.subjects, start.subject, start.utf8);

    type_ = controls.RadioGroup(kPublicId);
    type_->button(start.isPrivate ? kPrivateId : kPublicId)->setChecked(true);

    tagline_ = controls.Get<QLabel>(kTaglineId);
    // A tagline is the user's text, never markup.
    tagline_->setTextFormat(Qt::PlainText);
    tagline_->setWordWrap(true);
    tagline_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tagline_->setText(ToQString(start.tagline));

    controls.Get(584)->setEnabled(static_cast<bool>(start.manageTaglines));
    controls.OnClick(1, this, &QDialog::accept);
    controls.OnClick(2, this, &QDialog::reject);
    controls.OnClick(4, this, [this] {
        if (start_.nextTagline) tagline_->setText(ToQString(start_.nextTagline()));
    });
    controls.OnClick(584, this, [this] {
        if (start_.manageTaglines) tagline_->setText(ToQString(start_.manageTaglines()));
    });
    controls.OnClick(205, this, [&ui] { ui.ShowHelpLines(SendHelpLines()); });
}

SendChoice SendDialog::Choice() const {
    SendChoice choice;
    const size_t limit = static_cast<size_t>(start_.fieldLimit);
    choice.to = FieldText(to_, start_.utf8, limit);
    choice.subject = FieldText(subject_, start_.utf8, limit);
    int index = conference_->currentIndex();
    if (index >= 0 && index < static_cast<int>(start_.conferences.size()))
        choice.conference = start_.conferences[index];
    choice.isPublic = type_->checkedId() == kPublicId;
    return choice;
}

}  // namespace lp
