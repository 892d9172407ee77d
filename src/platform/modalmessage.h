// SPDX-License-Identifier: MIT
// The program's modal message: one OK button, captioned with the application's name. (Not called
// MessageBox, which Windows headers define as a macro.)
#pragma once

#include <QMessageBox>
#include <QString>

namespace ModalMessage {

// Shows the text and returns when the player closes the box. A CR LF in the text breaks the line.
// The box is wide enough for its caption to read whole beside the icon and the minimise, maximise
// and close buttons of the common window managers' title bars.
void show(QWidget *parent, const QString &text, QMessageBox::Icon icon = QMessageBox::NoIcon);

} // namespace ModalMessage
