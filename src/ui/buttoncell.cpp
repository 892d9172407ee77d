// SPDX-License-Identifier: MIT
// A cell of the board held by a tile button.
#include "ui/buttoncell.h"

#include "platform/tilebutton.h"

ButtonCell::ButtonCell(TileButton *button)
    : m_button(button)
{}

const QString &ButtonCell::label() const
{
    return m_button->tag();
}

void ButtonCell::setLabel(const QString &label)
{
    m_button->setTag(label);
}

void ButtonCell::describe()
{
    // The label is never drawn; a screen reader is the only way to read it without the picture.
    const QString &label = m_button->tag();
    if (m_describedLabel == label)
        return;
    m_button->setAccessibleName(label.isEmpty() ? tr("Casella vuota")
                                                : tr("Tessera %1").arg(label));
    m_describedLabel = label;
}

QPixmap ButtonCell::picture() const
{
    return m_button->picture();
}

void ButtonCell::setPicture(const QPixmap &picture)
{
    m_button->setPicture(picture);
}
