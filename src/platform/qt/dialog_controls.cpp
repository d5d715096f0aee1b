#include "platform/qt/dialog_controls.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

namespace lp {

QPushButton* DialogButton(QWidget* parent, const char* id, const char* text, QRect geometry) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(id));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QRadioButton* DialogRadio(QWidget* parent, QButtonGroup* group, int id, const char* text, QRect geometry) {
    auto* radio = new QRadioButton(QString::fromLatin1(text), parent);
    radio->setObjectName(QString::number(id));
    radio->setGeometry(geometry);
    group->addButton(radio, id);
    return radio;
}

}  // namespace lp
