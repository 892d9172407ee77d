// Whether a folder is the current folder of a running process, such as a game playing its set.
#pragma once

#include <QString>

namespace FolderUse {

// True when some process of this user has the folder as its current folder. Where the system
// does not tell, false: there the system itself refuses to rename such a folder.
bool isCurrentFolderOfAProcess(const QString &folder);

} // namespace FolderUse
