// SPDX-License-Identifier: MIT
// tr() for the functions of a namespace or of one file, which Q_DECLARE_TR_FUNCTIONS, made for a
// class, cannot give one.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstddef>

namespace Translation {

// A context's name as a template argument, so that a file names its context once:
//     constexpr auto tr = Translation::tr<"TileSet">;
template <std::size_t size>
struct Context
{
    constexpr Context(const char (&text)[size]) { std::copy_n(text, size, name); }
    char name[size];
};

template <Context context>
QString tr(const char *text)
{
    return QCoreApplication::translate(context.name, text);
}

} // namespace Translation
