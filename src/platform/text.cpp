// Conversions between text and numbers.
#include "platform/text.h"

#include <QByteArray>

#include <charconv>

namespace Text {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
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

} // namespace Text
