// SPDX-License-Identifier: MIT
// A GIF whose code table fills and stays full.
#include "fulltablegif.h"

#include <vector>

namespace FullTableGif {

QByteArray write(QSize size)
{
    QByteArray bytes("GIF89a");
    const auto little = [&bytes](int value) {
        bytes += char(value & 0xFF);
        bytes += char(value >> 8);
    };
    little(size.width());
    little(size.height());
    bytes += QByteArray("\xF7\x00\x00", 3);
    for (int i = 0; i < 256; ++i)
        bytes += QByteArray(1, char(i)) + char(255 - i) + char(i * 7);
    bytes += '\x2C';
    little(0);
    little(0);
    little(size.width());
    little(size.height());
    bytes += QByteArray("\x00\x08", 2);

    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    int width = 9;
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        for (count += width; count >= 8; count -= 8, bits >>= 8)
            data += char(bits & 0xFF);
    };
    // The entry for a string and the next byte, by the string's code; -1 for none yet.
    std::vector<qint16> entries(size_t(4096) * 256, -1);
    int next = 258;
    put(256);
    quint32 state = 20261219;
    const auto pixel = [&state] {
        state = state * 1664525 + 1013904223;
        return int(state >> 24);
    };
    int string = pixel();
    for (qint64 i = 1; i < qint64(size.width()) * size.height(); ++i) {
        const int byte = pixel();
        qint16 &entry = entries[size_t(string) * 256 + size_t(byte)];
        if (entry >= 0) {
            string = entry;
            continue;
        }
        put(string);
        // A reader makes each entry one code later than the writer, and widens its codes once
        // it has made the entry 2^width.
        if (next < 4096) {
            entry = qint16(next++);
            if (next == (1 << width) + 1 && width < 12)
                ++width;
        }
        string = byte;
    }
    put(string);
    put(257);
    if (count > 0)
        data += char(bits & 0xFF);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        bytes += char(block.size());
        bytes += block;
    }
    return bytes + QByteArray("\x00\x3B", 2);
}

} // namespace FullTableGif
