// SPDX-License-Identifier: MIT
// Whether a folder is some process's current folder, which Windows does not tell another
// process, and the folder's time.
#include "folderuse.h"

#include <QDir>

#include <windows.h>

namespace FolderUse {

// Windows holds every process's current folder open, and refuses to rename or delete it while
// it is; the set store renames a set before it deletes it, and so leaves such a set in place.
bool isCurrentFolderOfAProcess(const QString &)
{
    return false;
}

// The C library sets a file's times through a handle that a folder does not give; a folder's
// own handle, opened for its attributes only, sets them even while a game plays in it.
bool setTime(const QString &folder, const QDateTime &time)
{
    // A FILETIME counts tenths of a microsecond from 1601, 11644473600 s before 1970.
    const quint64 ticks = quint64(time.toMSecsSinceEpoch() + 11644473600000) * 10000;
    const FILETIME written{DWORD(ticks & 0xffffffffu), DWORD(ticks >> 32)};
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(folder).utf16()),
                    FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool set = SetFileTime(handle, nullptr, nullptr, &written) != 0;
    CloseHandle(handle);
    return set;
}

} // namespace FolderUse
