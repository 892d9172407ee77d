// SPDX-License-Identifier: MIT
// Writing tavrin-tiles' messages so that the player reads them in any terminal or console.
#include "consoletext.h"

#include <QByteArray>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace ConsoleText {

bool write(std::FILE *stream, const QString &text)
{
#ifdef Q_OS_WIN
    // A console shows bytes in its own code page, which is never UTF-8 unless the player made it
    // so; its wide-character call takes the text as it is.
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    DWORD mode = 0;
    if (handle != -1 && GetConsoleMode(reinterpret_cast<HANDLE>(handle), &mode)) {
        std::fflush(stream);
        const auto *characters = reinterpret_cast<const wchar_t *>(text.utf16());
        qsizetype left = text.size();
        while (left > 0) {
            DWORD written = 0;
            const DWORD chunk = DWORD(qMin<qsizetype>(left, 16384));
            if (!WriteConsoleW(reinterpret_cast<HANDLE>(handle), characters, chunk, &written,
                               nullptr) ||
                written == 0)
                return false;
            characters += written;
            left -= written;
        }
        return true;
    }
#endif
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) ==
               size_t(bytes.size()) &&
           std::fflush(stream) == 0;
}

} // namespace ConsoleText
