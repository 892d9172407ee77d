// SPDX-License-Identifier: MIT
// What the rules see of one cell of the board: its label (the tile's identity, never drawn) and
// its picture. The gap is the cell whose label is empty.
#pragma once

#include <QPixmap>
#include <QString>

class Cell
{
public:
    virtual ~Cell() = default;

    virtual const QString &label() const = 0;
    virtual void setLabel(const QString &label) = 0;

    virtual QPixmap picture() const = 0;
    virtual void setPicture(const QPixmap &picture) = 0;
};
