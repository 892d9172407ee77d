// The program's modal message: one OK button, captioned with the application's name. (Not called
// MessageBox, which Windows headers define as a macro.)
#pragma once

#include <QMessageBox>
#include <QString>

namespace ModalMessage {

// Shows the text and returns when the player closes the box. A CR LF in the text breaks the line.
// The box is never narrower than captionWidth() of its caption.
void show(QWidget *parent, const QString &text, QMessageBox::Icon icon = QMessageBox::NoIcon);

// The width a window needs for the caption to read whole in the title bars of the common window
// managers, beside their icon and their minimise, maximise and close buttons.
int captionWidth(const QString &caption);

} // namespace ModalMessage
