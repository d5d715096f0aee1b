#include "qt/qt_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

#include "platform/dos_pattern.h"
#include "qt/help_box.h"
#include "qt/qt_cp437.h"
#include "qt/qt_manual.h"
#include "qt/qt_paths.h"
#include "qt/window_caption.h"

namespace lp {

namespace {

struct BoxLook {
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton first;   // the default, as Enter answers
    QMessageBox::StandardButton escape;  // what Escape and closing answer
};

// A style is an icon (16 stop, 32 question, 48 exclamation, 64
// information) plus the buttons (0 OK, 1 OK and Cancel, 4 Yes and No).
BoxLook LookOf(int style) {
    using B = QMessageBox;
    B::Icon icon = B::NoIcon;
    switch (style & 0xF0) {
        case 16: icon = B::Critical; break;
        case 32: icon = B::Question; break;
        case 48: icon = B::Warning; break;
        case 64: icon = B::Information; break;
        default: break;
    }
    switch (style & 0x0F) {
        case 1: return {icon, B::Ok | B::Cancel, B::Ok, B::Cancel};
        case 4: return {icon, B::Yes | B::No, B::Yes, B::No};
        // Buttons the program never asks for still give a box the user can close.
        default: return {icon, B::Ok, B::Ok, B::Ok};
    }
}

int AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Cancel: return kAnswerCancel;
        case QMessageBox::Yes: return kAnswerYes;
        case QMessageBox::No: return kAnswerNo;
        default: return kAnswerOk;
    }
}

// The file dialogs choose by DOS rules, as every other look-up of the
// program does: without regard to case, "*.*" taking names without a dot,
// "?" at the end of a part taking nothing. Qt's own name filters do
// neither, so they stay at "everything" and this proxy decides.
class DosPatternFilter : public QSortFilterProxyModel {
public:
    DosPatternFilter(std::string pattern, QObject* parent)
        : QSortFilterProxyModel(parent), pattern_(std::move(pattern)) {}
    void SetPattern(std::string pattern) {
        pattern_ = std::move(pattern);
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!files) return true;
        QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index)) return true;
        return MatchesDosPattern(PathFromNative(files->fileName(index)), pattern_);
    }

private:
    std::string pattern_;
};

// The file-type list offers the pattern and "All files (*)". Choosing one
// sets the proxy's pattern; Qt's own filter, which minds case, is kept off
// after every choice (the dialog sets it again on each).
void OfferAllFiles(QFileDialog& dialog, DosPatternFilter& filter, const std::string& pattern) {
    dialog.setNameFilters({SystemText(pattern), QStringLiteral("All files (*)")});
    auto* files = qobject_cast<QFileSystemModel*>(filter.sourceModel());
    if (files) files->setNameFilters({});
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    if (!types) return;
    QObject::connect(types, &QComboBox::activated, &dialog, [files, &filter, pattern](int index) {
        if (files) files->setNameFilters({});
        filter.SetPattern(index == 0 ? pattern : "*.*");
    });
}

}  // namespace

QtUi::QtUi(QWidget* parent) : parent_(parent) {}

QtUi::~QtUi() {
    while (busyDepth_ > 0) SetBusy(false);
}

int QtUi::MessageBox(const std::string& text, const std::string& caption, int style) {
    BoxLook look = LookOf(style);
    QMessageBox box(parent_);
    box.setWindowFlags(kDialogFlags);
    box.setObjectName("MessageBox");
    SetCaption(&box, SystemText(caption));
    // Plain text: a message that quotes "<name@host>" must not turn into markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(SystemText(text));
    box.setIcon(look.icon);
    box.setStandardButtons(look.buttons);
    box.setDefaultButton((style & kBoxSecondDefault) != 0 ? look.escape : look.first);
    box.setEscapeButton(look.escape);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    return AnswerOf(clicked ? box.standardButton(clicked) : look.escape);
}

void QtUi::RevealMainWindow() {
    if (!parent_) return;
    if (parent_->isMinimized()) parent_->showNormal();
    parent_->show();
    parent_->raise();
    parent_->activateWindow();
}

std::optional<std::string> QtUi::InputLine(const std::string& caption, const std::string& prompt,
                                           const std::string& start, int maxLength) {
    QDialog dialog(parent_);
    dialog.setWindowFlags(kDialogFlags);
    dialog.setObjectName("InputDialog");
    SetCaption(&dialog, SystemText(caption));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(SystemText(prompt), &dialog);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName("InputEdit");
    if (maxLength > 0) edit->setMaxLength(maxLength);
    edit->setText(ToQString(start));
    edit->selectAll();
    label->setBuddy(edit);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return FromQString(edit->text());
}

std::optional<std::string> QtUi::RunFileDialog(bool save, const std::string& pattern, const std::string& directory,
                                               bool offerAll) {
    QFileDialog dialog(parent_);
    dialog.setWindowFlags(kDialogFlags);
    dialog.setObjectName("FileDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    auto* filter = new DosPatternFilter(pattern, &dialog);
    dialog.setProxyModel(filter);
    if (offerAll) OfferAllFiles(dialog, *filter, pattern);
    if (!directory.empty()) dialog.setDirectory(NativePath(directory));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return PathFromNative(QFileInfo(chosen.front()).absoluteFilePath());
}

std::optional<std::string> QtUi::OpenFileName(const std::string& pattern, const std::string& directory) {
    return RunFileDialog(false, pattern, directory);
}

std::optional<std::string> QtUi::SaveFileName(const std::string& pattern, const std::string& directory) {
    return RunFileDialog(true, pattern, directory);
}

std::optional<std::string> QtUi::OpenAnyFileName(const std::string& pattern, const std::string& directory) {
    return RunFileDialog(false, pattern, directory, true);
}

std::optional<std::string> QtUi::SaveAnyFileName(const std::string& pattern, const std::string& directory) {
    return RunFileDialog(true, pattern, directory, true);
}

void QtUi::ShowHelpLines(const std::vector<std::string>& lines) {
    HelpBox box(lines, *this, parent_);
    box.exec();
}

bool QtUi::ShowManual() { return OpenManualPage(kManualIndexPage).ok; }

void QtUi::SetBusy(bool busy) {
    if (busy) {
        ++busyDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // A stray "not busy" must not pop a cursor someone else set.
    if (busyDepth_ == 0) return;
    --busyDepth_;
    QApplication::restoreOverrideCursor();
}

}  // namespace lp
