// Answers the program's modal message boxes.
#include "messageanswerer.h"

#include <QAbstractButton>
#include <QApplication>

MessageAnswerer::MessageAnswerer()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &MessageAnswerer::answer);
    m_timer.start();
}

void MessageAnswerer::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || m_answering || !box->isVisible())
        return;
    m_answering = true;
    QStringList buttons;
    for (QAbstractButton *button : box->buttons())
        buttons.append(button->text());
    seen.append({box->windowTitle(), box->text(), box->icon(), buttons,
                 box->windowModality() == Qt::ApplicationModal});
    if (whileOpen)
        whileOpen(box);
    box->button(QMessageBox::Ok)->click();
    m_answering = false;
}
