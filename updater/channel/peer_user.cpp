/*
 * Asks the kernel who holds the other end of a socket and widens the IDs to 64 bits, so that the
 * -1 of a failed query cannot equal a real one.
 */
#include "updater/channel/peer_user.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

bool PeerCredentials(qintptr fd, struct ucred &credentials)
{
    if (fd < 0)
        return false;
    socklen_t size = sizeof credentials;
    return getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof credentials;
}

} // namespace

qint64 PeerUserId(qintptr fd)
{
    struct ucred credentials = {};
    return PeerCredentials(fd, credentials) ? static_cast<qint64>(credentials.uid) : -1;
}

qint64 PeerProcessId(qintptr fd)
{
    struct ucred credentials = {};
    // A peer outside this PID namespace is reported as process 0, which becomes -1 here.
    return PeerCredentials(fd, credentials) && credentials.pid > 0 ? static_cast<qint64>(credentials.pid) : -1;
}

qint64 OwnUserId()
{
    return static_cast<qint64>(geteuid());
}
