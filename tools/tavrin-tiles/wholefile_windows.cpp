// SPDX-License-Identifier: MIT
// Writing a file whole, through Windows' own calls.
#include "wholefile.h"

#include <QDir>

#include <windows.h>

namespace WholeFile {

namespace {

// Windows' reasons as the standard conditions the program words, where there is one.
std::error_code lastError()
{
    const DWORD code = GetLastError();
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_ACCESS_DENIED:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_WRITE_PROTECT:
        return std::make_error_code(std::errc::read_only_file_system);
    default:
        return {int(code), std::system_category()};
    }
}

} // namespace

std::error_code write(const QString &fileName, QByteArrayView bytes)
{
    const QString native = QDir::toNativeSeparators(fileName);
    // Points into native, which must therefore live until DeleteFileW below.
    const auto *name = reinterpret_cast<const wchar_t *>(native.utf16());
    const HANDLE file =
        CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lastError();
    std::error_code error;
    const char *next = bytes.data();
    qsizetype left = bytes.size();
    while (!error && left > 0) {
        DWORD written = 0;
        // WriteFile counts in a DWORD, narrower than a 64-bit qsizetype, so the data goes in
        // chunks of at most 1 MiB: 2,500,000 bytes go as 1,048,576 twice, then 402,848.
        const DWORD chunk = DWORD(qMin<qsizetype>(left, 1 << 20));
        // A success that wrote nothing counts as an error, or left would never shrink and the loop
        // never end.
        if (!WriteFile(file, next, chunk, &written, nullptr))
            error = lastError();
        else if (written == 0)
            error = std::make_error_code(std::errc::io_error);
        next += written;
        left -= written;
    }
    if (!error && !FlushFileBuffers(file))
        error = lastError();
    // CloseHandle stands first in the condition so that the handle is released even after an
    // error, and the earlier error is kept.
    if (!CloseHandle(file) && !error)
        error = lastError();
    // Deleted only after closing: the file was opened without sharing, so deleting it by name
    // would fail while the handle is open.
    if (error)
        DeleteFileW(name);
    return error;
}

} // namespace WholeFile
