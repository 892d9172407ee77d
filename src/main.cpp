// SPDX-License-Identifier: MIT
// Starts Tavrin: the application, then the main window.
#include "platform/application.h"
#include "platform/clockrandom.h"
#include "ui/tavrin.h"

#include <memory>

int main(int argc, char *argv[])
{
    Application::keepQtQuiet("tavrin");
    Application application(argc, argv);
    ClockRandom random;
    std::unique_ptr<Tavrin> window;
    return application.run([&] {
        window = std::make_unique<Tavrin>(random);
        window->show();
    });
}
