// SPDX-License-Identifier: MIT
// Whether a folder is some process's current folder, read from Linux's process table; its time.
#include "folderuse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace FolderUse {

bool isCurrentFolderOfAProcess(const QString &folder)
{
    const QString target = QFileInfo(folder).canonicalFilePath();
    if (target.isEmpty())
        return false;
    const std::filesystem::path wanted = QFile(target).filesystemFileName();
    // /proc/PID/cwd links to each process's current folder; other users' links do not open.
    const QDir processes(QStringLiteral("/proc"));
    const QStringList entries = processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (!entry.front().isDigit())
            continue;
        std::error_code error;
        const std::filesystem::path current = std::filesystem::read_symlink(
            QFile(processes.filePath(entry + QStringLiteral("/cwd"))).filesystemFileName(), error);
        if (!error && current == wanted)
            return true;
    }
    return false;
}

bool setTime(const QString &folder, const QDateTime &time)
{
    const std::chrono::sys_time<std::chrono::milliseconds> since(
        std::chrono::milliseconds(time.toMSecsSinceEpoch()));
    std::error_code error;
    std::filesystem::last_write_time(QFile(folder).filesystemFileName(),
                                     std::chrono::file_clock::from_sys(since), error);
    return !error;
}

} // namespace FolderUse
