/*
 * Folds and compares text one UTF-16 unit at a time, changing only the ASCII letters. The
 * comparisons fold units on the fly instead of building folded copies, and look at the fold only
 * where the raw units differ.
 */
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

namespace {
inline char16_t Upper(char16_t u)
{
    return (u >= u'a' && u <= u'z') ? char16_t(u - 32) : u;
}
} // namespace

int CompareText(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t x = Upper(pa[i]);
        const char16_t y = Upper(pb[i]);
        // Folding goes upwards, which places '_' (95) after the letters: "a" counts as 65 and
        // sorts before it.
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With a common beginning the shorter text comes first: "Hall" before "Hall A".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(QStringView a, QStringView b)
{
    // Folding maps one unit to one unit, so texts of different lengths cannot match.
    if (a.size() != b.size())
        return false;
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (pa[i] != pb[i] && Upper(pa[i]) != Upper(pb[i]))
            return false;
    return true;
}

int CompareStr(const QString &a, const QString &b)
{
    return Sign(a.compare(b, Qt::CaseSensitive));
}
