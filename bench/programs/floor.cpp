// SPDX-License-Identifier: MIT
// The toolkit's floor for the start-up benchmark: the same kinds of widgets as Tavrin's window,
// in the same places, built with the same Qt and flags, but with no pictures and no game.
#include "floorwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    showFloorWindow(window, QStringLiteral("Floor"), [](QPushButton *, int) {});
    return application.exec();
}
