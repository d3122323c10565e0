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

    // Takes the lock on the file NAME of the folder open as FOLDERFD.
    TResult Take(int folderFd, const QString &name);

private:
    int FFd = -1;
};
