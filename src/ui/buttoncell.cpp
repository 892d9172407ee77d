// A cell of the board held by a tile button.
#include "buttoncell.h"

#include "tilebutton.h"

ButtonCell::ButtonCell(TileButton *button)
    : m_button(button)
{}

QString ButtonCell::label() const
{
    return m_button->tag();
}

void ButtonCell::setLabel(const QString &label)
{
    m_button->setTag(label);
}

QPixmap ButtonCell::picture() const
{
    return m_button->picture();
}

void ButtonCell::setPicture(const QPixmap &picture)
{
    m_button->setPicture(picture);
}
