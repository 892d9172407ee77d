// SPDX-License-Identifier: MIT
// The window both of the start-up benchmark's references show: the same kinds of widgets as
// Tavrin's window, in the same places. One builds it bare; the other puts a picture on each
// button, given to it as the button is made.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

// A template, not a std::function, so that the bare floor compiles to the window alone.
template <typename DressButton>
void showFloorWindow(QMainWindow &window, const QString &title, DressButton dressButton)
{
    window.setWindowTitle(title);
    auto *client = new QWidget(&window);
    for (int i = 0; i < 16; ++i) {
        auto *button = new QPushButton(client);
        button->setGeometry(40 + 40 * (i % 4), 32 + 40 * (i / 4), 41, 41);
        dressButton(button, i);
    }
    (new QLineEdit(QStringLiteral("0"), client))->setGeometry(144, 216, 33, 19);
    (new QLabel(QStringLiteral("Mosse effettuate"), client))->setGeometry(56, 218, 89, 17);
    window.menuBar()->addAction(QStringLiteral("&Ricomincia"));
    window.menuBar()->addAction(QStringLiteral("&?"));
    window.setCentralWidget(client);
    window.resize(242, 262 + window.menuBar()->sizeHint().height());
    window.show();
}
