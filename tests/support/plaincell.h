// SPDX-License-Identifier: MIT
// A cell with nothing behind it, for driving the rules without a window.
#pragma once

#include "game/cell.h"

class PlainCell final : public Cell
{
public:
    const QString &label() const override { return m_label; }
    void setLabel(const QString &label) override { m_label = label; }

    QPixmap picture() const override { return m_picture; }
    void setPicture(const QPixmap &picture) override { m_picture = picture; }

private:
    QString m_label;
    QPixmap m_picture;
};
