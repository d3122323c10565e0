#pragma once
// For a test whose texts hold numbers, dates or amounts: the C locale is
// the default locale while it lives, whatever the machine's locale is
// (LANG, LC_ALL), and the one before it afterwards.

#include <QLocale>

class TCLocale {
public:
    TCLocale() : FPrevious(QLocale()) { QLocale::setDefault(QLocale::c()); }
    ~TCLocale() { QLocale::setDefault(FPrevious); }
    TCLocale(const TCLocale &) = delete;
    TCLocale &operator=(const TCLocale &) = delete;

private:
    QLocale FPrevious;
};
