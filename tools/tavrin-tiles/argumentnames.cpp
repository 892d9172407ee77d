// SPDX-License-Identifier: MIT
// The names on tavrin-tiles' command line.
#include "argumentnames.h"

#include "platform/text.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

namespace ArgumentNames {

QString notUtf8(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#else
    // argv[0] is the program's own name, so the check starts at 1.
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        // Bytes that are not UTF-8 do not survive the round trip: a lone 0xE8 decodes to U+FFFD,
        // which encodes back as EF BF BD and so differs.
        if (QFile::encodeName(QFile::decodeName(bytes)) != bytes)
            return QCoreApplication::translate("tavrin-tiles",
                                               "il nome %1 non è scritto in UTF-8: tavrin-tiles "
                                               "legge solo nomi di file e cartelle in UTF-8")
                .arg(Text::quotedName(QFile::decodeName(bytes)));
    }
#endif
    return {};
}

} // namespace ArgumentNames
