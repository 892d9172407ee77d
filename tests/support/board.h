// SPDX-License-Identifier: MIT
// Boards written as short strings: "1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _", "_" the gap.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

namespace Board {

inline const QString solved = QStringLiteral("1 2 3 4 / 5 6 7 8 / 9 10 11 12 / 13 14 15 _");

// The sixteen labels of a board string, the gap as the empty text.
QStringList labels(const QString &board);
// The board string of sixteen labels.
QString format(const QStringList &labels);

// A picture of its own for each picture file number 0 to 15, the same object on every call.
QPixmap picture(int fileNumber);
// The file number whose picture a label carries: label L the file L - 1, the gap file 15.
int fileNumberOf(const QString &label);

// Empty when every label carries its own picture; otherwise the first cell that does not.
QString mismatchedPicture(int cells, const std::function<QString(int)> &labelAt,
                          const std::function<QPixmap(int)> &pictureAt,
                          const std::function<QPixmap(int)> &pictureOfFile);

} // namespace Board
