// SPDX-License-Identifier: MIT
// The file dialog in which the player chooses the photo to play with.
#include "photochooser.h"

#include "platform/translation.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>

namespace PhotoChooser {

namespace {

constexpr auto tr = Translation::tr<"PhotoChooser">;

// The kind of each entry listed, which Qt takes from the system's names of file types, in the
// system's language, and names a folder in English whatever the language.
class FileKinds : public QFileIconProvider
{
public:
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return tr("Cartella");
        const QString suffix = info.suffix().toLower();
        if (suffix == QStringLiteral("jpg") || suffix == QStringLiteral("jpeg"))
            return tr("Immagine JPEG");
        if (suffix == QStringLiteral("png") || suffix == QStringLiteral("gif") ||
            suffix == QStringLiteral("bmp"))
            return tr("Immagine %1").arg(suffix.toUpper());
        return tr("File");
    }
};

} // namespace

QString startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

QString choose()
{
    FileKinds kinds;
    QFileDialog dialog(nullptr, tr("Scegli una foto per Tavrin"), startFolder());
    dialog.setIconProvider(&kinds);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The kinds of picture the game reads; the filter ignores case, so IMG_0042.JPG shows too.
    dialog.setNameFilter(tr("Foto (*.jpg *.jpeg *.png *.gif *.bmp)"));
    // Qt's own dialog in the game's language; a desktop's own dialog speaks the desktop's.
    dialog.setLabelText(QFileDialog::LookIn, tr("Cerca in:"));
    dialog.setLabelText(QFileDialog::FileName, tr("Nome del file:"));
    dialog.setLabelText(QFileDialog::FileType, tr("Tipo di file:"));
    dialog.setLabelText(QFileDialog::Accept, tr("Gioca"));
    dialog.setLabelText(QFileDialog::Reject, tr("Annulla"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace PhotoChooser
