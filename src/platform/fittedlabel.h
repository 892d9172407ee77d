// A one-line label whose text is drawn whole in the label's fixed room: in the label's own font
// where it fits, otherwise in the largest smaller size of that font that fits.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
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
    struct Fitted
    {
        QString text;
        QFont font;
        QSize room;
        QFont drawnFont;
        // Set when the text is one plain run of the font's own glyphs: then it is drawn from a
        // copy of the font's engine at the smaller size, which costs no new font-database match.
        std::optional<QGlyphRun> run;
    };

    const Fitted &fitted() const;
    static Fitted fit(const QString &text, const QFont &font, QSize room);
    QRect textRect() const;

    mutable std::optional<Fitted> m_fitted;
};
