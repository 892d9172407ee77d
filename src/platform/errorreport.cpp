// SPDX-License-Identifier: MIT
// The run-time error report.
#include "platform/errorreport.h"

#include "platform/modalmessage.h"
#include "platform/runtimeerror.h"
#include "platform/text.h"

#include <QCoreApplication>

#include <cstdio>

namespace ErrorReport {

// Only the heading is translated here; the error's message is appended as it comes, so whoever
// raises it translates it first, as Arithmetic::raiseOverflow does.
QString text(const RuntimeError &error)
{
    return QCoreApplication::translate("ErrorReport",
                                       "Errore di esecuzione: il programma termina.") +
           QStringLiteral("\n\n") + error.message();
}

void show(const RuntimeError &error)
{
    const QString report = text(error);
    // Written and flushed before the box opens, so standard error already has the report if the
    // box cannot be shown.
    std::fprintf(stderr, "tavrin: %s\n", qUtf8Printable(Text::terminalLine(report)));
    std::fflush(stderr);
    ModalMessage::show(nullptr, report, QMessageBox::Critical);
}

} // namespace ErrorReport
