/*
 * Independent helpers that share no state of their own; the prefix and folder lookups read
 * constant tables, while the random number and the GUIDs come from Qt's generators. Both lookups
 * answer an unknown code with an empty string instead of failing.
 */
#include "model/base/utils.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QUuid>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

int RandomBetween(int a, int b)
{
    // The ends are widened to 64 bits because bounded() excludes its upper end: high + 1 must not
    // overflow when high is the largest int. RandomBetween(6, 1) becomes bounded(1, 7), which
    // yields 1 to 6.
    qint64 low = a < b ? a : b;
    qint64 high = a < b ? b : a;
    return static_cast<int>(QRandomGenerator::global()->bounded(low, high + 1));
}

namespace {
// Indexed by the prefix code; empty entries have no prefix.
constexpr const char *ITFPrefixes[] = {
    "",        // 0
    "M",       // 1
    "Q",       // 2
    "PQ",      // 3
    "PO",      // 4
    "PP1-3",   // 5
    "PP1-4",   // 6
    "PP3-4",   // 7
    "PP3-10",  // 8
    "PP4-6",   // 9
    "PP4-7",   // 10
    "PP5-6",   // 11
    "PP5-7",   // 12
    "PP5-8",   // 13
    "PP5-10",  // 14
    "PP6-7",   // 15
    "PP7-9",   // 16
    "PP7-8",   // 17
    "PP7-12",  // 18
    "PP8-10",  // 19
    "PP8-11",  // 20
    "PP8-12",  // 21
    "PP8-14",  // 22
    "PP9-10",  // 23
    "PP9-11",  // 24
    "PP9-12",  // 25
    "PP9-14",  // 26
    "PP9-16",  // 27
    "PP10-11", // 28
    "PP11",    // 29
    "PP11-12", // 30
    "PP12-14", // 31
    "PP12-13", // 32
    "PP13-15", // 33
    "PP13-16", // 34
    "PP13-17", // 35
    "PP13-19", // 36
    "PP13-14", // 37
    "PP15-20", // 38
    "PP15-21", // 39
    "PP15-22", // 40
    "PP15-16", // 41
    "PP17-18", // 42
    "PP17-19", // 43
    "PP17-22", // 44
    "PP17-24", // 45
    "PP18-19", // 46
    "PP19-21", // 47
    "PP19-22", // 48
    "PP19-20", // 49
    "PP21-22", // 50
    "PP22-24", // 51
    "PP23-28", // 52
    "PP23-24", // 53
    "PP25-26", // 54
    "PP25-32", // 55
    "PP27-28", // 56
    "PP29-32", // 57
    "PP31-32", // 58
    "CHR",     // 59
    "CD",      // 60
    "CO",      // 61
    "CQR",     // 62
    "CR",      // 63
    "ER",      // 64
    "PQR",     // 65
    "PR",      // 66
    "QR",      // 67
    "REL",     // 68
    "REP",     // 69
    "PPO",     // 70
    "PP13-18", // 71
    "PP17-23", // 72
    "PP19-23", // 73
    "PP22-23", // 74
    "PP25-27", // 75
    "PP21-23", // 76
    "PP1-5",   // 77
    "PP1-2",   // 78
    "PP6-10",  // 79
    "PP7-10",  // 80
    "PP8-9",   // 81
    "PP11-15", // 82
    "PP16-19", // 83
    "PP25-28", // 84
    "PP25-29", // 85
    "PP25-30", // 86
    "PP25-31", // 87
    "PP29-30", // 88
    "PP29-31", // 89
    "PP16-17", // 90
    "PP17",    // 91
    "PP3-6",   // 92
    "PP1-6",   // 93
    "PP1-7",   // 94
    "PP1-8",   // 95
    "PP17-20", // 96
    "PP13-20", // 97
    "PP9-13",  // 98
    "PP15-18", // 99
    "KOPO",    // 100
    "PO-A",    // 101
    "PO-B",    // 102
    "PO-C",    // 103
    "PO-D",    // 104
    "PP15-17", // 105
    "",        // 106
    "PP10-12", // 107
};
} // namespace

QString ITFMatchIDPrefix(int code)
{
    // The code is the position in the table, so a row put in the middle would shift the prefixes
    // after it. Code 13 gives "PP5-8"; 108 is already out of range.
    if (code < 0 || code >= static_cast<int>(std::size(ITFPrefixes)))
        return QString();
    return QString::fromLatin1(ITFPrefixes[code]);
}

QString NewGUIDText()
{
    // QUuid writes its hexadecimal digits in lower case, hence toUpper.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString NewGUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

int CompareValue(double a, double b)
{
    constexpr double resolution = 1e-12;
    // The tolerance grows with the smaller magnitude and never drops below 1e-12. For 1000000 and
    // 1000000.0000005 it is 1e-6, so the two count as equal; for values below 1 in size the
    // absolute floor applies.
    const double epsilon = std::max(std::min(std::fabs(a), std::fabs(b)) * resolution, resolution);
    if (std::fabs(a - b) <= epsilon)
        return 0;
    return a < b ? -1 : 1;
}

namespace {
// Pairs a Windows folder number with the Qt location that stands in for it; a further folder needs
// only a new row in the table below.
struct SpecialFolder {
    int Folder;
    QStandardPaths::StandardLocation Location;
};

constexpr SpecialFolder SpecialFolders[] = {
    {CSIDL_COMMON_APPDATA, QStandardPaths::GenericDataLocation},
};
} // namespace

QString GetSpecialFolderPath(int folder)
{
    for (const SpecialFolder &f : SpecialFolders) {
        if (f.Folder == folder) {
            QString path = QStandardPaths::writableLocation(f.Location);
            // Callers get no trailing slash, so "/data/" becomes "/data". The size test keeps a
            // bare "/" whole and lets an empty path, Qt's answer when it finds no location, pass
            // through.
            while (path.size() > 1 && path.endsWith(u'/'))
                path.chop(1);
            return path;
        }
    }
    return QString();
}
