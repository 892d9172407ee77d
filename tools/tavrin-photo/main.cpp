// SPDX-License-Identifier: MIT
// tavrin-photo: plays the player's own photo, or one chosen in a dialog, from the Start menu or
// Explorer's "Open with", as a program of the windows subsystem, which opens no console.
#include "photoprogram.h"
#include "playcommand.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    return PhotoProgram::run(application.arguments().mid(1), PlayCommand::forPlayer());
}
