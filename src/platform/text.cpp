// SPDX-License-Identifier: MIT
// Conversions between text and numbers.
#include "platform/text.h"

#include <QByteArray>
#include <QDir>
#include <QList>

#include <charconv>

namespace Text {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Characters that steer the direction of the text around them, or break it into lines.
bool steersText(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

double numericValue(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;

    qsizetype end = begin;
    const bool negative = end < text.size() && text[end] == u'-';
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    const qsizetype digitsBegin = end;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    qsizetype digits = end - digitsBegin;
    if (end < text.size() && text[end] == u'.') {
        const qsizetype fractionBegin = ++end;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        digits += end - fractionBegin;
    }
    if (digits == 0)
        return 0.0;
    // Every move reads fifteen labels twice over, so this stays off QLocale's general parser.
    const QByteArray number = text.sliced(digitsBegin, end - digitsBegin).toLatin1();
    double value = 0.0;
    std::from_chars(number.constData(), number.constData() + number.size(), value);
    return negative ? -value : value;
}

QString decimalText(qint64 value)
{
    return QString::number(value);
}

QString firstCharacter(const QString &text)
{
    return text.left(1);
}

QString quotedName(const QString &name)
{
    QString shown;
    for (const char32_t c : name.toUcs4()) {
        if (QChar::category(c) == QChar::Other_Control || steersText(c))
            shown += QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        else
            shown += QString::fromUcs4(&c, 1);
    }
    // U+2068 opens an isolate and U+2069 closes it: the name's direction stays inside.
    return QStringLiteral("\u2068\"%1\"\u2069").arg(shown);
}

QString quotedPath(const QString &path)
{
    return quotedName(QDir::toNativeSeparators(path));
}

QString terminalLine(const QString &message)
{
    QString line = message;
    line.remove(QChar(0x2068));
    line.remove(QChar(0x2069));
    return line;
}

} // namespace Text
