#include "common/text_compare.h"

QChar AsciiUpper(QChar c)
{
    char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}

QChar AsciiLower(QChar c)
{
    char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + 32)) : c;
}

QString AsciiUpperCase(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        c = AsciiUpper(c);
    return r;
}

QString AsciiLowerCase(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        c = AsciiLower(c);
    return r;
}

int CompareText(const QString &a, const QString &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = AsciiUpper(a[i]).unicode();
        char16_t y = AsciiUpper(b[i]).unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int CompareStr(const QString &a, const QString &b)
{
    return Sign(a.compare(b, Qt::CaseSensitive));
}
