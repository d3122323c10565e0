// The scoreboard's sound player comes from its plug-in in the program
// folder; without the plug-in there is no player and no failure.

#include "judo/scoreboard/sound_player.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef FX_PROGRAM_DIR
TEST(SoundPlayer, ThePluginInTheProgramFolderGivesAPlayer)
{
    std::unique_ptr<TSoundPlayer> player = LoadSoundPlayer(QStringLiteral(FX_PROGRAM_DIR));
    ASSERT_NE(player, nullptr);
    // On a machine without a sound output this plays nothing, and says
    // nothing.
    player->Play(QDir(QStringLiteral(FX_PROGRAM_DIR)).filePath(QStringLiteral("wav/tune-1.wav")));
    // Loaded twice, two players of the one plug-in.
    std::unique_ptr<TSoundPlayer> second = LoadSoundPlayer(QStringLiteral(FX_PROGRAM_DIR));
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second.get(), player.get());
}
#endif

TEST(SoundPlayer, WithoutThePluginThereIsNoPlayer)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    EXPECT_EQ(LoadSoundPlayer(empty.path()), nullptr);
    EXPECT_EQ(LoadSoundPlayer(QString()), nullptr);
}
