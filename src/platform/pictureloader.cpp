// Reads a tile picture from a file.
#include "platform/pictureloader.h"

#include "platform/runtimeerror.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace PictureLoader {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PictureLoader", text);
}

[[noreturn]] void refuse(const QString &fileName, const QString &reason)
{
    throw RuntimeError(tr("Impossibile caricare l'immagine \"%1\" dalla cartella \"%2\": %3.")
                           .arg(fileName, QDir::toNativeSeparators(QDir::currentPath()), reason));
}

// Qt's JPEG reader fills in whatever a cut-off file lacks and reports success, so a JPEG is taken
// as whole only when it ends with its end-of-image marker.
bool isCutOffJpeg(const QByteArray &data, const QByteArray &format)
{
    return format == "jpeg" && !data.endsWith("\xFF\xD9");
}

QByteArray readFile(const QString &fileName)
{
    // Checked before opening: opening a named pipe or a device could block or never end.
    const QFileInfo info(fileName);
    if (!info.exists())
        refuse(fileName, tr("il file non esiste"));
    if (info.isDir())
        refuse(fileName, tr("è una cartella, non un file"));
    if (!info.isFile())
        refuse(fileName, tr("non è un file normale"));
    if (info.size() == 0)
        refuse(fileName, tr("il file è vuoto"));
    if (info.size() > maximumFileSize)
        refuse(fileName, tr("il file è troppo grande (%1 byte)").arg(info.size()));

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        refuse(fileName, tr("il file non si può leggere (%1)").arg(file.errorString()));
    QByteArray data = file.read(maximumFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        refuse(fileName, tr("errore di lettura (%1)").arg(file.errorString()));
    return data;
}

} // namespace

QPixmap load(const QString &fileName)
{
    QByteArray data = readFile(fileName);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);

    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        refuse(fileName, tr("non è un'immagine leggibile"));
    if (size.width() > maximumSide || size.height() > maximumSide)
        refuse(fileName, tr("l'immagine è troppo grande (%1 × %2 pixel, al massimo %3 × %3)")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(maximumSide));
    if (isCutOffJpeg(data, reader.format()))
        refuse(fileName, tr("l'immagine JPEG è incompleta"));

    const QImage image = reader.read();
    if (image.isNull())
        refuse(fileName, tr("l'immagine è danneggiata (%1)").arg(reader.errorString()));
    return QPixmap::fromImage(image);
}

} // namespace PictureLoader
