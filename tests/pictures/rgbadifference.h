// SPDX-License-Identifier: MIT
// A decoded picture against another decoder's reading of the same file, given as its rows of RGBA
// bytes, for the tests that hold the reader to decoders no one here wrote.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// Empty when every pixel agrees by same(ours, theirs); otherwise how many differ and the first.
inline QString rgbaDifference(
    const QImage &image, const QByteArray &rgba,
    const std::function<bool(QRgb, QRgb)> &same = [](QRgb ours, QRgb theirs) {
        return ours == theirs;
    })
{
    const QImage ours = image.convertToFormat(QImage::Format_ARGB32);
    const auto hex = [](QRgb pixel) {
        return QStringLiteral("#%1").arg(pixel, 8, 16, QLatin1Char('0'));
    };
    int wrong = 0;
    QString first;
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            const auto *in = reinterpret_cast<const uchar *>(rgba.constData()) +
                             (qsizetype(y) * ours.width() + x) * 4;
            const QRgb theirs = qRgba(in[0], in[1], in[2], in[3]);
            if (same(ours.pixel(x, y), theirs))
                continue;
            if (wrong++ == 0)
                first = QStringLiteral("(%1, %2): %3, theirs %4")
                            .arg(x)
                            .arg(y)
                            .arg(hex(ours.pixel(x, y)), hex(theirs));
        }
    }
    if (wrong == 0)
        return {};
    return QStringLiteral("%1 of %2 pixels differ, the first at %3")
        .arg(wrong)
        .arg(ours.width() * ours.height())
        .arg(first);
}
