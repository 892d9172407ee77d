// tavrin-photo: plays the player's own photo, or one chosen in a dialog, from the Start menu or
// Explorer's "Open with", as a program of the windows subsystem, which opens no console.
#include "platform/modalmessage.h"
#include "playcommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList photos = application.arguments().mid(1);
    // Explorer passes one photo; more come only from a command line written by hand.
    if (photos.size() > 1) {
        QCoreApplication::setApplicationName(QStringLiteral("tavrin"));
        ModalMessage::show(
            nullptr,
            QCoreApplication::translate("tavrin-photo", "Tavrin gioca una foto alla volta."),
            QMessageBox::Warning);
        return 2;
    }
    return PlayCommand::runForPlayer(photos.value(0));
}
