// SPDX-License-Identifier: MIT
// The toolkit's floor for the start-up benchmark: the same kinds of widgets as Tavrin's window,
// in the same places, built with the same Qt and flags, but with no pictures and no game.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    auto *client = new QWidget(&window);
    for (int i = 0; i < 16; ++i)
        (new QPushButton(client))->setGeometry(40 + 40 * (i % 4), 32 + 40 * (i / 4), 41, 41);
    (new QLineEdit(QStringLiteral("0"), client))->setGeometry(144, 216, 33, 19);
    (new QLabel(QStringLiteral("Mosse effettuate"), client))->setGeometry(56, 218, 89, 17);
    window.menuBar()->addAction(QStringLiteral("&Ricomincia"));
    window.menuBar()->addAction(QStringLiteral("&?"));
    window.setCentralWidget(client);
    window.resize(242, 262 + window.menuBar()->sizeHint().height());
    window.show();
    return application.exec();
}
