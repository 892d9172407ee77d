// SPDX-License-Identifier: MIT
// Why a picture file was refused, in words a player understands.
#pragma once

#include <QString>

class PictureProblem
{
public:
    // The reasons a file can be refused for. None is a picture that was read whole.
    enum class Kind {
        None,
        Missing,
        FolderMissing,
        FolderGone,
        FolderDenied,
        FileDenied,
        LinkLoop,
        NotAFolderOnTheWay,
        NameTooLong,
        OpenFailed,
        IsFolder,
        NotRegular,
        Empty,
        FileTooLarge,
        ReadFailed,
        UnknownFormat,
        TooLarge,
        TooLargeEvenReduced,
        TooManyPixels,
        TooLargeForArithmeticCoding,
        TooMuchMemory,
        TooManyScans,
        Unsupported,
        Incomplete,
        Damaged,
    };
    enum class Format { Unknown, Jpeg, Png, Gif, Bmp };

    PictureProblem() = default;
    // first and second are the numbers the reason shows: a size, a limit or an error number,
    // each as it was compared. For too much memory, the MB needed (0 when not known) and the
    // MB allowed (0 when the system gave less).
    PictureProblem(Kind kind, Format format = Format::Unknown, qint64 first = 0, qint64 second = 0);

    Kind kind() const { return m_kind; }
    Format format() const { return m_format; }
    bool isNone() const { return m_kind == Kind::None; }
    qint64 first() const { return m_first; }
    qint64 second() const { return m_second; }

    // The reason in Italian, without a final full stop.
    QString reason() const;

private:
    Kind m_kind = Kind::None;
    Format m_format = Format::Unknown;
    qint64 m_first = 0;
    qint64 m_second = 0;
};
