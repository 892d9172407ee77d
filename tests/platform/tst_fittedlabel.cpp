// SPDX-License-Identifier: MIT
// A label that shrinks its text to its room: it draws exactly the pixels a plain label shows in
// the largest size of its font that fits, whether it draws the text itself or leaves it to the
// label.
#include "platform/fittedlabel.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

namespace {

// The font's own size where the text fits, else each smaller size measured in turn down to 6 px,
// below which words no longer read.
QFont largestFittingBySearch(const QFont &font, const QString &text, QSize room)
{
    const auto fits = [&](const QFont &candidate) {
        const QFontMetrics metrics(candidate);
        return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
    };
    if (fits(font))
        return font;
    QFont smaller = font;
    for (int size = QFontInfo(font).pixelSize() - 1; size > 6; --size) {
        smaller.setPixelSize(size);
        if (fits(smaller))
            return smaller;
    }
    smaller.setPixelSize(6);
    return smaller;
}

} // namespace

// Compares the pixels of a FittedLabel with those of a plain QLabel that was handed the font
// FontFit::largestFitting picks for the same text and room. Both labels sit in one window and take
// its font and palette, so the way the text is shrunk and drawn is what can set them apart. The
// rows vary family, size, text, room and alignment, and include texts whose drawing depends on
// kerning, direction, combining marks or a fallback font.
class TestFittedLabel : public QObject
{
    Q_OBJECT

private slots:
    void drawsAsTheFittedFont_data();
    void drawsAsTheFittedFont();
};

void TestFittedLabel::drawsAsTheFittedFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<int>("alignment");

    const int leftCentred = int(Qt::AlignLeft | Qt::AlignVCenter);
    const QString moves = QStringLiteral("Mosse effettuate");
    // The window's label at the sizes and in the families a desktop might give it.
    for (const QString &family : {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif"),
                                  QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Nimbus Sans"),
                                  QStringLiteral("C059")}) {
        for (int pixelSize : {11, 12, 13, 16, 20}) {
            QTest::addRow("%s %d px", qPrintable(family), pixelSize)
                << family << pixelSize << moves << QSize(89, 17) << leftCentred;
        }
    }
    QTest::newRow("fits as it is")
        << "DejaVu Sans" << 12 << "Mosse" << QSize(89, 17) << leftCentred;
    QTest::newRow("fits at no size") << "DejaVu Sans" << 12 << moves << QSize(20, 5) << leftCentred;
    QTest::newRow("at the top") << "DejaVu Serif" << 13 << moves << QSize(89, 17)
                                << int(Qt::AlignLeft | Qt::AlignTop);
    QTest::newRow("at the bottom")
        << "DejaVu Serif" << 13 << moves << QSize(89, 17) << int(Qt::AlignLeft | Qt::AlignBottom);
    // At 15 px the line's ascent and descent round up each, to one pixel more than their sum.
    QTest::newRow("the height binds")
        << "DejaVu Sans" << 16 << "Mosse" << QSize(89, 17) << leftCentred;
    QTest::newRow("odd height") << "DejaVu Sans" << 14 << moves << QSize(89, 20) << leftCentred;
    // Texts that are no plain run of the font's glyphs.
    QTest::newRow("right-aligned")
        << "DejaVu Sans" << 12 << moves << QSize(89, 17) << int(Qt::AlignRight | Qt::AlignVCenter);
    QTest::newRow("kerned") << "DejaVu Sans" << 14 << "AVATAR Wavy To" << QSize(89, 17)
                            << leftCentred;
    QTest::newRow("right to left within")
        << "DejaVu Sans" << 12 << "Mosse שלום effettuate" << QSize(89, 17) << leftCentred;
    QTest::newRow("right to left")
        << "DejaVu Sans" << 16 << "שלום עולם רב" << QSize(60, 17) << leftCentred;
    QTest::newRow("ampersands") << "DejaVu Sans" << 12 << "&Mosse && effettuate" << QSize(89, 17)
                                << leftCentred;
    QTest::newRow("accents") << "DejaVu Sans" << 14 << "Cosi\u0300 e\u0301" << QSize(40, 17)
                             << leftCentred;
    QTest::newRow("a fallback font's glyph")
        << "C059" << 14 << "Mosse → 漢字 ✓" << QSize(70, 17) << leftCentred;
}

void TestFittedLabel::drawsAsTheFittedFont()
{
    QFETCH(QString, family);
    QFETCH(int, pixelSize);
    QFETCH(QString, text);
    QFETCH(QSize, room);
    QFETCH(int, alignment);
    QFont font(family);
    font.setPixelSize(pixelSize);

    // The label as the window had it: a plain label given the fitted font.
    QWidget window;
    QPalette blue = window.palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xC0));
    blue.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    window.setPalette(blue);
    window.setAutoFillBackground(true);
    window.setFont(font);
    QLabel plain(text, &window);
    FittedLabel fitted(text, &window);
    for (QLabel *label : {&plain, static_cast<QLabel *>(&fitted)}) {
        label->setAlignment(Qt::Alignment(alignment));
        label->resize(room);
    }
    plain.setFont(largestFittingBySearch(font, text, room));

    QCOMPARE(fitted.font(), font);
    QCOMPARE(QFontInfo(fitted.drawnFont()).pixelSize(), QFontInfo(plain.font()).pixelSize());
    const QImage expected = plain.grab().toImage();
    const QImage drawn = fitted.grab().toImage();
    if (drawn != expected) {
        expected.save(QStringLiteral("fittedlabel-expected.png"));
        drawn.save(QStringLiteral("fittedlabel-drawn.png"));
        QFAIL("the label's pixels differ from a plain label's in the fitted font; both are saved "
              "as fittedlabel-*.png");
    }
}

QTEST_MAIN(TestFittedLabel)
#include "tst_fittedlabel.moc"
