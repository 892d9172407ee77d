// Answers the program's modal message boxes from a timer, writing down what each one showed.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class MessageAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
        bool applicationModal;
    };

    MessageAnswerer();

    // Runs while a box is open, before the answerer closes it.
    std::function<void(QMessageBox *)> whileOpen;
    QList<Seen> seen;

private:
    void answer();

    QTimer m_timer;
    bool m_answering = false;
};
