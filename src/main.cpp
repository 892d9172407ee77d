// Starts Tavrin: the application, then the main window.
#include "application.h"
#include "clockrandom.h"
#include "tavrin.h"

#include <memory>

int main(int argc, char *argv[])
{
    Application application(argc, argv);
    ClockRandom random;
    std::unique_ptr<Tavrin> window;
    return application.run([&] {
        window = std::make_unique<Tavrin>(random);
        window->show();
    });
}
