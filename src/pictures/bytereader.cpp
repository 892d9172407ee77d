// SPDX-License-Identifier: MIT
// Reads numbers out of a file's bytes.
#include "pictures/bytereader.h"

// Reads numbers and slices from a byte view by moving one shared position. A request beyond the
// end parks the position there and sets a flag that no later call clears, so a caller can make
// several reads and test ranOut once.
void ByteReader::seek(qint64 offset)
{
    if (offset < 0 || offset > m_bytes.size()) {
        m_ranOut = true;
        m_at = m_bytes.size();
        return;
    }
    m_at = qsizetype(offset);
}

void ByteReader::skip(qint64 count)
{
    // An offset one past the size makes seek record the overrun, and m_at + count is never
    // computed for a huge count.
    seek(count > left() ? qint64(m_bytes.size()) + 1 : m_at + count);
}

quint32 ByteReader::u8()
{
    return number(1);
}

quint32 ByteReader::u16()
{
    return number(2);
}

quint32 ByteReader::u32()
{
    return number(4);
}

QByteArrayView ByteReader::take(qint64 count)
{
    const qsizetype start = m_at;
    skip(count);
    return m_bytes.sliced(start, m_at - start);
}

quint32 ByteReader::number(int length)
{
    if (left() < length) {
        m_ranOut = true;
        m_at = m_bytes.size();
        return 0;
    }
    quint32 value = 0;
    for (int i = 0; i < length; ++i) {
        const quint32 byte = quint8(m_bytes[m_at + i]);
        // The bytes 01 02 give 0x0102 in big-endian order and 0x0201 in little-endian.
        value |= m_order == Order::BigEndian ? byte << (8 * (length - 1 - i)) : byte << (8 * i);
    }
    m_at += length;
    return value;
}
