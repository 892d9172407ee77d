// SPDX-License-Identifier: MIT
// What both systems' picture file readers share once a file is open: its descriptor, the checks
// on the opened file itself, and the read that a growing file cannot take past the size limit.
#pragma once

#include "pictures/picturefile.h"

#include <functional>

namespace PictureFile {

// What the system says of the opened file, not of whatever its name points at now.
struct OpenedFile
{
    bool isFolder;
    bool isRegular;
    qint64 size;
};

// An open file descriptor, closed with the system's own close function when it goes.
template <int (*closeDescriptor)(int)>
class Descriptor
{
public:
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            closeDescriptor(m_descriptor);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Refuses a folder, anything but a regular file and a file over the limit, then reads the file
// to its end through readSome, which fills at most the given count of bytes and returns how many
// it filled, 0 at the end, or -1 with errno set.
Contents readOpened(const OpenedFile &file, const std::function<qint64(char *, qint64)> &readSome);

} // namespace PictureFile
