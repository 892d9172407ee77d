// SPDX-License-Identifier: MIT
// What a decoder draws a picture's pixels on.
#include "pictures/canvas.h"

#include <cstring>

// Collects decoded pixels either directly in an image, at factor 1, or as sums of colour per
// block, which picture divides into means at the end. Sides round up, so a width of 10 at factor 4
// gives 3 blocks. Pixels may arrive in any order, but in a reduced canvas each must be put at most
// once, since put adds.
Canvas::Canvas(QSize size, int factor, QImage::Format format)
    : m_full(size)
    , m_factor(factor)
    , m_size((size.width() + factor - 1) / factor, (size.height() + factor - 1) / factor)
    , m_format(format)
{
    Q_ASSERT(factor == 1 || factor == 2 || factor == 4 || factor == 8);
    if (factor == 1) {
        m_image = QImage(size, format);
        if (!m_image.isNull())
            m_image.fill(Qt::transparent);
    } else {
        m_sums.assign(size_t(m_size.width()) * size_t(m_size.height()) * 4, 0);
    }
}

qint64 Canvas::peakBytes(QSize size, int factor)
{
    if (factor == 1)
        return qint64(size.width()) * size.height() * 4;
    const qint64 blocks =
        qint64((size.width() + factor - 1) / factor) * ((size.height() + factor - 1) / factor);
    // Each block costs 8 bytes of sums and 4 of finished picture: 10 x 10 pixels at factor 4 make
    // 9 blocks, 108 bytes.
    return blocks * 4 * qint64(sizeof(quint16)) + blocks * 4;
}

qint64 Canvas::bytes() const
{
    return m_factor == 1 ? qint64(m_full.width()) * m_full.height() * 4
                         : qint64(m_sums.size()) * qint64(sizeof(quint16));
}

void Canvas::putRow(int y, const QRgb *row, int width)
{
    if (m_factor == 1) {
        std::memcpy(m_image.scanLine(y), row, size_t(width) * sizeof(QRgb));
        return;
    }
    for (int x = 0; x < width; ++x)
        put(x, y, row[x]);
}

QImage Canvas::picture()
{
    if (m_factor == 1)
        return std::move(m_image);
    QImage image(m_size, m_format);
    if (image.isNull())
        return image;
    const int width = m_size.width();
    for (int y = 0; y < m_size.height(); ++y) {
        // The blocks at the right and bottom edges may hold fewer pixels.
        const int rows = qMin(m_factor, m_full.height() - y * m_factor);
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const quint16 *sum = &m_sums[size_t(y) * size_t(width) * 4];
        for (int x = 0; x < width; ++x, sum += 4) {
            // An edge block is divided by the pixels it really covers; at width 10 and factor 4
            // the third block is 2 wide. Adding half the count rounds to the nearest value.
            const int count = rows * qMin(m_factor, m_full.width() - x * m_factor);
            line[x] = qRgba((sum[0] + count / 2) / count, (sum[1] + count / 2) / count,
                            (sum[2] + count / 2) / count, (sum[3] + count / 2) / count);
        }
    }
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<quint16>().swap(m_sums);
    return image;
}
