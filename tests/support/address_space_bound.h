#pragma once
// The test process's address space bounded to what it maps now and a
// margin more, for as long as the bound lives: how a test makes memory run
// out where the code under test allocates, whatever the machine holds.
// Nothing is bounded (Active false) where the system sets no bound, or
// under a sanitizer, whose shadow memory maps far more than the process
// uses. Threads started while it lives may not get their stacks: start
// them before.

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define FX_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FX_TEST_SANITIZED 1
#endif

class TAddressSpaceBound {
public:
    explicit TAddressSpaceBound(qint64 margin)
    {
#ifndef FX_TEST_SANITIZED
        const qint64 mapped = MappedBytes();
        if (mapped <= 0 || getrlimit(RLIMIT_AS, &FOld) != 0)
            return;
        rlimit bound = FOld;
        const auto wanted = rlim_t(mapped + margin);
        if (FOld.rlim_max != RLIM_INFINITY && wanted > FOld.rlim_max)
            return;
        bound.rlim_cur = wanted;
        FActive = setrlimit(RLIMIT_AS, &bound) == 0;
#else
        (void)margin;
#endif
    }
    ~TAddressSpaceBound()
    {
        Lift();
    }
    TAddressSpaceBound(const TAddressSpaceBound &) = delete;
    TAddressSpaceBound &operator=(const TAddressSpaceBound &) = delete;

    bool Active() const
    {
        return FActive;
    }
    // Whether this build can bound the address space at all (not under a
    // sanitizer).
    static constexpr bool Possible()
    {
#ifdef FX_TEST_SANITIZED
        return false;
#else
        return true;
#endif
    }
    // The bound as it was before, now.
    void Lift()
    {
        if (FActive)
            setrlimit(RLIMIT_AS, &FOld);
        FActive = false;
    }

private:
    // The process's mapped bytes (VmSize), -1 when the system does not tell.
    static qint64 MappedBytes()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        return -1;
    }

    rlimit FOld{};
    bool FActive = false;
};
