// SPDX-License-Identifier: MIT
// The program's QApplication.
#include "platform/application.h"

#include "platform/errorreport.h"
#include "platform/runtimeerror.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("tavrin"));
    loadQtWords();
    answerEveryConfigure();
}

void Application::answerEveryConfigure()
{
    // Qt's Wayland plugin takes a window whose last frame the compositor has not shown within
    // 100 ms for a hidden one, and until the compositor shows one, tells it nothing of the
    // window's new size: a busy machine's compositor is late so, and Qt then answers a maximised
    // state with the old size, for which the compositor ends the program. Without the wait a
    // window is hidden only when the compositor says so. Read as each window is made.
    qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "0");
}

namespace {

// A message handler is a plain function, so the name it writes lives here.
const char *quietProgram = "tavrin";

} // namespace

void Application::keepQtQuiet(const char *program)
{
    quietProgram = program;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s: %s\n", quietProgram, qUtf8Printable(message));
            std::fflush(stderr);
        }
    });
}

void Application::loadQtWords()
{
    // The interface is Italian whatever the locale, and so are the words Qt brings itself: a text
    // box's menu, the boxes' buttons, the names of keys. A build for Windows carries them in a
    // folder beside the program; elsewhere they are Qt's own. Without them Qt speaks English.
    auto *translator = new QTranslator(this);
    const QString name = QStringLiteral("qtbase_it");
    if (translator->load(name, applicationDirPath() + QStringLiteral("/translations")) ||
        translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    else
        delete translator;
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
