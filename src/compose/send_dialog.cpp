#include "compose/send_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include "platform/qt/dialog_controls.h"
#include "platform/qt/qt_cp437.h"
#include "platform/qt/string_list_model.h"
#include "platform/ui.h"

namespace lp {

namespace {

constexpr int kPrivateId = 142;
constexpr int kPublicId = 141;

QLabel* Caption(QWidget* parent, const char* text, QRect geometry) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(geometry);
    return label;
}

QComboBox* DropDown(QWidget* parent, int id, bool editable, QRect geometry) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::number(id));
    combo->setGeometry(geometry);
    combo->setEditable(editable);
    if (editable) {
        // Typing is taken as typed: no entry completes it or gets added
        // from it, so "john" stays "john" beside JOHN SMITH in the list.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setMaxLength(kNameFieldWidth);
    }
    return combo;
}

// The name and subject lists hold a line per distinct name of the packet:
// shown through a model, one row height, never copied into items.
void OfferList(QComboBox* combo, const StringList* list, const std::string& text) {
    if (list) {
        auto* view = new QListView(combo);
        view->setUniformItemSizes(true);
        combo->setView(view);
        combo->setModel(new StringListModel(*list, combo));
        combo->setMaxVisibleItems(20);
    }
    combo->setCurrentIndex(-1);
    combo->setEditText(ToQString(text));
}

}  // namespace

SendDialog::SendDialog(const SendStart& start, Ui& ui, QWidget* parent) : QDialog(parent), start_(start) {
    setObjectName("MESSAGE");
    setWindowTitle("Send Message");
    setFixedSize(420, 276);

    Caption(this, "BBS", {14, 16, 52, 20});
    QComboBox* bbs = DropDown(this, 131, true, {70, 12, 336, 26});
    bbs->addItem(ToQString(start.bbsName));
    bbs->setCurrentIndex(0);

    Caption(this, "To", {14, 48, 52, 20});
    to_ = DropDown(this, 133, true, {70, 44, 336, 26});
    OfferList(to_, start.names, start.to);

    Caption(this, "Conf", {14, 80, 52, 20});
    conference_ = DropDown(this, 132, false, {70, 76, 336, 26});
    for (const std::string& entry : start.conferences) conference_->addItem(ToQString(entry));
    conference_->setCurrentIndex(start.conference);

    Caption(this, "Subject", {14, 112, 52, 20});
    subject_ = DropDown(this, 134, true, {70, 108, 336, 26});
    OfferList(subject_, start.subjects, start.subject);

    auto* typeBox = new QGroupBox("Type", this);
    typeBox->setGeometry(14, 144, 110, 80);
    type_ = new QButtonGroup(this);
    DialogRadio(typeBox, type_, kPublicId, "Public", {12, 22, 90, 22});
    DialogRadio(typeBox, type_, kPrivateId, "Private", {12, 48, 90, 22});
    type_->button(start.isPrivate ? kPrivateId : kPublicId)->setChecked(true);

    auto* taglineBox = new QGroupBox("Tagline:", this);
    taglineBox->setGeometry(134, 144, 272, 80);
    tagline_ = new QLabel(taglineBox);
    tagline_->setObjectName("145");
    tagline_->setGeometry(10, 20, 252, 54);
    // A tagline is the user's text, never markup.
    tagline_->setTextFormat(Qt::PlainText);
    tagline_->setWordWrap(true);
    tagline_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tagline_->setText(ToQString(start.tagline));

    QPushButton* ok = DialogButton(this, "1", "OK", {14, 236, 72, 28});
    QPushButton* cancel = DialogButton(this, "2", "Cancel", {94, 236, 72, 28});
    QPushButton* next = DialogButton(this, "4", "Next", {174, 236, 72, 28});
    QPushButton* manage = DialogButton(this, "584", "Tagline", {254, 236, 72, 28});
    QPushButton* help = DialogButton(this, "205", "Help", {334, 236, 72, 28});
    ok->setDefault(true);
    manage->setEnabled(static_cast<bool>(start.manageTaglines));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(next, &QPushButton::clicked, this, [this] {
        if (start_.nextTagline) tagline_->setText(ToQString(start_.nextTagline()));
    });
    connect(manage, &QPushButton::clicked, this, [this] {
        if (start_.manageTaglines) tagline_->setText(ToQString(start_.manageTaglines()));
    });
    connect(help, &QPushButton::clicked, this, [&ui] { ui.ShowHelpLines(SendHelpLines()); });
}

SendChoice SendDialog::Choice() const {
    SendChoice choice;
    choice.to = FromQString(to_->currentText()).substr(0, kNameFieldWidth);
    choice.subject = FromQString(subject_->currentText()).substr(0, kNameFieldWidth);
    int index = conference_->currentIndex();
    if (index >= 0 && index < static_cast<int>(start_.conferences.size())) choice.conference = start_.conferences[index];
    choice.isPublic = type_->checkedId() == kPublicId;
    return choice;
}

std::optional<SendChoice> QtSendDialog::Run(const SendStart& start) {
    SendDialog dialog(start, ui_, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
}

}  // namespace lp
