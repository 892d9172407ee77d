// The program's QApplication: it names the program and ends it, with one report, on a
// RuntimeError raised anywhere.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>

class Application : public QApplication
{
public:
    Application(int &argc, char **argv);

    // Runs start, then the event loop. A RuntimeError from either is shown in the run-time error
    // report and gives the exit status 1.
    int run(const std::function<void()> &start);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    std::exception_ptr m_error;
};
