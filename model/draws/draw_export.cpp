// The draw's XML text export with its cells, the entries on them and the
// pool standings, and the match's parts of it (the cell lines and the
// standings texts).

#include "model/base/xml_text.h"

#include "model/vocabulary/code_texts.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/points_types.h"
#include "model/vocabulary/stage_types.h"
#include "model/vocabulary/stat.h"

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

#include <QLocale>

#include <unordered_set>
#include <vector>

namespace {

// One attribute: a blank, the name, "=" and the escaped value in quotes.
QString Attr(const char *name, const QString &value)
{
    // Both placeholders are filled by one arg call, so a value that itself holds %1 or %2 is
    // written as it stands. Two chained calls would replace such text inside the value.
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), XmlAttributeText(value));
}

// The number is written in plain digits, without the locale's group separators: DRAWSIZE 1024
// gives DRAWSIZE="1024".
QString Attr(const char *name, int value)
{
    return Attr(name, QString::number(value));
}

// The items as one delimited text, comma-separated: an item that is empty
// or holds a blank, a control character, the quote or the comma is put in
// quotes, a quote inside it doubled.
QString DelimitedText(const QStringList &items, QChar quote)
{
    // With the double quote, the items A, B C and an empty one become A,"B C","". Because an empty
    // item is quoted, a list of one empty item differs from an empty list, which gives an empty
    // text.
    QStringList parts;
    for (const QString &item : items) {
        bool quoted = item.isEmpty();
        // The comparison with the blank also catches tabs and line feeds, such as the line feed
        // that StandingValue puts between two players' names.
        for (QChar c : item)
            quoted = quoted || c.unicode() <= u' ' || c == quote || c == u',';
        if (!quoted) {
            parts << item;
            continue;
        }
        // The item is const, so the doubling works on a copy. With the single quote, it's becomes
        // 'it''s'.
        QString doubled = item;
        doubled.replace(quote, QString(2, quote));
        parts << quote + doubled + quote;
    }
    return parts.join(u',');
}

// The time text of a cell in the draw export: the cell's score line as the
// draw sheet prints it, with the scheduled times that the tournament's
// TVDisplayDays lets through (0 every day, 1 none, n the days up to the
// tournament day n - 2).
QString DrawSheetScoreLine(const TMatch &m)
{
    const TTournament *t = m.Tournament();
    const int days = t ? t->TVDisplayDays : 0;
    // This start value stays when TVDisplayDays is 0 and when the match has no tournament.
    TDateTime printDate = 99999;
    // Setting 2 takes the date of the first tournament day (index 0), setting 3 that of the
    // second. With no day list, or an index past its end, the date is 0, the same as for setting
    // 1.
    if (days == 1)
        printDate = 0;
    else if (days >= 2)
        printDate =
            t->TournamentDays && days - 2 < t->TournamentDays->Count() ? t->TournamentDays->Items(days - 2)->Date : 0;
    return m.ScoreLine(true, printDate);
}

QString Ratio(double value)
{
    // MaxRatio is a marker and not a figure to print, so it is tested before the formatting. Other
    // values get three decimals with the default locale's decimal sign: 1.5 is 1.500 or 1,500, and
    // the comma form makes DelimitedText quote it.
    if (value == TEntryStats::MaxRatio)
        return QStringLiteral("Max");
    return QLocale().toString(value, 'f', 3);
}

// Chained arg calls do no harm here, as a formatted int cannot hold a placeholder. 21 and 15 give
// 21-15.
QString Pair(int a, int b)
{
    return QStringLiteral("%1-%2").arg(a).arg(b);
}

} // namespace

// ---------------------------------------------------------------------------
// The match's parts

