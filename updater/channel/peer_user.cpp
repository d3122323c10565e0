#include "updater/channel/peer_user.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

qint64 PeerUserId(qintptr fd)
{
    if (fd < 0)
        return -1;
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return -1;
    return static_cast<qint64>(credentials.uid);
}

qint64 OwnUserId()
{
    return static_cast<qint64>(geteuid());
}
