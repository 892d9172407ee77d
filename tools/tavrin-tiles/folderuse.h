// SPDX-License-Identifier: MIT
// How the system shows a folder in use: as a running process's current folder, such as a game
// playing its set, and by its time, which says when it was last used.
#pragma once

#include <QDateTime>
#include <QString>

namespace FolderUse {

// True when some process of this user has the folder as its current folder. Where the system
// does not tell, false: there the system itself refuses to rename such a folder.
bool isCurrentFolderOfAProcess(const QString &folder);

// Sets the folder's modification time, which its listing shows; false when it cannot.
bool setTime(const QString &folder, const QDateTime &time);

} // namespace FolderUse
