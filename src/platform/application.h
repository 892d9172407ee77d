// SPDX-License-Identifier: MIT
// The program's QApplication: it names the program and ends it, with one report, on a
// RuntimeError raised at start-up or in any event handler.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>

class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    // From here on only the program's own words reach standard error: Qt's notes about its
    // surroundings, such as a missing XDG_RUNTIME_DIR, are dropped. A fatal error, after which
    // Qt ends the program, is still written after the program's name, since it says why the
    // program did not start. Called before the Application is made, whose making brings the
    // first notes; the name must outlive the program's run.
    static void keepQtQuiet(const char *program);

    // Runs start, then the event loop. A RuntimeError from either is shown in the run-time error
    // report and gives the exit status 1.
    int run(const std::function<void()> &start);

    // Runs an event handler. A RuntimeError it raises stops the event loop, and run() reports it;
    // so no exception ever unwinds through Qt's own code. Without an Application the error goes
    // on to the caller.
    static void runHandler(const std::function<void()> &handler);

private:
    void loadQtWords();
    static void answerEveryConfigure();

    std::exception_ptr m_error;
};
