// SPDX-License-Identifier: MIT
// Boards written as short strings.
#include "board.h"

#include <QColor>
#include <QHash>
#include <QRegularExpression>

namespace Board {

QStringList labels(const QString &board)
{
    // The slashes are only for the reader: they are dropped and the text is split at blanks, so
    // rows are not checked for four cells each.
    QStringList tokens = QString(board).remove(u'/').split(
        QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // qFatal ends the program, so a mistyped board cannot pass for a failed test.
    if (tokens.size() != 16)
        qFatal("a board has 16 cells, not %d: \"%s\"", int(tokens.size()), qPrintable(board));
    for (QString &token : tokens) {
        if (token == u'_')
            token.clear();
    }
    return tokens;
}

QString format(const QStringList &labels)
{
    QString board;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // A slash goes before cells 4, 8 and 12.
        if (i > 0)
            board += i % 4 == 0 ? QStringLiteral(" / ") : QStringLiteral(" ");
        board += labels[i].isEmpty() ? QStringLiteral("_") : labels[i];
    }
    return board;
}

QPixmap picture(int fileNumber)
{
    // Kept between calls because mismatchedPicture compares cache keys, and a pixmap filled anew
    // would have another key.
    static QHash<int, QPixmap> pictures;
    if (!pictures.contains(fileNumber)) {
        QPixmap pixmap(2, 2);
        // File 15 gets hue 330, still below the limit of 360.
        pixmap.fill(QColor::fromHsv(fileNumber * 22, 200, 200));
        pictures.insert(fileNumber, pixmap);
    }
    return pictures.value(fileNumber);
}

int fileNumberOf(const QString &label)
{
    return label.isEmpty() ? 15 : label.toInt() - 1;
}

QString mismatchedPicture(int cells, const std::function<QString(int)> &labelAt,
                          const std::function<QPixmap(int)> &pictureAt,
                          const std::function<QPixmap(int)> &pictureOfFile)
{
    for (int i = 0; i < cells; ++i) {
        const QString label = labelAt(i);
        // Equal keys mean the same pixmap or a copy of it; one merely of the same colour counts as
        // a mismatch.
        if (pictureAt(i).cacheKey() != pictureOfFile(fileNumberOf(label)).cacheKey())
            return QStringLiteral("cell %1 (label \"%2\")").arg(i).arg(label);
    }
    return {};
}

} // namespace Board
