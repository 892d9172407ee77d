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
bool markUsedNow(const QString &folder)
{
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(folder).utf16()),
                    FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const bool set = SetFileTime(handle, nullptr, nullptr, &now) != 0;
    CloseHandle(handle);
    return set;
}

} // namespace FolderUse
