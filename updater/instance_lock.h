#pragma once
// The updater's single-instance lock: an exclusive lock (flock) on a file
// in the private folder, held for the life of the program and let go by
// the system when it ends, however it ends.

#include <QString>

class TInstanceLock {
public:
    enum class TResult {
        Taken,
        HeldElsewhere, // another instance holds it
        Failed,        // the file cannot be opened
    };

    TInstanceLock() = default;
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock &) = delete;
    TInstanceLock &operator=(const TInstanceLock &) = delete;

    TResult Take(const QString &path);

private:
    int FFd = -1;
};
