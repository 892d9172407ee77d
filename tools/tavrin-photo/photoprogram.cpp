// SPDX-License-Identifier: MIT
// tavrin-photo's rule for what it is passed.
#include "photoprogram.h"

#include "platform/modalmessage.h"
#include "playcommand.h"

#include <QCoreApplication>

namespace PhotoProgram {

int run(const QStringList &photos, const PlayCommand &play)
{
    if (photos.size() > 1) {
        ModalMessage::show(
            nullptr,
            QCoreApplication::translate("tavrin-photo", "Tavrin gioca una foto alla volta."),
            QMessageBox::Warning);
        return 2;
    }
    return play.run(photos.value(0));
}

} // namespace PhotoProgram
