// SPDX-License-Identifier: MIT
// What a decoder draws a picture's pixels on: the picture itself, or, where the request lets the
// picture come smaller, the picture reduced by a power of two, each pixel the mean of the block
// of pixels it stands for. A reduced picture never holds the whole picture at once.
#pragma once

#include <QImage>
#include <QSize>

#include <vector>

class Canvas
{
public:
    // factor is 1, 2, 4 or 8. A pixel never drawn stays transparent.
    Canvas(QSize size, int factor, QImage::Format format);

    // The most bytes a canvas of the size and factor holds at once: a reduced one holds its
    // sums and the picture made from them together.
    static qint64 peakBytes(QSize size, int factor);

    bool isNull() const { return m_factor == 1 && m_image.isNull(); }
    // The size the picture comes out at.
    QSize size() const { return m_size; }
    // The bytes the canvas holds.
    qint64 bytes() const;

    void put(int x, int y, QRgb colour)
    {
        if (m_factor == 1) {
            reinterpret_cast<QRgb *>(m_image.scanLine(y))[x] = colour;
            return;
        }
        quint16 *sum =
            &m_sums[(size_t(y / m_factor) * size_t(m_size.width()) + size_t(x / m_factor)) * 4];
        sum[0] += quint16(qRed(colour));
        sum[1] += quint16(qGreen(colour));
        sum[2] += quint16(qBlue(colour));
        sum[3] += quint16(qAlpha(colour));
    }
    void putRow(int y, const QRgb *row, int width);

    // The picture drawn, in the format given; the canvas is empty afterwards.
    QImage picture();

private:
    QSize m_full;
    int m_factor;
    QSize m_size;
    QImage::Format m_format;
    QImage m_image;
    // Red, green, blue and alpha summed over each block: 8 x 8 pixels of 255 fit in 16 bits.
    std::vector<quint16> m_sums;
};
