#pragma once
// Helpers for tests of texts: UTF-8 literals, readable QString output in failure messages,
// and a default locale pinned for one test so that locale-dependent texts
// are the same on every machine.

#include <QLocale>
#include <QString>
#include <ostream>

// A UTF-8 literal as a QString.
inline QString S(const char *text)
{
    return QString::fromUtf8(text);
}

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale &locale) : FPrevious(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(FPrevious); }
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

private:
    QLocale FPrevious;
};
