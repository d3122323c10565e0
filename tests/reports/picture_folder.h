#pragma once
// A temporary program picture folder for a test: ProgramFolder() points into
// it while the object lives, so pictures the host names by plain file name
// are read from there.

#include "common/program_folder.h"

#include <QString>
#include <QTemporaryDir>

class TTestPictureFolder {
public:
    TTestPictureFolder() : FSaved(ProgramFolder()) { SetProgramFolder(FDir.path() + QLatin1Char('/')); }
    ~TTestPictureFolder() { SetProgramFolder(FSaved); }
    TTestPictureFolder(const TTestPictureFolder &) = delete;
    TTestPictureFolder &operator=(const TTestPictureFolder &) = delete;

    bool IsValid() const { return FDir.isValid(); }
    // The full name of a file in the folder.
    QString FilePath(const QString &AName) const { return FDir.filePath(AName); }

private:
    QTemporaryDir FDir;
    QString FSaved;
};
