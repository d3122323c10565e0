#pragma once
// The updater's private folder: "Pelmora Updater" in the user's runtime
// folder ($XDG_RUNTIME_DIR), made with mode 0700. Without a runtime folder
// it lies in the user's ~/.cache. It holds the command socket, the
// single-instance lock and the copies of the installers while they are
// checked and run.
//
// It is used only when no other user can change it or the way to it: every
// folder from the root down to the runtime folder (or ~/.cache, with the
// home before it) belongs to the user or to root and no other user may
// write to it, save that a sticky folder (/tmp) may lie on the way when the
// next one in it is the user's or root's (in a sticky folder no one else
// may move or remove it). The runtime folder itself may be written to by
// no one else, not even when sticky: a fixed name there could be taken
// first. The private folder is a real folder (not a link) of the running
// user that no one else may open. Rights count from the mode and from
// the folder's access-control list (each named user's and group's entry,
// as the list's mask leaves it). Group rights count as the user's own only
// for the user's private group (updater/channel/private_group.h: named as
// the user, with no other member and the primary group of no other
// account).
//
// The folder is held open from its check on, and the updater copies,
// checks and starts the installers through that handle, so that a name
// swapped later cannot send any step elsewhere.

#include <QString>

class TPrivateFolder {
public:
    QString Path;  // without a trailing separator; empty on failure
    QString Error; // why the folder cannot be used

    TPrivateFolder() = default;
    ~TPrivateFolder();
    TPrivateFolder(TPrivateFolder &&other) noexcept;
    TPrivateFolder &operator=(TPrivateFolder &&other) noexcept;
    TPrivateFolder(const TPrivateFolder &) = delete;
    TPrivateFolder &operator=(const TPrivateFolder &) = delete;

    bool Ok() const { return FFd >= 0 && !Path.isEmpty(); }
    // The open handle of the checked folder (a directory descriptor), -1
    // on failure; it stays this object's.
    int Descriptor() const { return FFd; }

private:
    friend TPrivateFolder OpenPrivateFolder();
    int FFd = -1;
};

// Where the running user's private folder lies (nothing is made).
QString PrivateFolderPath();

// The private folder, made when missing, checked in every case, and open.
TPrivateFolder OpenPrivateFolder();

// Checks that PATH is a folder (not a link) owned by the running user with
// no rights for group or others, on a way no other user can change; on
// failure says why in ERROR.
bool IsPrivateFolder(const QString &path, QString *error);

// Checks that no other user can change the folder PATH (or, through a
// link, the folder it leads to), nor any folder on the way to it, nor put
// a name in it; on failure says why in ERROR.
bool IsOwnFolderChain(const QString &path, QString *error);

QString CommandSocketPath(const QString &folder);
QString InstanceLockPath(const QString &folder);
// The lock file's name in the private folder.
QString InstanceLockName();
