// SPDX-License-Identifier: MIT
// Which way up a photo is meant to be seen, as its camera wrote it in the Exif data.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QRect>
#include <QSize>

class ExifOrientation
{
public:
    // Upright: the stored picture is the one to see.
    ExifOrientation() = default;
    // The orientation in an APP1 segment's contents ("Exif" and a TIFF header onwards); upright
    // when the segment holds none, or holds one out of range.
    static ExifOrientation fromApp1(QByteArrayView contents);
    // The Exif value, 1 (upright) to 8.
    static ExifOrientation fromValue(int value);

    int value() const { return m_value; }
    bool isUpright() const { return m_value == 1; }

    QSize shownSize(QSize stored) const;
    // The part of the stored picture that becomes the given part of the picture seen.
    QRect storedPart(QRect shownPart, QSize stored) const;
    // The stored picture, or a part of it, turned the way it is meant to be seen.
    QImage shown(const QImage &stored) const;

private:
    explicit ExifOrientation(int value)
        : m_value(value)
    {}

    int m_value = 1;
};
