// SPDX-License-Identifier: MIT
// Keeps the graphics drivers a test process has loaded in memory until the process ends.
#pragma once

namespace GraphicsDrivers {

// Mesa's drivers keep blocks they never free in their own data, and EGL unloads them as Qt's
// Wayland plugin shuts down, before the leak check at exit: the blocks then look leaked, and the
// check cannot even name the library they came from. Held loaded, they stay reachable, and the
// leak check goes on watching everything else. Call it once a window has been shown.
void holdLoaded();

} // namespace GraphicsDrivers
