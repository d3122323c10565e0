// Types and small text routines shared by the archive units: the kinds of
// compression and the path and padding helpers of the archive listing.
#pragma once

#include <QString>
#include <QtGlobal>

// Kind of compression of an archive entry, stored as one byte. The enum
// holds any byte value, so an unknown kind read from a file stays visible.
enum TCompressMode : quint8 { cmStore = 0, cmFast = 1, cmGood = 2, cmGZip = 3 };

// "flag\" -> "flag"; a drive root such as "C:\" and texts shorter than
// three characters stay unchanged.
QString RemoveTrailingBackslash(const QString &AText);
QString RemoveLeadingBackslash(const QString &AText);
// "" stays ""; otherwise a backslash is added unless the text ends with one.
QString PathWithBackslash(const QString &AText);
// Blanks added until the text is AWidth characters; longer texts unchanged.
QString PadRight(const QString &AText, int AWidth);
QString PadLeft(const QString &AText, int AWidth);
