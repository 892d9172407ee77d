// The program's modal message: one OK button, captioned with the application's name. (Not called
// MessageBox, which Windows headers define as a macro.)
#pragma once

#include <QMessageBox>
#include <QString>

namespace ModalMessage {

// Shows the text and returns when the player closes the box. A CR LF in the text breaks the line.
void show(QWidget *parent, const QString &text, QMessageBox::Icon icon = QMessageBox::NoIcon);

} // namespace ModalMessage
