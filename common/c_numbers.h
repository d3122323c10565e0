#pragma once
// Numbers in files are written the same under every locale. A program
// sets the C library's numeric locale to "C" right after its application
// object is made (the toolkit sets every category from LANG there), and
// leaves what the operator reads to the toolkit's own locale (QLocale).
// A writer that formats through the C library (the workbook library)
// also holds a TCNumbers while it writes, so that it writes the C way in
// any process.

#include <clocale>
#include <locale.h>

// The C library's numbers the C way in this process, from now on.
inline void UseCNumbersInFiles()
{
    std::setlocale(LC_NUMERIC, "C");
}

// While it lives, this thread formats and reads numbers the C way,
// whatever the process's locale; the thread's locale before afterwards.
class TCNumbers {
public:
    TCNumbers()
    {
        const locale_t base = duplocale(LC_GLOBAL_LOCALE);
        FLocale = base ? newlocale(LC_NUMERIC_MASK, "C", base) : nullptr;
        if (!FLocale && base)
            freelocale(base);
        FPrevious = FLocale ? uselocale(FLocale) : nullptr;
    }
    ~TCNumbers()
    {
        if (FLocale) {
            uselocale(FPrevious);
            freelocale(FLocale);
        }
    }
    TCNumbers(const TCNumbers &) = delete;
    TCNumbers &operator=(const TCNumbers &) = delete;

private:
    locale_t FLocale = nullptr;
    locale_t FPrevious = nullptr;
};
