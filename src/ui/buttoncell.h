// SPDX-License-Identifier: MIT
// A cell of the board as the rules see it, held by one of the window's tile buttons, which
// also tells a screen reader which tile it shows.
#pragma once

#include "game/cell.h"

#include <QCoreApplication>

#include <optional>

class TileButton;

class ButtonCell final : public Cell
{
    Q_DECLARE_TR_FUNCTIONS(ButtonCell)

public:
    ButtonCell() = default;
    explicit ButtonCell(TileButton *button);

    const QString &label() const override;
    void setLabel(const QString &label) override;

    QPixmap picture() const override;
    void setPicture(const QPixmap &picture) override;

    // Gives the button the name a screen reader reads for the label it holds now. The rules
    // change labels hundreds of times in one shuffle, so the window calls this once they are done.
    void describe();

private:
    TileButton *m_button = nullptr;
    std::optional<QString> m_describedLabel;
};
