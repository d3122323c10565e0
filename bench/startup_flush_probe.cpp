// Preloaded into the programs bench_startup starts (LD_PRELOAD), so that
// neither program is changed for the measurement: it stands in for Qt's
// QBackingStore::flush, calls the real one, and after the first flush of
// the process writes one byte to the file descriptor named by
// FX_FIRST_FLUSH_FD. A window's first flush is its first paint reaching
// the screen (offscreen: the backing store's image). With
// FX_FIRST_FLUSH_EXIT set the process ends right there, so that a
// profiler run of a program covers its start and nothing after it.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

class QPoint;
class QRegion;
class QWindow;

class QBackingStore {
public:
    void flush(const QRegion &ARegion, QWindow *AWindow, const QPoint &AOffset);
};

void QBackingStore::flush(const QRegion &ARegion, QWindow *AWindow, const QPoint &AOffset)
{
    using TFlush = void (*)(QBackingStore *, const QRegion &, QWindow *, const QPoint &);
    static const auto real =
        reinterpret_cast<TFlush>(dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    if (real)
        real(this, ARegion, AWindow, AOffset);
    static bool told = false;
    if (told)
        return;
    told = true;
    if (const char *fd = std::getenv("FX_FIRST_FLUSH_FD")) {
        const char byte = 'F';
        if (write(std::atoi(fd), &byte, 1) != 1)
            return;
    }
    if (std::getenv("FX_FIRST_FLUSH_EXIT"))
        _exit(0);
}
