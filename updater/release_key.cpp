// The key of released installers, given to the build as 64 hex digits
// (CMake's FX_UPDATER_PUBLIC_KEY).
#include "updater/pinned_key.h"

#ifndef FX_UPDATER_PUBLIC_KEY
#define FX_UPDATER_PUBLIC_KEY ""
#endif

QByteArray PinnedInstallerKey()
{
    const QByteArray key = QByteArray::fromHex(QByteArrayLiteral(FX_UPDATER_PUBLIC_KEY));
    return key.size() == 32 ? key : QByteArray();
}
