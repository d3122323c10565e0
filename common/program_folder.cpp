/*
 * Holds one folder path for the whole process and works out the executable's own folder.
 */
#include "common/program_folder.h"

#include <QCoreApplication>

namespace {

QString &StoredProgramFolder()
{
    static QString folder;
    return folder;
}

} // namespace

const QString &ProgramFolder()
{
    return StoredProgramFolder();
}

void SetProgramFolder(const QString &AFolder)
{
    // Stored as given: the caller supplies the trailing separator.
    StoredProgramFolder() = AFolder;
}

QString ExecutableFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
