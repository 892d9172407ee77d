// The program's QApplication.
#include "platform/application.h"

#include "platform/errorreport.h"
#include "platform/runtimeerror.h"

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("tavrin"));
}

int Application::run(const std::function<void()> &start)
{
    m_error = nullptr;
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

void Application::runHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const RuntimeError &) {
        auto *application = qobject_cast<Application *>(QCoreApplication::instance());
        if (!application)
            throw;
        if (!application->m_error)
            application->m_error = std::current_exception();
        // Every running loop ends, a modal box's included, and the report follows in run().
        QCoreApplication::exit(1);
    }
}
