/*
 * Looks up, filters and prints the matches of a list that holds pointers to them without owning
 * them. The finders scan in list order and stop at the first hit, skipping null items. The filter
 * shortens the list in place and takes its planning middle from the first and last item, so its
 * halves depend on the order the list has at the call. The HTML table only reads the matches.
 */
#include "model/draws/match_list.h"

#include "model/base/date_texts.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"

#include <QStringList>

TMatchList::TMatchList() = default;

TMatchList::TMatchList(const TMatchList &other)
    : TTypedList<TMatch, true>(other), SortAscending(other.SortAscending), MatchSort(other.MatchSort)
{
}

TMatchList &TMatchList::operator=(const TMatchList &other)
{
    // Keeps a list assigned to itself from being passed to Assign as its own source.
    if (this != &other) {
        Assign(other);
        SortAscending = other.SortAscending;
        MatchSort = other.MatchSort;
    }
    return *this;
}

TMatchList::~TMatchList() = default;

TMatch *TMatchList::ItemByID(int id) const
{
    if (id == 0)
        return nullptr;
    for (TMatch *m : *this)
        if (m && m->ID == id)
            return m;
    return nullptr;
}

TMatch *TMatchList::ItemByDrawPlanning(int drawID, int planning) const
{
    if (planning == 0)
        return nullptr;
    for (TMatch *m : *this)
        if (m && m->Planning == planning && m->Draw() && m->Draw()->ID == drawID)
            return m;
    return nullptr;
}

namespace {
// Both sources are set and one of them waits for an entry through a link.
bool WaitsForLinkedEntry(const TMatch *m)
{
    if (!m->Source1 || !m->Source2)
        return false;
    // A source that has both an entry and a link counts as filled, so only the missing entry makes
    // it wait.
    auto linkedOnly = [](const TMatch *s) { return !s->Entry() && s->Link(); };
    return linkedOnly(m->Source1) || linkedOnly(m->Source2);
}
} // namespace

void TMatchList::FilterMatches(int matchFilter)
{
    if (Count() == 0)
        return;
    // Added as long long so that two large plannings cannot overflow. It is read before anything
    // is deleted: ends 1001 and 1008 give 2009 and a middle of 1004, so filter 3 keeps up to 1004
    // and filter 4 starts at 1005.
    const long long sum = static_cast<long long>(Get(0)->Planning) + Get(Count() - 1)->Planning;
    const long long middle = sum / 2; // truncated toward zero
    // Runs backwards because Delete(i) moves only items that were already checked.
    for (int i = Count() - 1; i >= 0; --i) {
        const TMatch *m = Get(i);
        bool stays;
        switch (matchFilter) {
        case 0:
            stays = true;
            break;
        case 1:
            stays = m->NumPlayersPreviouwWeek() == 0;
            break;
        case 2:
            stays = m->NumPlayersPreviouwWeek() > 0;
            break;
        case 3:
            stays = m->Planning <= middle;
            break;
        case 4:
            stays = m->Planning > middle;
            break;
        case 5:
            stays = !WaitsForLinkedEntry(m);
            break;
        case 6:
            stays = WaitsForLinkedEntry(m);
            break;
        default:
            stays = false;
            break;
        }
        if (m->Completed())
            stays = false;
        if (!stays)
            Delete(i);
    }
}

namespace {
// Inserts the text as it is, so callers escape it first; the "&nbsp;" of a match without court
// relies on this.
QString Cell(const QString &text)
{
    return QStringLiteral("  <TD><NOBR>") + text + QStringLiteral("</NOBR></TD>");
}
} // namespace

void TMatchList::AsHTML(QStringList &html) const
{
    html << QStringLiteral("<table border=\"0\" align=\"center\" cellspacing=\"0\" cellpadding=\"1\">");
    html << QStringLiteral(" <TR>");
    for (const char *word : {"Event", "Time", "Round", "Team 1", "Team 2", "Score", "Court"})
        html << QStringLiteral("  <TD><NOBR><B>") + QLatin1String(word) + QStringLiteral("</B></NOBR></TD>");
    html << QStringLiteral(" </TR>");
    for (const TMatch *m : *this) {
        if (!m)
            continue;
        const TEvent *event = m->Draw() ? m->Draw()->Event : nullptr;
        html << QStringLiteral(" <TR>");
        html << Cell((event ? event->FullName() : QString()).toHtmlEscaped());
        // A match without tournament is printed with time style 0.
        const TTournament *t = m->Tournament();
        html << Cell(FormatDisplayTime(m->PlayTime(), t ? t->TimeDisplayStyle : 0).toHtmlEscaped());
        html << Cell(m->RoundName.toHtmlEscaped());
        html << Cell(m->Team1(false, false, false).toHtmlEscaped());
        html << Cell(m->Team2(false, false, false).toHtmlEscaped());
        html << Cell(m->Score().toHtmlEscaped());
        html << Cell(m->Court() ? m->Court()->Name.toHtmlEscaped() : QStringLiteral("&nbsp;"));
        html << QStringLiteral(" </TR>");
    }
    html << QStringLiteral("</table>");
}
