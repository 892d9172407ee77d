// Whether a folder is some process's current folder: Windows does not tell another process.
#include "folderuse.h"

namespace FolderUse {

// Windows holds every process's current folder open, and refuses to rename or delete it while
// it is; the set store renames a set before it deletes it, and so leaves such a set in place.
bool isCurrentFolderOfAProcess(const QString &)
{
    return false;
}

} // namespace FolderUse
