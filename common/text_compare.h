#pragma once
// Text comparison "without regard to the case of A to Z": ASCII-only case
// folding, the same on every machine and locale. Letters outside A-Z (é, Ø)
// compare by their code.

#include <QString>
#include <QStringView>

QChar AsciiUpper(QChar c);
QChar AsciiLower(QChar c);
QString AsciiUpperCase(const QString &s);
QString AsciiLowerCase(const QString &s);

// True when both texts are equal apart from the case of A-Z.
bool SameText(QStringView a, QStringView b);
// <0, 0, >0 comparing code units after ASCII folding to upper case.
int CompareText(QStringView a, QStringView b);
// The same for texts and plain literals ("Hall A").
inline bool SameText(const QString &a, const QString &b)
{
    return SameText(QStringView(a), QStringView(b));
}
inline int CompareText(const QString &a, const QString &b)
{
    return CompareText(QStringView(a), QStringView(b));
}
// Case-sensitive ordinal comparison, <0, 0, >0.
int CompareStr(const QString &a, const QString &b);
// Sign of a comparison result, for comparers that must answer -1, 0 or 1.
inline int Sign(int v)
{
    return (v > 0) - (v < 0);
}
