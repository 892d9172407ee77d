// SPDX-License-Identifier: MIT
// Writes a Windows icon file holding several sizes of one picture.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace IcoFile {

// Each image is stored PNG-compressed, which every Windows since Vista reads.
bool write(const QString &fileName, const QList<QImage> &images);

} // namespace IcoFile
