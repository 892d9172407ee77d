// A push button that shows a picture and carries a hidden tag text.
#include "platform/tilebutton.h"

#include <QIcon>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

TileButton::TileButton(QWidget *parent)
    : QPushButton(parent)
{
    // A button outside a dialog must not grab Enter as the default button does.
    setAutoDefault(false);
}

void TileButton::setTag(const QString &tag)
{
    m_tag = tag;
}

void TileButton::setPicture(const QPixmap &picture)
{
    // A shuffle hands pictures from button to button hundreds of times between two paints, so
    // the icon the style draws is made only when painting.
    m_picture = picture;
    setIconSize(picture.deviceIndependentSize().toSize());
    update();
}

void TileButton::keyPressEvent(QKeyEvent *event)
{
    // Players expect Enter to press the focused button, as Space does.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TileButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.icon = QIcon(m_picture);
    painter.drawControl(QStyle::CE_PushButton, option);
}
