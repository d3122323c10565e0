#pragma once
// Whether a folder's group counts as the running user's own: only the
// user's private group does, the group named as the user that no one else
// belongs to, neither as a listed member nor as the primary group of
// another user's account.

#include <QByteArray>
#include <QByteArrayList>

#include <sys/types.h>

#include <vector>

struct TAccount {
    QByteArray Name;
    uid_t Uid = 0;
    gid_t Gid = 0; // the primary group
};

struct TGroupEntry {
    QByteArray Name;
    gid_t Gid = 0;
    QByteArrayList Members;
};

// Whether GROUP is USER's private group, with ACCOUNTS the accounts of the
// system (USER's own among them or not).
bool IsPrivateGroupOf(const TAccount &user, const TGroupEntry &group, const std::vector<TAccount> &accounts);

// Whether GID is the private group of the user this program runs as, by
// the system's user and group databases.
bool IsOwnPrivateGroup(gid_t gid);
