// The program's QApplication.
#include "application.h"

#include "errorreport.h"
#include "runtimeerror.h"

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("tavrin"));
}

int Application::run(const std::function<void()> &start)
{
    try {
        start();
        const int status = exec();
        if (m_error)
            std::rethrow_exception(m_error);
        return status;
    } catch (const RuntimeError &error) {
        ErrorReport::show(error);
        return 1;
    }
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // An exception must not unwind through Qt's event loop: keep it, stop every loop, and let
    // run() report it once the loop has returned.
    try {
        return QApplication::notify(receiver, event);
    } catch (const RuntimeError &) {
        if (!m_error)
            m_error = std::current_exception();
        exit(1);
        return true;
    }
}
