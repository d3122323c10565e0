// The program folder and the settings store's names, which the station and
// the updater share.
#include "common/program_folder.h"
#include "common/settings_names.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ProgramFolder, TheExecutablesFolderEndsInASeparator)
{
    const QString folder = ExecutableFolder();
    EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(SettingsNames, TheStoresOrganisationAndApplication)
{
    EXPECT_EQ(SettingsOrganisation(), QStringLiteral("Pelmora"));
    EXPECT_EQ(SettingsApplication(), QStringLiteral("RA Zuvevuv"));
}
