/*
 * Builds time-stamped lines and appends them to log files, and works out where the daily log lies.
 * TDailyLog computes its file name once, which also creates the folders, and each Write then goes
 * through AppendLogLine, which opens and closes the file anew.
 */
#include "hostlink/log_files.h"

#include "common/settings_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString ApplicationTitle()
{
    return QStringLiteral("Fixtra Network");
}

QString LogStamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz"));
}

QString LogLine(const QDateTime &when, const QString &text)
{
    return LogStamp(when) + QStringLiteral(": ") + text;
}

void AppendLogLine(const QString &fileName, const QString &text)
{
    AppendLogLine(fileName, text, QDateTime::currentDateTime());
}

void AppendLogLine(const QString &fileName, const QString &text, const QDateTime &when)
{
    try {
        if (fileName.isEmpty())
            return;
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        // The CR LF is written out because the file is not opened in text mode, which on Windows
        // would itself expand the line feed.
        file.write((LogLine(when, text) + QStringLiteral("\r\n")).toUtf8());
        file.close();
    } catch (...) {
        // The line is lost; the caller goes on.
    }
}

QString GetAppDataFolder(const QString &title)
{
    const QString common = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir(common).filePath(SettingsOrganisation() + QLatin1Char('/') + title);
    // The result is ignored: a failure shows up later as a file that does not open, and
    // AppendLogLine then drops the line.
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder + QLatin1Char('/'));
}

QString DailyLogFileName(const QDate &startDate, const QString &title)
{
    // The data folder already ends in a separator, so "Log" is joined on directly.
    const QString folder = QDir::fromNativeSeparators(GetAppDataFolder(title)) + QStringLiteral("Log");
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(
        QDir(folder).filePath(startDate.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log")));
}

TDailyLog::TDailyLog(const QDate &startDate, const QString &title) : FFileName(DailyLogFileName(startDate, title)) {}

void TDailyLog::Write(const QString &text) const
{
    AppendLogLine(FFileName, text);
}
