// A push button that shows a picture and carries a hidden tag text.
#include "platform/tilebutton.h"

#include <QIcon>
#include <QKeyEvent>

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
    m_picture = picture;
    setIcon(QIcon(picture));
    setIconSize(picture.deviceIndependentSize().toSize());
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
