#pragma once
// The public half (32 bytes) of the Ed25519 key whose signatures
// pmupdate's installer check accepts; empty when the build pins none, and
// then no installer is run.

#include <QByteArray>

QByteArray PinnedInstallerKey();
