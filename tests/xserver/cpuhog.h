// SPDX-License-Identifier: MIT
// A busy machine for a test that must hold whatever the load: a process that keeps a processor
// busy for each one the machine has, from its making to its end.
#pragma once

#include <QProcess>

#include <memory>
#include <vector>

class CpuHog
{
public:
    CpuHog();
    ~CpuHog();

    CpuHog(const CpuHog &) = delete;
    CpuHog &operator=(const CpuHog &) = delete;

    // How many of its processes are running: the test's proof that the load is there.
    int running() const;

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
