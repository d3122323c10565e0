#pragma once
// The user at the other end of a local socket, from the credentials the
// kernel recorded when it was connected (SO_PEERCRED): what the peer says
// about itself plays no part.

#include <QtGlobal>

// The peer's user ID of the connected local socket FD; -1 when the kernel
// gives none.
qint64 PeerUserId(qintptr fd);

// The peer's process ID (as it was when it connected) of the connected
// local socket FD; -1 when the kernel gives none.
qint64 PeerProcessId(qintptr fd);

// The user ID this program runs as.
qint64 OwnUserId();
