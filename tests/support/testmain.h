// SPDX-License-Identifier: MIT
// The main of a window test: it runs under the program's own Application, as the window does, and
// a message box that no test expects fails the test at once.
#pragma once

#include "messageanswerer.h"
#include "platform/application.h"

#include <QTest>

#define TAVRIN_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        Application application(argc, argv);                                                       \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                           \
        const UnexpectedBoxGuard guard;                                                            \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
