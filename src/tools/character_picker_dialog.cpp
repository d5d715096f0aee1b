#include "tools/character_picker_dialog.h"

#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>

#include "formats/cp437.h"
#include "qt/cp437_font.h"
#include "qt/dialog_controls.h"
#include "qt/qt_cp437.h"

namespace lp {

namespace {

using enum ControlKind;

constexpr int kGridId = 100;
constexpr int kSampleId = 101;
constexpr int kPictureId = 530;

// Frame 101 stands here, so the sample lands at (80, 290) of the dialog.
constexpr int kSampleFrameLeft = 8, kSampleFrameTop = 266;

// Frame 100 with every character of the set in its cell; 0 is an empty one.
class GridFrame : public QFrame {
public:
    explicit GridFrame(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::Box | QFrame::Plain); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setFont(Cp437Font());
        for (int code = 1; code < 256; ++code) {
            GridPoint at = GlyphPoint(code);
            DrawCells(painter, at.x, at.y, QString(QChar(Cp437ToUnicode(static_cast<unsigned char>(code)))), Qt::black);
        }
    }
};

// Frame 101 ("Sample") with the picked characters over a line of 19 blanks.
class SampleFrame : public QGroupBox {
public:
    SampleFrame(const CharacterPicker& picker, const char* title, QWidget* parent)
        : QGroupBox(QString::fromLatin1(title), parent), picker_(picker) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QGroupBox::paintEvent(event);
        QPainter painter(this);
        painter.setFont(Cp437Font());
        const int x = kSampleLeft - kSampleFrameLeft, y = kSampleTop - kSampleFrameTop;
        DrawCells(painter, x, y, QString(kPickLimit, QChar(' ')), Qt::black, Qt::white);
        DrawCells(painter, x, y, ToQString(picker_.pickedText()), Qt::black);
    }

private:
    const CharacterPicker& picker_;
};

// Frames first, so the buttons over them stay on top and take their own
// clicks.
constexpr DialogControl kControls[] = {
    {kGridId, kCustom, "", {kGridFrameLeft, kGridFrameTop, 450, 250}},
    {103, kLine, "", {8, 261, 456, 2}},
    {kSampleId, kCustom, "Sample", {kSampleFrameLeft, kSampleFrameTop, 240, 48}},
    {102, kPanel, "", {254, 266, 210, 72}},
    {1, kDefaultButton, "OK", {260, 272, 64, 28}},
    {105, kButton, "Backup", {328, 272, 64, 28}},
    {106, kButton, "Clear", {396, 272, 64, 28}},
    {kPictureId, kCustom, "", {260, 304, 36, 30}},
    {205, kButton, "Help", {396, 304, 64, 28}},
};

// The frames are statics of the dialog: a click on them is a click on the
// dialog, which is how the characters inside frame 100 are picked.
constexpr int kFrameIds[] = {kGridId, 103, kSampleId, 102};

}  // namespace

CharacterPickerDialog::CharacterPickerDialog(EditBox& edit, Ui& ui, Sound& sound, QWidget* parent)
    : QDialog(parent), picker_(edit, ui, sound) {
    SetUpFrame(this, {"ASCII", "Character Picker", 472, 346});

    DialogControls controls = BuildControls(this, kControls, [this](const DialogControl& row, QWidget* dialog) {
        if (row.id == kGridId) return static_cast<QWidget*>(new GridFrame(dialog));
        if (row.id == kSampleId) return static_cast<QWidget*>(new SampleFrame(picker_, row.text, dialog));
        return ProgramPicture(dialog, 26);
    });
    for (int id : kFrameIds) controls.Get(id)->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid_ = controls.Get(kGridId);
    sample_ = controls.Get(kSampleId);

    controls.OnClick(1, this, &CharacterPickerDialog::accept);
    controls.OnClick(105, this, [this] { picker_.Backup(); });
    controls.OnClick(106, this, [this] { picker_.Clear(); });
    controls.OnClick(205, this, [this] {
        picker_.Help();
        grid_->repaint();
    });

    // Drawn at once, so that the limit's box shows over the sample as it stands.
    picker_.OnRedraw([this] { sample_->repaint(); });
    picker_.SetUp();
}

void CharacterPickerDialog::done(int result) {
    picker_.Close();
    QDialog::done(result);
}

void CharacterPickerDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    QPoint at = event->position().toPoint();
    picker_.Pick(at.x(), at.y());
}

}  // namespace lp
