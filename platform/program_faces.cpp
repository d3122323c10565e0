/*
 * Builds the fonts that reports are drawn in and loads the font files behind them. ReportFont
 * builds on ReportFace, which takes its name from ReportFaceFamily, so each family name is spelled
 * in one place. The fonts carry a name only: until LoadProgramFaces has registered the files, that
 * name is matched against the system's own fonts.
 */
#include "platform/program_faces.h"

#include "common/program_folder.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <cstdio>

QString ReportFaceFamily(TReportFace AFace)
{
    switch (AFace) {
    case TReportFace::LiberationSans:
        return QStringLiteral("Liberation Sans");
    case TReportFace::DejaVuSans:
        break;
    }
    return QStringLiteral("DejaVu Sans");
}

QFont ReportFace(TReportFace AFace)
{
    QFont font(ReportFaceFamily(AFace));
    // Asked for by the family's own name: fontconfig's aliases (which
    // change with the packages and set-up of the machine) choose nothing.
    // A character the face lacks still comes from the system's fonts.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

QFont ReportFont(int APointSize, bool ABold)
{
    QFont font = ReportFace(TReportFace::DejaVuSans);
    font.setPointSize(APointSize);
    font.setBold(ABold);
    return font;
}

QString ProgramFacesFolder()
{
    // With an empty folder the path would be relative to the current directory, so the
    // executable's folder stands in.
    const QString folder = ProgramFolder().isEmpty() ? ExecutableFolder() : ProgramFolder();
    return QDir(folder).filePath(QStringLiteral("fonts"));
}

QStringList ProgramFaceFiles()
{
    return {QStringLiteral("DejaVuSans.ttf"),
            QStringLiteral("DejaVuSans-Bold.ttf"),
            QStringLiteral("DejaVuSans-Oblique.ttf"),
            QStringLiteral("DejaVuSans-BoldOblique.ttf"),
            QStringLiteral("LiberationSans-Regular.ttf"),
            QStringLiteral("LiberationSans-Bold.ttf"),
            QStringLiteral("LiberationSans-Italic.ttf"),
            QStringLiteral("LiberationSans-BoldItalic.ttf")};
}

int LoadProgramFaces(const QString &AFolder)
{
    const QDir folder(AFolder);
    int loaded = 0;
    for (const QString &name : ProgramFaceFiles()) {
        const QString path = folder.filePath(name);
        // A negative result means the file was refused. The loop goes on, so one missing file
        // costs one face: 7 loaded out of 8 and one line on standard error.
        if (QFontDatabase::addApplicationFont(path) < 0)
            std::fprintf(stderr, "fxnetwork: the face %s could not be loaded; the system's is used\n",
                         qPrintable(QDir::toNativeSeparators(path)));
        else
            ++loaded;
    }
    return loaded;
}
