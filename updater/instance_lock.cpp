/*
 * An exclusive, non-blocking flock on a file opened relative to the folder handle decides whether
 * this instance may run; FFd keeps the descriptor, and the lock with it, until destruction.
 */
#include "updater/instance_lock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TInstanceLock::~TInstanceLock()
{
    if (FFd >= 0)
        ::close(FFd);
}

TInstanceLock::TResult TInstanceLock::Take(int folderFd, const QString &name)
{
    if (FFd >= 0)
        return TResult::Taken;
    const int fd =
        ::openat(folderFd, QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return TResult::Failed;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // errno is read before close, which may overwrite it.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? TResult::HeldElsewhere : TResult::Failed;
    }
    FFd = fd;
    return TResult::Taken;
}
