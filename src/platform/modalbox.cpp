// SPDX-License-Identifier: MIT
// The window of the program's modal message.
#include "platform/modalbox.h"

#include <QGuiApplication>

ModalBox::ModalBox(Icon icon, const QString &title, const QString &text, QWidget *parent)
    : QMessageBox(icon, title, text, Ok, parent)
{}

// A Wayland compositor decides the size of a maximised or full-screen window, whatever the window
// asked for, and ends the program's connection, and so the program, when the window answers with
// another. QMessageBox fixes its size to its text as it shows and again at every layout request,
// which Qt posts whenever anything in the box changes its size hint, at whatever moment the
// machine's load makes that: before a maximise click the fixed size makes Qt answer the
// compositor's maximised size with the box's own, and while maximised it shrinks the box. So on
// Wayland QMessageBox sizes the box once, before the compositor ever sees it; the box keeps that
// size as its least, takes any larger one, and later layout requests only lay out its contents.

bool ModalBox::event(QEvent *event)
{
    if (m_sizeLeftToCompositor && event->type() == QEvent::LayoutRequest)
        return QDialog::event(event);
    return QMessageBox::event(event);
}

void ModalBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_sizeLeftToCompositor = true;
}
