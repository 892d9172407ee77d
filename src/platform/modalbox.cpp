// SPDX-License-Identifier: MIT
// The window of the program's modal message.
#include "platform/modalbox.h"

#include <QGuiApplication>

ModalBox::ModalBox(Icon icon, const QString &title, const QString &text, QWidget *parent)
    : QMessageBox(icon, title, text, Ok, parent)
{}

void ModalBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    allowGrowth();
}

void ModalBox::changeEvent(QEvent *event)
{
    QMessageBox::changeEvent(event);
    allowGrowth();
}

void ModalBox::allowGrowth()
{
    // QMessageBox fixes its size to its text whenever it lays itself out. A Wayland compositor
    // decides the size of a maximised or full-screen window, whatever the window asked for, and
    // ends the program's connection, and so the program, when the window keeps another; so
    // there the box keeps its own size as its least and takes any larger one.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    if (maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
