// SPDX-License-Identifier: MIT
// peak-memory COMMAND [ARGUMENT...]: runs the command and prints its exit status, the most memory
// it held and its CPU time. A child of a large process starts out counting the pages it shares
// with it; a child of this small one counts only its own.
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: peak-memory COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return 1;
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%d %ld %.3f\n", WEXITSTATUS(status), usage.ru_maxrss, cpu);
    return 0;
}
