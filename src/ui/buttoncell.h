// A cell of the board as the rules see it, held by one of the window's tile buttons, which
// also tells a screen reader which tile it shows.
#pragma once

#include "game/cell.h"

#include <QCoreApplication>

class TileButton;

class ButtonCell final : public Cell
{
    Q_DECLARE_TR_FUNCTIONS(ButtonCell)

public:
    ButtonCell() = default;
    explicit ButtonCell(TileButton *button);

    QString label() const override;
    void setLabel(const QString &label) override;

    QPixmap picture() const override;
    void setPicture(const QPixmap &picture) override;

private:
    TileButton *m_button = nullptr;
};
