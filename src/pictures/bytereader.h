// SPDX-License-Identifier: MIT
// Reads numbers out of a file's bytes in either byte order, where running past the end is
// remembered rather than undefined.
#pragma once

#include <QByteArrayView>

class ByteReader
{
public:
    enum class Order { LittleEndian, BigEndian };

    explicit ByteReader(QByteArrayView bytes, Order order = Order::LittleEndian)
        : m_bytes(bytes)
        , m_order(order)
    {}

    void setOrder(Order order) { m_order = order; }
    qsizetype position() const { return m_at; }
    qsizetype left() const { return m_bytes.size() - m_at; }
    bool atEnd() const { return m_at >= m_bytes.size(); }
    // Whether any read so far asked for more than the bytes hold; such a read gives 0.
    bool ranOut() const { return m_ranOut; }

    // Moves to the offset from the start; past the end counts as running out.
    void seek(qint64 offset);
    void skip(qint64 count);
    quint32 u8();
    quint32 u16();
    quint32 u32();
    // The next count bytes, or what is left of them after running out.
    QByteArrayView take(qint64 count);

private:
    quint32 number(int length);

    QByteArrayView m_bytes;
    Order m_order;
    qsizetype m_at = 0;
    bool m_ranOut = false;
};
