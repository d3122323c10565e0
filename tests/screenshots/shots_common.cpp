/*
 * Turns images and report previews into files for the screenshot program, printing each written
 * path to standard output and each failure to the error output. A report goes through a prepared
 * preview, whose export action runs with a preset file name instead of a dialog.
 */
#include "screenshots/shots.h"

#include "reports/core/report_preview.h"
#include "station/session/station_session.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

bool SaveShot(const QImage &AImage, const QDir &AFolder, const char *AName)
{
    const QString path = AFolder.filePath(QString::fromLatin1(AName));
    // A caller whose grab never happened passes a null image, which fails here like an unwritable
    // path.
    if (AImage.isNull() || !AImage.save(path)) {
        std::fprintf(stderr, "fx_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool ExportFromPreview(TQRDravoPreview &APreview, const char *AButton, const QDir &AFolder, const char *AName)
{
    const QString path = AFolder.filePath(QString::fromLatin1(AName));
    // A file left by an earlier run would otherwise pass the existence check below and hide a
    // failed export.
    QFile::remove(path);
    PreviewDialogs().AskSaveFileName = [path](QWidget *, const QString &, const QString &, const QString &) {
        return path;
    };
    APreview.Action(QString::fromLatin1(AButton))->trigger();
    PreviewDialogs() = TPreviewDialogs();
    // The export must finish within trigger(), as nothing waits for it before this check.
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "fx_screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool ExportThroughPreview(TReport &AReport, const QDir &AReports, const char *AName)
{
    TQRDravoPreview preview(AReport);
    preview.Prepare();
    return ExportFromPreview(preview, "Export PDF", AReports, AName);
}

// The options hold only paths, so AScratch must outlive the station: QTemporaryDir by default
// deletes its folder when destroyed.
TStationOptions ScratchStationOptions(const QTemporaryDir &AScratch)
{
    TStationOptions options;
    options.LocalPort = 0;
    options.ProgramFolder = QStringLiteral(FX_PROGRAM_DIR);
    options.LogFolder = AScratch.filePath(QStringLiteral("Log"));
    options.SettingsFile = AScratch.filePath(QStringLiteral("settings.ini"));
    options.QueuedSavesLog = AScratch.filePath(QStringLiteral("queued.log"));
    options.JournalFolder = AScratch.filePath(QStringLiteral("Queue"));
    return options;
}
