/*
 * Loads the sound plug-in from a folder and takes ownership of the player it makes, returning null
 * when a step fails.
 */
#include "judo/scoreboard/sound_player.h"

#include <QDir>
#include <QLibrary>

std::unique_ptr<TSoundPlayer> LoadSoundPlayer(const QString &AFolder)
{
    if (AFolder.isEmpty())
        return nullptr;
    // A QLibrary that goes out of scope leaves its library loaded.
    QLibrary plugin(QDir(AFolder).filePath(QStringLiteral("fxsound")));
    if (!plugin.load())
        return nullptr;
    using TNewSoundPlayer = TSoundPlayer *(*)();
    // The type must match the plug-in's exported function, since resolve returns an untyped
    // pointer.
    const auto make = reinterpret_cast<TNewSoundPlayer>(plugin.resolve(SoundPlayerEntryPoint));
    if (!make)
        return nullptr;
    return std::unique_ptr<TSoundPlayer>(make());
}
