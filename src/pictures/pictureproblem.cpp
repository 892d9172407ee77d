// SPDX-License-Identifier: MIT
// Why a picture file was refused.
#include "pictures/pictureproblem.h"

#include "pictures/picturelimits.h"
#include "platform/translation.h"

namespace {

constexpr auto tr = Translation::tr<"PictureProblem">;

// The names are the same in all languages, so they skip tr(). Unknown gives an empty string, which
// reason() avoids by using the plain "l'immagine".
QString formatName(PictureProblem::Format format)
{
    switch (format) {
    case PictureProblem::Format::Jpeg:
        return QStringLiteral("JPEG");
    case PictureProblem::Format::Png:
        return QStringLiteral("PNG");
    case PictureProblem::Format::Gif:
        return QStringLiteral("GIF");
    case PictureProblem::Format::Bmp:
        return QStringLiteral("BMP");
    case PictureProblem::Format::Unknown:
        break;
    }
    return {};
}

} // namespace

// The numbers are stored as given and only the kind tells what they mean. The constructor is not
// explicit, so a bare Kind converts to a problem with an unknown format and zeros, as
// refusedOpen() relies on.
PictureProblem::PictureProblem(Kind kind, Format format, qint64 first, qint64 second)
    : m_kind(kind)
    , m_format(format)
    , m_first(first)
    , m_second(second)
{}

QString PictureProblem::reason() const
{
    // "l'immagine JPEG", or "l'immagine" where the format is not known yet.
    const QString picture = m_format == Format::Unknown
                                ? tr("l'immagine")
                                : tr("l'immagine %1").arg(formatName(m_format));
    switch (m_kind) {
    case Kind::None:
        break;
    case Kind::Missing:
        return tr("il file non esiste");
    case Kind::FolderMissing:
        return tr("la cartella non esiste");
    case Kind::FolderGone:
        return tr("la cartella non esiste più: è stata cancellata");
    case Kind::FolderDenied:
        return tr("manca il permesso di entrare nella cartella");
    case Kind::FileDenied:
        return tr("il file non si può leggere: manca il permesso");
    case Kind::LinkLoop:
        return tr("i collegamenti simbolici del percorso girano in tondo senza arrivare a un "
                  "file");
    case Kind::NotAFolderOnTheWay:
        return tr("una parte del percorso non è una cartella");
    case Kind::NameTooLong:
        return tr("il nome del file è troppo lungo");
    case Kind::OpenFailed:
        return tr("il sistema non permette di aprire il file (errore %1)").arg(m_first);
    case Kind::IsFolder:
        return tr("è una cartella, non un file");
    case Kind::NotRegular:
        return tr("non è un file normale, ma un canale o un dispositivo");
    case Kind::Empty:
        return tr("il file è vuoto");
    case Kind::FileTooLarge:
        return tr("il file è troppo grande (%1 byte, al massimo %2)")
            .arg(m_first)
            .arg(PictureLimits::maximumFileSize);
    case Kind::ReadFailed:
        return tr("la lettura del file non è riuscita (errore %1)").arg(m_first);
    case Kind::UnknownFormat:
        return tr("non è un'immagine JPEG, PNG, GIF o BMP");
    case Kind::TooLarge:
        return tr("%1 è troppo grande (%2 × %3 pixel, al massimo %4 × %4)")
            .arg(picture)
            .arg(m_first)
            .arg(m_second)
            .arg(PictureLimits::maximumSide);
    case Kind::TooLargeEvenReduced:
        return tr("%1 è troppo grande (%2 × %3 pixel, al massimo %4 × %4)")
            .arg(picture)
            .arg(m_first)
            .arg(m_second)
            .arg(PictureLimits::maximumReducedJpegSide);
    case Kind::TooManyPixels:
        return tr("%1 ha troppi pixel per essere letta in tempi brevi (%2 milioni, al massimo "
                  "%3 milioni)")
            .arg(picture)
            .arg(m_first)
            .arg(m_second);
    case Kind::TooLargeForArithmeticCoding:
        return tr("%1 è troppo grande per la sua codifica aritmetica, lenta da leggere (%2 × %3 "
                  "pixel, al massimo %4 × %4 con questa codifica)")
            .arg(picture)
            .arg(m_first)
            .arg(m_second)
            .arg(PictureLimits::maximumArithmeticSide);
    case Kind::TooMuchMemory:
        if (m_first == 0)
            return tr("%1 chiederebbe troppa memoria per essere letta (più di %2 MB)")
                .arg(picture)
                .arg(m_second);
        if (m_second == 0)
            return tr("%1 chiederebbe più memoria di quanta il sistema ne conceda (%2 MB)")
                .arg(picture)
                .arg(m_first);
        return tr("%1 chiederebbe troppa memoria per essere letta (%2 MB, al massimo %3 MB)")
            .arg(picture)
            .arg(m_first)
            .arg(m_second);
    case Kind::TooManyScans:
        return tr("%1 è divisa in troppe scansioni (più di %2)")
            .arg(picture)
            .arg(PictureLimits::maximumScans);
    case Kind::Unsupported:
        return tr("%1 è di un tipo che Tavrin non sa leggere").arg(picture);
    case Kind::Incomplete:
        return tr("%1 è incompleta: i suoi dati finiscono prima della fine dell'immagine")
            .arg(picture);
    case Kind::Damaged:
        return tr("%1 è danneggiata").arg(picture);
    }
    return {};
}
