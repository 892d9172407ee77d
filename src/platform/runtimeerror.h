// SPDX-License-Identifier: MIT
// The error that ends the program: raised wherever a check fails, reported once by Application.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

class RuntimeError : public std::exception
{
public:
    explicit RuntimeError(QString message);

    // The message is kept by the error itself, so what() stays valid for the error's whole life.
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
