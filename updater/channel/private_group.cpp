/*
 * Decides whether a group id is the running user's private group. IsOwnPrivateGroup gathers the
 * user, the group and the accounts with that primary group from the system databases, and
 * IsPrivateGroupOf judges them without any lookup of its own. A failed lookup or an incomplete
 * walk gives false, so doubt counts as a shared group.
 */
#include "updater/channel/private_group.h"

#include <cerrno>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

bool IsPrivateGroupOf(const TAccount &user, const TGroupEntry &group, const std::vector<TAccount> &accounts)
{
    if (group.Gid != user.Gid || user.Name.isEmpty() || group.Name != user.Name)
        return false;
    for (const QByteArray &member : group.Members)
        if (member != user.Name)
            return false;
    // Accounts are told apart by uid: a second name with the user's own uid does not make the
    // group shared.
    for (const TAccount &account : accounts)
        if (account.Gid == group.Gid && account.Uid != user.Uid)
            return false;
    return true;
}

namespace {

// The system's accounts whose primary group is GID; false when the
// database cannot be read through.
bool AccountsOfGroup(gid_t gid, std::vector<TAccount> &accounts)
{
    // The database is walked through one cursor of the C library.
    static std::mutex lock;
    const std::lock_guard guard(lock);
    setpwent();
    std::vector<char> buffer(16384);
    bool whole = true;
    for (;;) {
        struct passwd entry;
        struct passwd *found = nullptr;
        const int error = getpwent_r(&entry, buffer.data(), buffer.size(), &found);
        // An entry too long for the buffer is asked for again with twice the room, from 16384 up
        // to 1048576 bytes; if that is still too small, the walk counts as failed.
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error == ENOENT || (error == 0 && !found))
            break;
        if (error != 0) {
            whole = false;
            break;
        }
        if (found->pw_gid == gid)
            accounts.push_back({QByteArray(found->pw_name ? found->pw_name : ""), found->pw_uid, found->pw_gid});
    }
    endpwent();
    return whole;
}

} // namespace

bool IsOwnPrivateGroup(gid_t gid)
{
    if (gid != getegid())
        return false;
    TAccount user;
    {
        const struct passwd *entry = getpwuid(geteuid());
        if (!entry || !entry->pw_name)
            return false;
        // The name is copied out at once, as later lookups may overwrite the C library's static
        // entry.
        user = {QByteArray(entry->pw_name), entry->pw_uid, gid};
    }
    TGroupEntry group;
    {
        const struct group *entry = getgrgid(gid);
        if (!entry || !entry->gr_name)
            return false;
        group.Name = entry->gr_name;
        group.Gid = entry->gr_gid;
        for (char **member = entry->gr_mem; member && *member; ++member)
            group.Members << QByteArray(*member);
    }
    std::vector<TAccount> accounts;
    if (!AccountsOfGroup(gid, accounts))
        return false;
    return IsPrivateGroupOf(user, group, accounts);
}
