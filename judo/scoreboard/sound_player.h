#pragma once
// TSoundPlayer: plays a sound file through the system's audio. The player
// lives in a plug-in of its own beside the program (fxsound), so that the
// program does not load the system's audio libraries when it starts: the
// scoreboard loads the plug-in the first time it plays its buzzer.
// Without the plug-in, or on a machine without a sound output, nothing
// is played and nothing is said. Main thread only.

#include <QString>

#include <memory>

class TSoundPlayer {
public:
    virtual ~TSoundPlayer() = default;
    // Plays the file (a .wav that exists); nothing without a sound output.
    virtual void Play(const QString &AFile) = 0;
};

// The name of the plug-in's one entry point, which returns a new player
// that the caller owns.
inline constexpr const char *SoundPlayerEntryPoint = "FxNewSoundPlayer";

// The player of the plug-in in the folder; null when the plug-in cannot
// be loaded. The plug-in stays loaded for the rest of the run.
std::unique_ptr<TSoundPlayer> LoadSoundPlayer(const QString &AFolder);
