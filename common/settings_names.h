#pragma once
// The names of the user's settings store: QSettings with organisation
// "Pelmora" and application "RA Zuvevuv" in the native format (on Windows
// the key HKEY_CURRENT_USER\Software\Pelmora\RA Zuvevuv, elsewhere an ini
// file in the user's configuration folder). The organisation is also the
// first folder of the program's data under the common application-data
// folder.

#include <QString>

inline QString SettingsOrganisation()
{
    return QStringLiteral("Pelmora");
}

inline QString SettingsApplication()
{
    return QStringLiteral("RA Zuvevuv");
}
