// SPDX-License-Identifier: MIT
// A temporary folder of tile pictures.
#include "picturefolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>

PictureFolder::PictureFolder(bool complete)
    : m_previous(QDir::currentPath())
{
    if (!m_folder.isValid())
        qFatal("cannot make a temporary folder");
    if (complete) {
        for (int i = 0; i < 16; ++i)
            writePicture(QStringLiteral("%1.jpg").arg(i), i);
    }
    QDir::setCurrent(m_folder.path());
}

// The body runs before the members are destroyed, so the process has left the folder by the time
// QTemporaryDir deletes it; Windows will not remove a current folder.
PictureFolder::~PictureFolder()
{
    QDir::setCurrent(m_previous);
}

QColor PictureFolder::colourOf(int fileNumber)
{
    // Hues must stay below 360: file 15 gets 330, and numbers above 16 would give an invalid
    // colour.
    return QColor::fromHsv(fileNumber * 22, 255, 230);
}

bool PictureFolder::shows(const QPixmap &picture, int fileNumber)
{
    if (picture.isNull())
        return false;
    // The centre pixel stands for the whole picture. Neighbouring numbers differ by far more than
    // the tolerance of 12: file 0 is (230, 0, 0) and file 1 about (230, 84, 0).
    const QColor centre = picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
    const QColor expected = colourOf(fileNumber);
    return qAbs(centre.red() - expected.red()) < 12 &&
           qAbs(centre.green() - expected.green()) < 12 &&
           qAbs(centre.blue() - expected.blue()) < 12;
}

void PictureFolder::writePicture(const QString &name, int fileNumber, const char *format) const
{
    QImage image(35, 35, QImage::Format_RGB32);
    image.fill(colourOf(fileNumber));
    if (!image.save(filePath(name), format, 95))
        qFatal("cannot write %s", qPrintable(name));
}

void PictureFolder::writeBytes(const QString &name, const QByteArray &bytes) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

void PictureFolder::remove(const QString &name) const
{
    QFile::remove(filePath(name));
}
