// SPDX-License-Identifier: MIT
// A photo with transparent parts looks the same on the board whether the game shows its pieces
// itself or plays the set that tavrin-tiles cut from it: both show the button's face through.
#include "picturefolder.h"
#include "platform/tilebutton.h"
#include "sequencerandom.h"
#include "ui/tavrin.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include "testmain.h"

class TestTransparentPhoto : public QObject
{
    Q_OBJECT

private slots:
    void oneLookInBothPrograms();
};

namespace {

// Transparent on its left half, red on the top right, a blue at half opacity on the bottom right;
// the size of the board, so that the pieces are cut from it as they are.
QImage transparentPhoto()
{
    QImage photo(140, 140, QImage::Format_ARGB32);
    photo.fill(Qt::transparent);
    QPainter painter(&photo);
    painter.fillRect(70, 0, 70, 70, QColor(200, 40, 40));
    painter.fillRect(70, 70, 70, 70, QColor(30, 30, 220, 128));
    return photo;
}

// The colour in the middle of each tile as the game's window draws it, the gap left out.
QList<QColor> boardOf(const QString &folder)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    SequenceRandom random;
    Tavrin window(random);
    QDir::setCurrent(previous);
    QList<QColor> centres;
    for (int i = 0; i < 16; ++i) {
        auto *tile = window.findChild<TileButton *>(QStringLiteral("b(%1)").arg(i));
        const QImage face = tile->grab().toImage();
        centres.append(tile->tag().isEmpty()
                           ? QColor()
                           : face.pixelColor(face.width() / 2, face.height() / 2));
    }
    return centres;
}

bool near(QColor one, QColor other)
{
    return qAbs(one.red() - other.red()) <= 12 && qAbs(one.green() - other.green()) <= 12 &&
           qAbs(one.blue() - other.blue()) <= 12;
}

} // namespace

void TestTransparentPhoto::oneLookInBothPrograms()
{
    PictureFolder work(false);
    const QImage photo = transparentPhoto();
    QVERIFY(photo.save(work.filePath(QStringLiteral("photo.png"))));
    // The game's own look: the photo's pieces as they are, transparent parts and all.
    const QString pieces = work.filePath(QStringLiteral("pieces"));
    QVERIFY(QDir().mkpath(pieces));
    for (int i = 0; i < 16; ++i)
        QVERIFY(photo.copy(i % 4 * 35, i / 4 * 35, 35, 35)
                    .save(QDir(pieces).filePath(QStringLiteral("%1.jpg").arg(i)), "PNG"));

    QProcess tiles;
    tiles.setWorkingDirectory(work.path());
    tiles.start(
        QStringLiteral(TAVRIN_TILES_COMMAND),
        {QStringLiteral("--no-numbers"), QStringLiteral("photo.png"), QStringLiteral("set")});
    QVERIFY(tiles.waitForFinished(-1));
    QCOMPARE(tiles.exitCode(), 0);

    const QList<QColor> shown = boardOf(pieces);
    const QList<QColor> cut = boardOf(work.filePath(QStringLiteral("set")));
    for (int i = 0; i < 16; ++i) {
        QVERIFY2(
            near(cut[i], shown[i]),
            qPrintable(QStringLiteral("b(%1): %2 from tavrin-tiles, %3 from the photo's pieces")
                           .arg(i)
                           .arg(cut[i].name(), shown[i].name())));
    }
}

TAVRIN_TEST_MAIN(TestTransparentPhoto)
#include "tst_transparentphoto.moc"
