// The program's modal message.
#include "platform/modalmessage.h"

#include <QCoreApplication>

namespace ModalMessage {

void show(QWidget *parent, const QString &text, QMessageBox::Icon icon)
{
    // Qt breaks lines at LF alone; a CR left behind would draw as a stray mark on some platforms.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QMessageBox box(icon, QCoreApplication::applicationName(), shown, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace ModalMessage
