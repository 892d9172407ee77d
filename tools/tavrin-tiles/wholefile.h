// SPDX-License-Identifier: MIT
// Writing a file so that it is on the disk whole, or not there at all.
#pragma once

#include <QByteArrayView>
#include <QString>

#include <system_error>

namespace WholeFile {

// Writes the bytes into the file, made or emptied first: every write and the close are checked
// and the data is flushed to the disk before it returns, since a full disk may tell only there.
// The system's error, or none; a file that could not be written whole is removed again.
std::error_code write(const QString &fileName, QByteArrayView bytes);

} // namespace WholeFile