void TMatch::DrawXML(QStringList &xml) const
{
    // Every attribute is written even when there is nothing to tell: a cell without an entry has
    // ENTRY 0, and one without a link or court has an empty text there.
    xml << QStringLiteral("    <MATCH") + Attr("ID", ID) + Attr("PLANNING", Planning) +
               Attr("ENTRY", FEntry ? FEntry->ID : 0) + Attr("LINK", FLink ? FLink->Name : QString()) +
               Attr("COURT", FCourt ? FCourt->Name : QString()) + Attr("PLAYTIME", DrawSheetScoreLine(*this)) +
               Attr("ROUNDNR", RoundNr) + Attr("ROUNDNAME", RoundName) + Attr("MATCHNR", matchNr) + u'>';
    // The list may hold null slots, which are passed over. A match without rubbers still gets its
    // opening and closing lines.
    for (const TSubMatch *rubber : SubMatches)
        if (rubber)
            xml << QStringLiteral("      <SUBMATCH") + Attr("ID", rubber->ID) + QStringLiteral(" />");
    xml << QStringLiteral("    </MATCH>");
}

// Gives one standings column as text, chosen by the StatID of a TStat. TDraw::AsXML calls it once
// per column and keeps empty results too, so a code unknown here leaves an empty value in its
// place and the later columns do not shift.
QString TMatch::StandingValue(int statID) const
{
    const TEntryStats *s = FEntryStats.get();
    if (!s)
        return QString();
    const TTournament *t = Tournament();
    // With this points type, columns 7 and 8 show the PartijPunten totals instead of the sets.
    const bool partijPunten = t && t->PointsType == PointsTypePointTotals;
    switch (statID) {
    case 0:
        return QString::number(s->Ranking());
    case 1: {
        if (!FEntry)
            return QString();
        // The two names of a pair are separated by a line feed. If only the second player is set,
        // the text starts with that line feed.
        QString text = FEntry->Player1() ? FEntry->Player1()->FormatName() : QString();
        if (FEntry->Player2())
            text += u'\n' + FEntry->Player2()->FormatName();
        return text;
    }
    case 2:
        // The star marks a line with penalty points; the number after it is MatchPoints as stored,
        // with nothing subtracted here.
        return (s->PenaltyPoints != 0 ? QStringLiteral("*") : QString()) + QString::number(s->MatchPoints);
    case 3:
        return QString::number(s->NumPlayed);
    case 4:
        return QString::number(s->MatchesWon);
    case 5:
        return QString::number(s->MatchesDraw);
    case 6:
        return QString::number(s->MatchesLost);
    case 7:
        return QString::number(partijPunten ? s->PartijPuntenVoor : s->SetsFor);
    case 8:
        return QString::number(partijPunten ? s->PartijPuntenTegen : s->SetsAgainst);
    case 9:
    case 15:
        return QString::number(s->GamesFor);
    case 10:
    case 16:
        return QString::number(s->GamesAgainst);
    case 11:
        return QString::number(s->SetSaldo);
    case 12:
        return QString::number(s->GameSaldo);
    case 13:
        return Ratio(s->SetRatio);
    case 14:
        return Ratio(s->GameRatio);
    case 17:
        return QString::number(s->TeamSetsFor);
    case 18:
        return QString::number(s->TeamSetsAgainst);
    case 19:
        return QString::number(s->TeamGamesFor);
    case 20:
        return QString::number(s->TeamGamesAgainst);
    case 21:
        // The percentages are stored as fractions: 0.625 is shown as 62.50, with the locale's
        // decimal sign.
        return QLocale().toString(s->SetPercentage * 100, 'f', 2);
    case 22:
        return QLocale().toString(s->GamePercentage * 100, 'f', 2);
    case 23:
        return QString::number(s->BHZ);
    case 24:
        return QLocale().toString(s->MatchPercentage * 100, 'f', 2);
    case 51:
        return Pair(s->SetsFor, s->SetsAgainst);
    case 52:
    case 53:
        return Pair(s->GamesFor, s->GamesAgainst);
    case 54:
        return Pair(s->TeamSetsFor, s->TeamSetsAgainst);
    case 55:
        return Pair(s->TeamGamesFor, s->TeamGamesAgainst);
    default:
        return QString();
    }
}

