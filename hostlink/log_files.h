#pragma once
// The station's log files. A log line is the local date and time as
// "yyyy/mm/dd hh:nn:ss.zzz", ": " and the text, ended by CR LF, appended
// to a text file in UTF-8 (every letter of a name kept) that is opened and
// closed for each
// line, so that other programs may read it meanwhile. Writing a line never
// fails visibly: a missing folder, a locked file or a full disk loses the
// line and nothing else.
//
// The daily log lies in the common application-data folder: "Pelmora",
// the application title, "Log", and the start date as "yyyymmdd.log".
// Nothing here ever writes a password: callers log what the operator did.

#include <QDate>
#include <QString>

class QDateTime;

// The application title, "Fixtra Network".
QString ApplicationTitle();

// "yyyy/mm/dd hh:nn:ss.zzz" of a local date and time; the date separator
// is always "/", hours run 00 to 23.
QString LogStamp(const QDateTime &when);
// The stamp, ": " and the text (also when the text is empty).
QString LogLine(const QDateTime &when, const QString &text);

// Appends one log line stamped now (or when) to the file, creating it
// when it does not exist. Errors are swallowed.
void AppendLogLine(const QString &fileName, const QString &text);
void AppendLogLine(const QString &fileName, const QString &text, const QDateTime &when);

// The station's data folder: the common application-data folder,
// "Pelmora", the title, with a trailing separator; every missing level is
// created (a folder that cannot be made is still returned).
QString GetAppDataFolder(const QString &title = ApplicationTitle());
// The daily log of a run that started on startDate: the data folder,
// "Log", "yyyymmdd.log"; the Log folder is created.
QString DailyLogFileName(const QDate &startDate, const QString &title = ApplicationTitle());

// The daily log of one run: its file is fixed when the run starts, so a
// run that passes midnight keeps writing to the file of the day it began.
class TDailyLog {
public:
    explicit TDailyLog(const QDate &startDate = QDate::currentDate(), const QString &title = ApplicationTitle());

    const QString &FileName() const { return FFileName; }
    // One line stamped now.
    void Write(const QString &text) const;

private:
    QString FFileName;
};
