// SPDX-License-Identifier: MIT
// A baseline JPEG of any size, one colour all over, in two bits a block.
#include "flatjpeg.h"

namespace FlatJpeg {

namespace {

void appendU16(QByteArray &bytes, int value)
{
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
}

void appendSegment(QByteArray &bytes, quint8 marker, const QByteArray &contents)
{
    bytes.append('\xFF');
    bytes.append(char(marker));
    appendU16(bytes, int(contents.size()) + 2);
    bytes.append(contents);
}

// A table of one code, 0 of one bit, for the symbol given.
QByteArray singleCodeTable(quint8 classAndId, quint8 symbol)
{
    QByteArray table(1, char(classAndId));
    table.append(1, '\1');
    table.append(15, '\0');
    table.append(char(symbol));
    return table;
}

} // namespace

QByteArray write(QSize size, int components)
{
    Q_ASSERT(components == 1 || components == 3 || components == 4);
    QByteArray bytes("\xFF\xD8", 2);

    QByteArray quantisation(1, '\0');
    quantisation.append(64, '\1');
    appendSegment(bytes, 0xDB, quantisation);

    QByteArray frame(1, '\x08');
    appendU16(frame, size.height());
    appendU16(frame, size.width());
    frame.append(char(components));
    for (int c = 0; c < components; ++c) {
        frame.append(char(c + 1));
        frame.append(c == 0 && components == 3 ? '\x22' : '\x11');
        frame.append('\0');
    }
    appendSegment(bytes, 0xC0, frame);

    appendSegment(bytes, 0xC4, singleCodeTable(0x00, 0x00) + singleCodeTable(0x10, 0x00));

    QByteArray scan(1, char(components));
    for (int c = 0; c < components; ++c) {
        scan.append(char(c + 1));
        scan.append('\0');
    }
    scan.append(QByteArray("\x00\x3F\x00", 3));
    appendSegment(bytes, 0xDA, scan);

    const qint64 mcuSide = components == 3 ? 16 : 8;
    const qint64 mcus =
        (size.width() + mcuSide - 1) / mcuSide * ((size.height() + mcuSide - 1) / mcuSide);
    const qint64 blocks = mcus * (components == 3 ? 6 : components);
    const qint64 bits = blocks * 2;
    bytes.append(QByteArray(qsizetype(bits / 8), '\0'));
    // The last byte's bits past the data are ones, as the format pads.
    if (bits % 8 != 0)
        bytes.append(char(0xFF >> (bits % 8)));
    bytes.append("\xFF\xD9", 2);
    return bytes;
}

} // namespace FlatJpeg
