// SPDX-License-Identifier: MIT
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
    // Players expect Enter to press the focused button, as Space does; held with Ctrl, Shift or
    // Alt, either is another key that plays nothing, where a push button would take Space alone.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        click();
        return;
    }
    if (event->key() == Qt::Key_Space && !plain) {
        QWidget::keyPressEvent(event);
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
