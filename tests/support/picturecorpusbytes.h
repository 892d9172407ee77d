// SPDX-License-Identifier: MIT
// The byte-level helpers the corpus's writers share.
#pragma once

#include <QByteArray>

namespace PictureCorpus {

inline void appendBigEndian(QByteArray &bytes, quint32 value, int length)
{
    for (int i = length - 1; i >= 0; --i)
        bytes.append(char(value >> (8 * i) & 0xFF));
}

inline void appendLittleEndian(QByteArray &bytes, quint32 value, int length)
{
    for (int i = 0; i < length; ++i)
        bytes.append(char(value >> (8 * i) & 0xFF));
}

} // namespace PictureCorpus
