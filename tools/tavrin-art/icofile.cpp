// SPDX-License-Identifier: MIT
// Writes a Windows icon file.
#include "icofile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

namespace IcoFile {

bool write(const QString &fileName, const QList<QImage> &images)
{
    // Every picture is encoded before the file is opened: the directory needs each PNG's size, and
    // a failed encoding leaves an existing file untouched.
    QList<QByteArray> encoded;
    for (const QImage &image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return false;
        encoded.append(png);
    }

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());

    constexpr quint32 headerSize = 6;
    constexpr quint32 entrySize = 16;
    // Picture data starts right after the directory: with two images at 6 + 16 * 2 = 38, and if
    // the first PNG takes 500 bytes, the second starts at 538.
    quint32 offset = headerSize + entrySize * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        // A side of 256 is written as 0.
        out << quint8(images[i].width() & 0xFF) << quint8(images[i].height() & 0xFF);
        out << quint8(0) << quint8(0) << quint16(1) << quint16(32);
        out << quint32(encoded[i].size()) << offset;
        offset += quint32(encoded[i].size());
    }
    // Written raw, because << on a QByteArray would put its length first and shift the data away
    // from the offsets above.
    for (const QByteArray &png : encoded)
        out.writeRawData(png.constData(), int(png.size()));
    return out.status() == QDataStream::Ok && file.flush();
}

} // namespace IcoFile
