/*
 * Builds the record of a removal from a draw as lines of text and hands it to the receivers.
 * WriteEntryRemoval runs the whole sequence: computer and user, then the lines on the draw, then
 * SaveTournamentLog, which joins and clears them. The names come from the assigned functions or
 * else from the operating system. Outside text passes through OneLine before it becomes part of a
 * line.
 */
#include "state/tournament_log.h"

#include "model/competition/entry.h"
#include "model/competition/link.h"
#include "model/competition/stage_entry.h"
#include "model/competition/stage_lists.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"

#include <QSysInfo>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

namespace {

// A text from outside on one line of a record: control characters become
// blanks; at most `limit` characters when a limit is given.
QString OneLine(QString text, int limit = -1)
{
    // Characters are replaced one for one, so the length stays the same. The Unicode line and
    // paragraph separators are not in the control category and need tests of their own.
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    if (limit >= 0 && text.size() > limit)
        text.truncate(limit);
    return text;
}

} // namespace

QString TTournamentLog::Text() const
{
    QString text;
    for (const QString &line : Lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString TTournamentLog::SystemComputerName()
{
    // One byte more than the length passed on, and zero-filled: gethostname need not terminate a
    // name it had to cut.
    char buffer[MaxNameLength + 1] = {};
    if (gethostname(buffer, MaxNameLength) != 0)
        return {};
    buffer[MaxNameLength] = '\0';
    return QString::fromLocal8Bit(buffer);
}

QString TTournamentLog::SystemUserName()
{
    char buffer[MaxNameLength + 1] = {};
    if (getlogin_r(buffer, MaxNameLength) == 0) {
        buffer[MaxNameLength] = '\0';
        return QString::fromLocal8Bit(buffer);
    }
    // No controlling terminal: the account of the process.
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty())
        return user.left(MaxNameLength);
    // getpwuid gives null for a user id without an account entry. Its result lies in storage that
    // later calls reuse, so the name is copied at once.
    if (const passwd *account = getpwuid(geteuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name).left(MaxNameLength);
    return {};
}

void TTournamentLog::AddComputerInfo()
{
    // An assigned function decides alone: when it returns an empty name, the system is not asked.
    const QString computer = ComputerName ? ComputerName() : SystemComputerName();
    const QString user = UserName ? UserName() : SystemUserName();
    Add(QStringLiteral("COMPUTER: ") + OneLine(computer, MaxNameLength));
    Add(QStringLiteral("USER: ") + OneLine(user, MaxNameLength));
}

void TTournamentLog::SaveTournamentLog(TTournament *tournament, int actionGroup, int action, int data)
{
    const QString text = Text();
    // Cleared before anyone is called: a handler that writes a record of
    // its own starts on an empty log.
    Clear();
    // Both receivers get the same copy of the text, the tournament first, whatever a handler does
    // to Lines meanwhile.
    if (tournament && tournament->OnSaveTournamentLog)
        tournament->OnSaveTournamentLog(actionGroup, action, text, data);
    if (OnSaveRecord)
        OnSaveRecord(actionGroup, action, text, data);
}

QStringList TTournamentLog::EntryRemovalLines(const TDraw &draw, int planning, const TEntry *entry, const TLink *link)
{
    QStringList lines;
    lines << QStringLiteral("Delete player/link from draw");
    lines << QStringLiteral("Draw:") + OneLine(draw.FullDrawName());
    // A planning of 2005 gives "Line:5".
    lines << QStringLiteral("Line:") + QString::number(planning % 1000);
    if (entry) {
        // An entry without a stage entry here adds no line, and the link is not looked at either,
        // since it counts only when entry is null.
        const TStageEntry *stageEntry = draw.Stage ? entry->StageEntries.FindStage(draw.Stage) : nullptr;
        // Both texts go into a single arg call, so a "%2" inside the seed is not taken for a
        // placeholder.
        if (stageEntry)
            lines << QStringLiteral("Entry:") + OneLine(entry->Caption(false)) +
                         QStringLiteral("[Seed: %1] [Status: %2]")
                             .arg(OneLine(stageEntry->Seed()), OneLine(stageEntry->StatusName()));
    } else if (link) {
        lines << QStringLiteral("Link:") + OneLine(link->GetName());
    }
    return lines;
}

void TTournamentLog::WriteEntryRemoval(const TDraw &draw, const TMatch &match)
{
    AddComputerInfo();
    // The lines are read from the match itself, so it must still hold its entry or link. They are
    // appended, so anything already in Lines would become part of the record.
    Lines << EntryRemovalLines(draw, match.Planning, match.Entry(), match.Link());
    SaveTournamentLog(draw.Tournament(), EntryRemovalActionGroup, EntryRemovalAction, match.ID);
}
