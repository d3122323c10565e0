/*
 * Trims and adds backslashes at the ends of paths and pads text with blanks to a column width;
 * each function returns a new value and leaves its argument unchanged.
 */
#include "archive/archive_common.h"

QString RemoveTrailingBackslash(const QString &AText)
{
    const qsizetype n = AText.size();
    if (n >= 3 && AText.endsWith(QLatin1Char('\\')) && AText.at(n - 2) != QLatin1Char(':'))
        return AText.left(n - 1);
    return AText;
}

QString RemoveLeadingBackslash(const QString &AText)
{
    // Removes one backslash only; StoredName repeats the call until none is left.
    if (AText.startsWith(QLatin1Char('\\')))
        return AText.mid(1);
    return AText;
}

QString PathWithBackslash(const QString &AText)
{
    if (AText.isEmpty() || AText.endsWith(QLatin1Char('\\')))
        return AText;
    return AText + QLatin1Char('\\');
}

QString PadRight(const QString &AText, int AWidth)
{
    if (AText.size() >= AWidth)
        return AText;
    return AText + QString(AWidth - AText.size(), QLatin1Char(' '));
}

QString PadLeft(const QString &AText, int AWidth)
{
    if (AText.size() >= AWidth)
        return AText;
    return QString(AWidth - AText.size(), QLatin1Char(' ')) + AText;
}
