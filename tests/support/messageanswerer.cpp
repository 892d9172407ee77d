// SPDX-License-Identifier: MIT
// Answers the program's modal message boxes, and fails a test on a box it did not expect.
#include "messageanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTest>

// A count rather than a flag, so that the guard stays quiet until the last of several answerers is
// gone.
int MessageAnswerer::s_living = 0;

MessageAnswerer::MessageAnswerer()
{
    ++s_living;
    // A modal box runs an event loop of its own inside the call that opened it, and the timer
    // fires from that loop while the test's code is blocked.
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &MessageAnswerer::answer);
    m_timer.start();
}

MessageAnswerer::~MessageAnswerer()
{
    --s_living;
}

void MessageAnswerer::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // whileOpen may run events itself, and the timer would then enter here again for the same box;
    // m_answering stops that.
    if (!box || m_answering || !box->isVisible())
        return;
    m_answering = true;
    QStringList buttons;
    for (QAbstractButton *button : box->buttons())
        buttons.append(button->text());
    // Noted before whileOpen runs and before the click, while the box still shows what the user
    // would see.
    seen.append({box->windowTitle(), box->text(), box->icon(), buttons,
                 box->windowModality() == Qt::ApplicationModal});
    if (whileOpen)
        whileOpen(box);
    // The box must have an OK button.
    box->button(QMessageBox::Ok)->click();
    m_answering = false;
}

// A failed QCOMPARE returns from this function only, so the caller runs on. The size is compared
// first because first() needs an element.
void verifyOneReport(const MessageAnswerer &answerer, const QString &text)
{
    QCOMPARE(answerer.seen.size(), 1);
    const MessageAnswerer::Seen &report = answerer.seen.first();
    QCOMPARE(report.title, QStringLiteral("tavrin"));
    QCOMPARE(report.icon, QMessageBox::Critical);
    QCOMPARE(report.buttons.size(), 1);
    QCOMPARE(report.text, text);
}

// The application object must exist already; a filter installed on it sees the events of the
// objects in its thread.
UnexpectedBoxGuard::UnexpectedBoxGuard()
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool UnexpectedBoxGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || MessageAnswerer::anyAnswering())
        return false;
    auto *box = qobject_cast<QMessageBox *>(watched);
    if (!box)
        return false;
    const QString failure =
        QStringLiteral("a message box nobody expected: \"%1\"").arg(box->text());
    QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
    // The box's own loop closes it, once it has started.
    QTimer::singleShot(0, box, &QMessageBox::reject);
    // The event is passed on, so the box still opens as usual.
    return false;
}
