#pragma once
// The updater's private folder: "Pelmora Updater" in the user's runtime
// folder ($XDG_RUNTIME_DIR), made with mode 0700. Without a runtime folder
// it lies in the user's ~/.cache, which must be a folder no one else may
// write to: a fixed name in a folder every user may write to (/tmp) could
// be taken first by another user. It holds the command
// socket, the single-instance lock and the copies of the installers while
// they are checked and run. It is used only when it is a real folder (not a
// link) of the running user that no one else may open, so nothing another
// user does can reach the socket, take the lock or swap an installer.

#include <QString>

struct TPrivateFolder {
    QString Path;  // without a trailing separator; empty on failure
    QString Error; // why the folder cannot be used
    bool Ok() const { return !Path.isEmpty(); }
};

// Where the running user's private folder lies (nothing is made).
QString PrivateFolderPath();

// The private folder, made when missing, checked in every case.
TPrivateFolder OpenPrivateFolder();

// Checks that PATH is a folder (not a link) owned by the running user with
// no rights for group or others; on failure says why in ERROR.
bool IsPrivateFolder(const QString &path, QString *error);

QString CommandSocketPath(const QString &folder);
QString InstanceLockPath(const QString &folder);
