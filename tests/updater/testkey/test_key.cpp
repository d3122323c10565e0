// The tests' installer key (its private half is in
// tests/updater/updater_test_support.cpp), pinned in pmupdate-testkey.
#include "updater/pinned_key.h"

QByteArray PinnedInstallerKey()
{
    return QByteArray::fromHex("f2a7fe85602d08e7197a7040eb81a12576a01a0f067dbbb5fb53e8d86fc3c312");
}
