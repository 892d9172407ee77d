// SPDX-License-Identifier: MIT
// Answers the program's modal message boxes from a timer, writing down what each one showed; and
// the guard that fails a test at once when a box opens with no answerer there to expect it.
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
    ~MessageAnswerer() override;

    // True while some answerer lives, that is while a test expects boxes.
    static bool anyAnswering() { return s_living > 0; }

    // Runs while a box is open, before the answerer closes it.
    std::function<void(QMessageBox *)> whileOpen;
    QList<Seen> seen;

private:
    void answer();

    static int s_living;
    QTimer m_timer;
    bool m_answering = false;
};

// Fails the running test unless the answerer saw one box, and that box the run-time error
// report with this text: captioned with the program's name, critical, with one button.
void verifyOneReport(const MessageAnswerer &answerer, const QString &text);

// Watches every box the application shows. One that opens while no MessageAnswerer lives fails
// the running test and is closed, so the test goes on to its end instead of waiting, unanswered,
// for its timeout.
class UnexpectedBoxGuard : public QObject
{
    Q_OBJECT

public:
    UnexpectedBoxGuard();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
