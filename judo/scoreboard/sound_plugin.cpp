// The plug-in fxsound: the system's sound player for the scoreboard's
// buzzer (see sound_player.h), the one part of the program that needs Qt
// Multimedia and through it the system's audio libraries.

#include "judo/scoreboard/sound_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

class TSystemSoundPlayer final : public TSoundPlayer {
public:
    void Play(const QString &AFile) override
    {
        if (QMediaDevices::audioOutputs().isEmpty())
            return; // no sound on this machine
        FSound.setSource(QUrl::fromLocalFile(AFile));
        FSound.play();
    }

private:
    QSoundEffect FSound;
};

} // namespace

extern "C" Q_DECL_EXPORT TSoundPlayer *FxNewSoundPlayer()
{
    return new TSystemSoundPlayer;
}
