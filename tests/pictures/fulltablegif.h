// SPDX-License-Identifier: MIT
// A GIF no encoder at hand writes: its code table fills and stays full, as the format allows.
#pragma once

#include <QByteArray>
#include <QSize>

namespace FullTableGif {

// Noise in 256 colours, coded with no clear code after the first, so that most codes come after
// the table's last entry, 12 bits each.
QByteArray write(QSize size);

} // namespace FullTableGif
