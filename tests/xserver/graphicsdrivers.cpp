// SPDX-License-Identifier: MIT
// Keeps the graphics drivers a test process has loaded in memory until the process ends.
#include "graphicsdrivers.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>

namespace GraphicsDrivers {

void holdLoaded()
{
    // Mesa's loader names every driver it opens *_dri.so, whichever the machine's hardware picks.
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *found) {
            const std::string_view path(info->dlpi_name);
            if (path.ends_with("_dri.so"))
                static_cast<std::vector<std::string> *>(found)->emplace_back(path);
            return 0;
        },
        &drivers);
    // Opening a loaded library again with RTLD_NODELETE keeps it mapped after its last dlclose.
    for (const std::string &path : drivers)
        dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace GraphicsDrivers
