// pmupdate: the updater helper. Started with at least one argument by the
// caller that updates the product, it takes that caller's commands over its
// private local socket, waits for the named process to end and runs the
// checked installers one after the other (see updater.h).
#include "common/c_numbers.h"
#include "updater/channel/private_folder.h"
#include "updater/command_server.h"
#include "updater/instance_lock.h"
#include "updater/linux_platform.h"
#include "updater/pinned_key.h"
#include "updater/updater.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void Tell(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Numbers in files the C way, whatever LANG says.
    UseCNumbersInFiles();
    // Only the presence of an argument matters: the caller's own start.
    if (argc < 2) {
        Tell(QStringLiteral("This program cannot run. Please use the auto update feature."));
        return 1;
    }
    const TPrivateFolder folder = OpenPrivateFolder();
    if (!folder.Ok()) {
        Tell(folder.Error);
        return 1;
    }
    TInstanceLock lock;
    switch (lock.Take(folder.Descriptor(), InstanceLockName())) {
    case TInstanceLock::TResult::Taken:
        break;
    case TInstanceLock::TResult::HeldElsewhere:
        Tell(QStringLiteral("Another instance of this program is already running."));
        return 100;
    case TInstanceLock::TResult::Failed:
        Tell(QStringLiteral("The lock file in %1 cannot be opened.").arg(folder.Path));
        return 1;
    }

    TLinuxUpdaterPlatform platform(folder.Descriptor(), PinnedInstallerKey());
    TUpdater updater(platform);
    TCommandServer server([&updater](quint32 code, const QString &text) { return updater.HandleCommand(code, text); },
                          Tell);
    const QString socketPath = CommandSocketPath(folder.Path);
    QString error;
    if (!server.Listen(socketPath, &error)) {
        Tell(QStringLiteral("pmupdate cannot listen at %1: %2").arg(socketPath, error));
        return 1;
    }
    // The caller waits for this line before it connects.
    platform.Progress(QStringLiteral("listening on ") + socketPath);
    return app.exec();
}
