// SPDX-License-Identifier: MIT
// The error that ends the program.
#include "platform/runtimeerror.h"

#include <utility>

RuntimeError::RuntimeError(QString message)
    : m_message(std::move(message))
    , m_utf8(m_message.toUtf8())
{}
