/*
 * Parses a typed weight, writing the result only on success.
 */
#include "judo/weighin/weight_entry.h"

#include <QLocale>
#include <QString>

#include <cmath>

bool ParseWeight(const QString &text, bool emptyClears, double *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        if (!emptyClears)
            return false;
        *value = 0;
        return true;
    }
    bool ok = false;
    double v = QLocale().toDouble(t, &ok);
    // Where the locale expects 66,5, a typed 66.5 is read by this second try.
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v) || !(v > 0))
        return false;
    *value = v;
    return true;
}
