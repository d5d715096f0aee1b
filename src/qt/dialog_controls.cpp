#include "qt/dialog_controls.h"

#include <algorithm>
#include <vector>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "qt/cp437_font.h"
#include "qt/window_caption.h"

namespace lp {

namespace {

QPushButton* MakeButton(const QString& text, bool isDefault, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Inside a dialog Qt lets a focused button take Enter; the program's
    // dialogs give Enter to their default button only.
    button->setAutoDefault(false);
    if (isDefault) button->setDefault(true);
    return button;
}

// Labels show packet and message texts: a BBS name such as "<b>Lark</b>"
// must show as it is, not as markup.
QLabel* MakeLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QListView* MakeList(QWidget* parent) {
    auto* list = new QListView(parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line of text per row: the view need not measure each of a
    // hundred thousand rows.
    list->setUniformItemSizes(true);
    return list;
}

QComboBox* MakeDropDown(bool editable, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    if (!editable) return combo;
    combo->setEditable(true);
    // Typing is taken as typed: no entry completes it or gets added from
    // it, so "john" stays "john" beside JOHN SMITH in the list.
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QFrame* MakeFrame(int style, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(style);
    return frame;
}

// Rows the program pads into columns line up only in a font of one width.
QWidget* InColumns(QWidget* control) {
    control->setFont(Cp437Font());
    return control;
}

QWidget* Make(const DialogControl& row, QWidget* parent, const CustomControl& custom) {
    const QString text = QString::fromLatin1(row.text);
    switch (row.kind) {
        case ControlKind::kButton: return MakeButton(text, false, parent);
        case ControlKind::kDefaultButton: return MakeButton(text, true, parent);
        case ControlKind::kRadio: return new QRadioButton(text, parent);
        case ControlKind::kCheck: return new QCheckBox(text, parent);
        case ControlKind::kEdit: return new QLineEdit(text, parent);
        case ControlKind::kLabel: return MakeLabel(text, parent);
        case ControlKind::kList: return MakeList(parent);
        case ControlKind::kColumnList: return InColumns(MakeList(parent));
        case ControlKind::kDropDown: return MakeDropDown(false, parent);
        case ControlKind::kColumnDropDown: return InColumns(MakeDropDown(false, parent));
        case ControlKind::kEditDropDown: return MakeDropDown(true, parent);
        case ControlKind::kGroup: return new QGroupBox(text, parent);
        case ControlKind::kPanel: return MakeFrame(QFrame::Panel | QFrame::Sunken, parent);
        case ControlKind::kLine: return MakeFrame(QFrame::HLine | QFrame::Sunken, parent);
        case ControlKind::kCustom: return custom ? custom(row, parent) : nullptr;
    }
    return nullptr;
}

// Radio rows that follow each other in one parent form one exclusive group.
class RadioRuns {
public:
    explicit RadioRuns(QWidget* dialog) : dialog_(dialog) {}

    // The group row's widget joins; nullptr for a row that is no radio button.
    QButtonGroup* Join(const DialogControl& row, QWidget* widget) {
        bool radio = row.kind == ControlKind::kRadio;
        if (!radio || widget->parentWidget() != parent_) run_ = nullptr;
        parent_ = widget->parentWidget();
        if (!radio) return nullptr;
        if (!run_) run_ = new QButtonGroup(dialog_);
        run_->addButton(static_cast<QRadioButton*>(widget), row.id);
        return run_;
    }

private:
    QWidget* dialog_;
    QWidget* parent_ = nullptr;
    QButtonGroup* run_ = nullptr;
};

// The widths the table gives its controls were laid out for one small
// font; the desktop's may be larger. How much larger the dialog must grow,
// every coordinate alike, so that each caption, label and button text fits
// its control (1: none needs more room).
double Shortfall(const std::vector<QWidget*>& made) {
    constexpr double kMostGrowth = 2.5;
    double factor = 1.0;
    for (const QWidget* widget : made) {
        QString text;
        int room = widget->width();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            if (label->wordWrap() || label->textFormat() == Qt::RichText) continue;
            text = label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            text = button->text();
            const bool push = qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget);
            // A push button's frame and padding, a box's or a radio's indicator.
            room -= push ? 8 : 20;
            if (!button->icon().isNull()) room -= button->iconSize().width() + 4;
        } else {
            continue;
        }
        text.remove('&');
        if (text.isEmpty() || widget->width() <= 0 || widget->height() <= 0) continue;
        const QFontMetrics metrics(widget->font());
        int width = 0;
        const QStringList lines = text.split('\n');
        for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
        const int height = metrics.height() * static_cast<int>(lines.size());
        if (room > 0) factor = std::max(factor, static_cast<double>(width) / room);
        factor = std::max(factor, static_cast<double>(height) / widget->height());
    }
    return std::min(factor, kMostGrowth);
}

QRect Scaled(const QRect& rect, double factor) {
    return QRect(qRound(rect.x() * factor), qRound(rect.y() * factor), qRound(rect.width() * factor),
                 qRound(rect.height() * factor));
}

}  // namespace

QWidget* DialogControls::Widget(int id) const {
    auto found = widgets_.find(id);
    return found == widgets_.end() ? nullptr : found->second;
}

QButtonGroup* DialogControls::RadioGroup(int id) const {
    auto found = groups_.find(id);
    return found == groups_.end() ? nullptr : found->second;
}

DialogControls BuildControls(QWidget* dialog, std::span<const DialogControl> table, const CustomControl& custom) {
    DialogControls controls;
    RadioRuns runs(dialog);
    QWidget* group = nullptr;
    std::vector<QWidget*> made;
    for (const DialogControl& row : table) {
        QWidget* widget = Make(row, row.inGroup && group ? group : dialog, custom);
        if (!widget) continue;
        widget->setGeometry(row.rect);
        made.push_back(widget);
        if (row.kind == ControlKind::kGroup) group = widget;
        QButtonGroup* run = runs.Join(row, widget);
        if (row.id == kNoId) continue;
        widget->setObjectName(QString::number(row.id));
        controls.widgets_[row.id] = widget;
        if (run) controls.groups_[row.id] = run;
    }
    // A larger font grows the dialog and its layout alike, keeping its looks.
    if (const double factor = Shortfall(made); factor > 1.0) {
        for (QWidget* widget : made) widget->setGeometry(Scaled(widget->geometry(), factor));
        if (dialog->minimumSize() == dialog->maximumSize())
            dialog->setFixedSize(Scaled(QRect(QPoint(), dialog->size()), factor).size());
        else
            dialog->resize(Scaled(QRect(QPoint(), dialog->size()), factor).size());
    }
    return controls;
}

void SetUpFrame(QDialog* dialog, const DialogFrame& frame) {
    dialog->setWindowFlags(kDialogFlags);
    dialog->setObjectName(frame.name);
    SetCaption(dialog, QString::fromUtf8(frame.title));
    dialog->setFixedSize(frame.width, frame.height);
}

QWidget* ProgramPicture(QWidget* parent, int iconSize) {
    auto* picture = new QToolButton(parent);
    picture->setIcon(QIcon(":/icons/larkpost.svg"));
    picture->setIconSize({iconSize, iconSize});
    picture->setAutoRaise(true);
    return picture;
}

}  // namespace lp
