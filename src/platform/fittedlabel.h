// SPDX-License-Identifier: MIT
// A one-line label whose text is drawn whole in the label's fixed room: in the label's own font
// where it fits, otherwise in the largest smaller size of that font that fits.
#pragma once

#include "platform/fontfit.h"

#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>

#include <optional>

class FittedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit FittedLabel(const QString &text, QWidget *parent = nullptr);

    // The font the text is drawn in, as FontFit::largestFitting chooses it for the label's text,
    // font and room. The label's own font() stays as it was set.
    QFont drawnFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The fitting is made again only when the text, the font or the room changes.
    struct Fitted
    {
        QString text;
        QFont font;
        QSize room;
        FontFit::Fitted fitted;
    };

    const Fitted &fitted() const;
    QRect textRect() const;

    mutable std::optional<Fitted> m_fitted;
};