// ---------------------------------------------------------------------------
// The draw

void TDraw::AsXML(QStringList &xml) const
{
    // A draw without an event or a stage writes 0 for them.
    xml << QStringLiteral("  <DRAW") + Attr("ID", ID) + Attr("DRAWTYPE", DrawType) + Attr("DRAWSIZE", DrawSize) +
               Attr("DRAWENDSIZE", DrawEndSize) + Attr("NAME", DrawName()) + Attr("DRAWNAME", Name) +
               Attr("COLUMNS", Columns) + Attr("DOUBLES", Event && Event->IsDoubles() ? -1 : 0) +
               Attr("PLAYOFF", PlayOffSize) + Attr("EVENT", Event ? Event->ID : 0) +
               Attr("STAGE", Stage ? Stage->ID : 0) + Attr("POSITION", Position) + u'>';

    xml << QStringLiteral("  <MATCHES>");
    // The vector keeps the order in which entries first appear in the cells, which the unordered
    // set cannot do; the set only tells whether an entry was met before.
    std::vector<const TEntry *> entries;
    std::unordered_set<const TEntry *> seen;
    for (const TMatch *m : Matches) {
        if (!m)
            continue;
        m->DrawXML(xml);
        // An entry that advances stands in several cells. The second member of insert's result is
        // true only the first time, so the entry gets a single line under ENTRIES.
        if (m->Entry() && seen.insert(m->Entry()).second)
            entries.push_back(m->Entry());
    }
    xml << QStringLiteral("  </MATCHES>");

    xml << QStringLiteral("  <ENTRIES>");
    for (const TEntry *e : entries)
        e->DrawXML(xml);
    xml << QStringLiteral("  </ENTRIES>");

    // A draw with an empty ranking list gets no STANDINGS element at all, unlike MATCHES and
    // ENTRIES, which are written even when empty.
    if (RankingList.Count() > 0) {
        const TTournament *t = Tournament();
        // Swiss draws have their own column list. Without a tournament there is none, and
        // STATNAMES and STATS are then empty while the fixed attributes are still written.
        const TStatList *stats = t ? (DrawType == DrawTypeSwiss ? &t->SwissStatList : &t->StatList) : nullptr;
        QStringList captions;
        if (stats)
            for (const TStat *s : *stats)
                if (s)
                    captions << s->Caption;
        xml << QStringLiteral("  <STANDINGS") + Attr("STATNAMES", DelimitedText(captions, u'"')) + u'>';
        for (const TMatch *line : RankingList) {
            const TEntryStats *es = line ? line->EntryStats() : nullptr;
            if (!es)
                continue;
            QStringList values;
            // This walks the same list with the same null test as the captions, so the nth value
            // in STATS belongs to the nth name in STATNAMES. Change both loops together.
            if (stats)
                for (const TStat *s : *stats)
                    if (s)
                        values << line->StandingValue(s->StatID);
            // STATS uses the single quote as delimiter, STATNAMES the double quote, which Attr
            // then escapes. RANK, PL, PT and BHZ do not depend on the chosen columns, and PT is
            // the bare number without the penalty star.
            xml << QStringLiteral("    <STANDING") + Attr("PLANNING", line->Planning) +
                       Attr("ENTRY", line->Entry() ? line->Entry()->ID : 0) +
                       Attr("LINK", line->Link() ? line->Link()->Name : QString()) +
                       Attr("STATS", DelimitedText(values, u'\'')) + Attr("RANK", es->Ranking()) +
                       Attr("PL", es->NumPlayed) + Attr("PT", es->MatchPoints) + Attr("BHZ", es->BHZ) +
                       QStringLiteral(" />");
        }
        xml << QStringLiteral("  </STANDINGS>");
    }
    xml << QStringLiteral("  </DRAW>");
}
