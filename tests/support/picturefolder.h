// SPDX-License-Identifier: MIT
// A temporary folder of tile pictures, made the current folder for as long as it lives.
#pragma once

#include <QColor>
#include <QString>
#include <QTemporaryDir>

class PictureFolder
{
public:
    // Writes "0.jpg" to "15.jpg", each a plain colour of its own, unless complete is false.
    explicit PictureFolder(bool complete = true);
    ~PictureFolder();

    PictureFolder(const PictureFolder &) = delete;
    PictureFolder &operator=(const PictureFolder &) = delete;

    static QColor colourOf(int fileNumber);
    // True when the picture is the plain colour of the file number, within JPEG's losses.
    static bool shows(const QPixmap &picture, int fileNumber);

    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }
    void writePicture(const QString &name, int fileNumber, const char *format = "JPG") const;
    void writeBytes(const QString &name, const QByteArray &bytes) const;
    void remove(const QString &name) const;

private:
    QTemporaryDir m_folder;
    QString m_previous;
};
