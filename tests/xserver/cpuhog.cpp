// SPDX-License-Identifier: MIT
// A busy machine for a test.
#include "cpuhog.h"

#include <QThread>

CpuHog::CpuHog()
{
    // yes writes as fast as it can; into the null device that costs nothing but the processor.
    // Should the test crash, its parent-death signal still ends it.
    for (int i = 0; i < QThread::idealThreadCount(); ++i) {
        auto process = std::make_unique<QProcess>();
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(QStringLiteral("setpriv"), {QStringLiteral("--pdeathsig"),
                                                   QStringLiteral("KILL"), QStringLiteral("yes")});
        process->waitForStarted();
        m_processes.push_back(std::move(process));
    }
}

CpuHog::~CpuHog()
{
    for (const std::unique_ptr<QProcess> &process : m_processes) {
        process->kill();
        process->waitForFinished();
    }
}

int CpuHog::running() const
{
    int count = 0;
    for (const std::unique_ptr<QProcess> &process : m_processes) {
        if (process->state() == QProcess::Running)
            ++count;
    }
    return count;
}
