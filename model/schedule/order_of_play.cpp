// The order of play of a day and its cells: the cells' links to their
// order of play, match and rubber, their court and round, the conflicts
// between cells, their text lines, and the grid's HTML and XML exports.

#include "model/schedule/order_of_play.h"

#include "common/text_compare.h"
#include "model/base/date_texts.h"
#include "model/base/edition.h"
#include "model/base/message_service.h"
#include "model/base/xml_text.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/shown_sides.h"
#include "model/draws/sub_match.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/official.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/code_texts.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"

#include <QLocale>

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The highest court ID a cell's planning number can carry.
constexpr int MaxCellCourtID = 999;

// How a court is named in a message about many: its name (at most
// NamedCourtLength characters), else its ID.
constexpr qsizetype NamedCourtLength = 40;
// Cuts a long name to 39 characters plus the ellipsis, so the result keeps to 40; a court with an
// empty name can still be told by its ID.
QString NamedCourt(const TCourt &court)
{
    if (court.Name.isEmpty())
        return QStringLiteral("ID %1").arg(court.ID);
    if (court.Name.size() <= NamedCourtLength)
        return court.Name;
    return court.Name.left(NamedCourtLength - 1) + QChar(0x2026);
}

// Names in the order of their numbers: a run of digits compares by the
// number it spells ("C2" before "C10"), the rest without regard to the
// case of A to Z; names that compare equal so go by their IDs.
bool InNumberOrder(const TCourt *a, const TCourt *b)
{
    // Both names are walked side by side, a digit run or a single character at a time. For "C2"
    // and "C10" the letters match, then the runs have one and two digits, so "C2" comes first.
    const QString &x = a->Name;
    const QString &y = b->Name;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < x.size() && j < y.size()) {
        if (isDigit(x[i]) && isDigit(y[j])) {
            // The numbers without their leading zeros: the longer is the
            // larger, else the first digit that differs decides.
            qsizetype ie = i;
            qsizetype je = j;
            while (ie < x.size() && isDigit(x[ie]))
                ++ie;
            while (je < y.size() && isDigit(y[je]))
                ++je;
            qsizetype is = i;
            qsizetype js = j;
            while (is + 1 < ie && x[is] == u'0')
                ++is;
            while (js + 1 < je && y[js] == u'0')
                ++js;
            if (ie - is != je - js)
                return ie - is < je - js;
            for (qsizetype k = 0; k < ie - is; ++k)
                if (x[is + k] != y[js + k])
                    return x[is + k] < y[js + k];
            // Equal numbers may take up different lengths of text, as in "C02" and "C2", so each
            // index jumps to the end of its own run.
            i = ie;
            j = je;
            continue;
        }
        if (const int r = CompareText(QStringView(x).sliced(i, 1), QStringView(y).sliced(j, 1)))
            return r < 0;
        ++i;
        ++j;
    }
    // One name is used up here, so what is left decides: "Court" comes before "Court 1". "C02" and
    // "C2" both have nothing left and go by ID, which keeps the order definite for the sort.
    if (x.size() - i != y.size() - j)
        return x.size() - i < y.size() - j;
    return a->ID < b->ID;
}

// The courts that no cell can hold, named through the message service in
// one message: one court by its name and ID, more by their number and the
// first few names in the order of their numbers.
void ReportUnplaceable(std::vector<const TCourt *> courts)
{
    if (courts.empty())
        return;
    if (courts.size() == 1) {
        ShowModelMessage(QStringLiteral("The court \"%1\" (ID %2) cannot hold matches in the order of play: "
                                        "court IDs above %3 do not fit a cell.")
                             .arg(courts.front()->Name)
                             .arg(courts.front()->ID)
                             .arg(MaxCellCourtID));
        return;
    }
    constexpr size_t Named = 3;
    const QLocale numbers(QLocale::English);
    // Just the first three places need sorting, since the rest are merely counted; std::min keeps
    // the middle iterator inside a list of two.
    std::partial_sort(courts.begin(), courts.begin() + ptrdiff_t(std::min(Named, courts.size())), courts.end(),
                      InNumberOrder);
    QStringList names;
    for (size_t i = 0; i < courts.size() && i < Named; ++i)
        names << NamedCourt(*courts[i]);
    // The names are filled in last, so a percent sign and digit inside a court name is not taken
    // for a marker still to be replaced.
    QString text = QStringLiteral("%1 courts cannot hold matches in the order of play (court IDs above %2 do not "
                                  "fit a cell): %3")
                       .arg(numbers.toString(qint64(courts.size())))
                       .arg(MaxCellCourtID)
                       .arg(names.join(QStringLiteral(", ")));
    if (courts.size() > Named)
        text += QStringLiteral(" and %1 more").arg(numbers.toString(qint64(courts.size() - Named)));
    ShowModelMessage(text);
}

bool IsDoublesEntry(const TEntry *e)
{
    return e && e->Player2();
}

// The four lines of the cell, two players each (see DetectPlayers).
void DetectLines(const TOrderOfPlayItem &cell, TPlayer *lines[4][2])
{
    for (int l = 0; l < 4; ++l)
        lines[l][0] = lines[l][1] = nullptr;
    if (const TSubMatch *s = cell.SubMatch) {
        const bool doubles = s->Team1Player2 || s->Team2Player2;
        if (doubles) {
            lines[0][0] = s->Team1Player2;
            lines[1][0] = s->Team1Player1;
            lines[2][0] = s->Team2Player1;
            lines[3][0] = s->Team2Player2;
        } else {
            lines[0][0] = s->Team1Player1;
            lines[2][0] = s->Team2Player1;
        }
        return;
    }
    const TMatch *m = cell.Match;
    if (!m)
        return;
    auto players = [](const TMatch *source, TPlayer *line[2]) {
        const TEntry *e = source ? source->Entry() : nullptr;
        if (e) {
            line[0] = e->Player1();
            line[1] = e->Player2();
        }
    };
    bool doubles = false;
    // A source with an entry gives that side's known players. Without one, the side can come from
    // either of the source's own two sources, so each of its lines takes one possible entry, with
    // the partner in the second slot.
    if (const TMatch *s1 = m->Source1) {
        if (const TEntry *e = s1->Entry()) {
            doubles = IsDoublesEntry(e);
            if (doubles) {
                lines[0][0] = e->Player2();
                lines[1][0] = e->Player1();
            } else {
                lines[0][0] = e->Player1();
            }
        } else {
            players(s1->Source1, lines[1]);
            players(s1->Source2, lines[0]);
        }
    }
    if (const TMatch *s2 = m->Source2) {
        if (const TEntry *e = s2->Entry()) {
            doubles = doubles || IsDoublesEntry(e);
            lines[2][0] = e->Player1();
            lines[3][0] = e->Player2();
        } else {
            players(s2->Source1, lines[2]);
            players(s2->Source2, lines[3]);
        }
    }
    if (m->ReverseHomeAway) {
        auto swapLines = [lines](int a, int b) {
            std::swap(lines[a - 1][0], lines[b - 1][0]);
            std::swap(lines[a - 1][1], lines[b - 1][1]);
        };
        // For two known pairs, swapping 2 with 3 and 1 with 4 exchanges the sides and keeps the
        // first players on the inner lines.
        if (doubles) {
            swapLines(2, 3);
            swapLines(1, 4);
        } else {
            swapLines(1, 3);
        }
    }
}

// The extra of a rubber's player line by the tournament's OOPExtra:
// country code, member ID, club or state, as " (%s)" when there is one.
QString PlayerExtra(const TPlayer *p, int oopExtra)
{
    if (!p)
        return QString();
    QString value;
    switch (oopExtra) {
    case 1:
        value = p->Country ? p->Country->Code : QString();
        break;
    case 2:
        value = p->MemberID;
        break;
    case 3:
        value = p->Club() ? p->Club()->Name : QString();
        break;
    case 4:
        value = p->State;
        break;
    default:
        break;
    }
    return value.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(value);
}

// The line of each text line of a side (3 and 4 side 1, 6 and 7 side 2):
// the match's order-of-play line of that number.
int LineOfItemType(int itemType)
{
    switch (itemType) {
    case 3:
        return 2;
    case 4:
        return 1;
    case 6:
        return 3;
    case 7:
        return 4;
    default:
        return 0;
    }
}

// Gives an empty text without an official or a tournament, or when officials are switched off; a
// page being printed goes by its own setting, the screen by the tournament's. A space precedes the
// name so that it can follow a score, and badminton puts the given label before that space.
QString OfficialText(const TOrderOfPlayItem &cell, const TOfficial *official, const char *sport2Label)
{
    const TOrderOfPlay *oop = cell.OrderOfPlay;
    const TTournament *t = cell.Tournament();
    if (!official || !t)
        return QString();
    const bool printing = oop && oop->IsPrinting;
    const bool show = printing ? (oop && oop->PrintOfficials) : t->ShowOfficials;
    if (!show)
        return QString();
    QString text;
    if (t->Sport == SportBadminton)
        text += QLatin1String(sport2Label);
    text += QLatin1Char(' ') + official->InitialName();
    if (official->Country && !IsFederationEdition(TournamentEdition))
        text += QStringLiteral(" (") + official->Country->Code + QLatin1Char(')');
    return text;
}

// A match that is neither won nor completed shows a text just when it has a score, as play still
// to be finished. A win of side 2 takes the reversed score, as AsHTML does when it lists side 2
// first.
QString ScoreOfMatch(const TMatch *m)
{
    if (m->Winner() == WinnerNone && !m->Completed())
        return m->HasScore() ? QStringLiteral("To finish") + QLatin1Char(' ') + m->GetScore() : QString();
    if (m->Winner() == WinnerSide2)
        return m->GetReverseScore();
    return m->GetScore();
}

QString Escaped(const QString &text)
{
    return XmlAttributeText(text);
}

} // namespace

// The last two digits are checked first because 11, 12 and 13 take "th" although they end in 1, 2
// and 3: 21 gives "21st", but 111 gives "111th".
QString OrdinalText(int n)
{
    const int lastTwo = n % 100;
    const char *suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

// ---------------------------------------------------------------------------
// TOrderOfPlay

TOrderOfPlay::TOrderOfPlay()
{
    if (IsFederationEdition(TournamentEdition)) {
        Text1 = QStringLiteral("Last match on any court may be moved");
        Text2 = QStringLiteral("Singles Alternates sign-in before:");
        Text3 = QStringLiteral("Doubles Alternates sign-in before:");
    }
}

void TOrderOfPlay::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveOrderOfPlay);
}

// The cells go first, even without a tournament; the record and the place in the tournament's list
// follow just when there is one. The loop ends because TOrderOfPlayItem::Delete always takes the
// cell out of OrderOfPlayItems.
void TOrderOfPlay::Delete()
{
    // Each cell leaves the list as it is unlinked.
    while (TOrderOfPlayItem *cell = OrderOfPlayItems.First())
        cell->Delete();
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TTournamentEvents::OnDeleteOrderOfPlay);
    // Cells of the collection that name this order of play outside its
    // list lose it too.
    for (TOrderOfPlayItem *cell : *t->OrderOfPlayItems)
        if (cell->OrderOfPlay == this)
            cell->OrderOfPlay = nullptr;
    t->OrderOfPlays->Remove(this);
}

// Saves nothing when the court was not in the list. Cells on a removed court stay until
// CheckCourtMatches deletes them.
void TOrderOfPlay::RemoveCourt(TCourt *court)
{
    if (Courts.Remove(court) < 0)
        return;
    Save();
}

// Deletes the cells that no longer fit the grid: their court cannot be found or is not in Courts,
// or their round is above NumRounds. It is needed after courts or rounds have been taken away.
void TOrderOfPlay::CheckCourtMatches()
{
    // Goes from the end because Delete takes the cell out of this list, which would make a forward
    // walk by index skip the next one.
    for (int i = OrderOfPlayItems.Count() - 1; i >= 0; --i) {
        TOrderOfPlayItem *cell = OrderOfPlayItems.Items(i);
        if (!cell)
            continue;
        const TCourt *court = cell->Court();
        if (!court || !Courts.Contains(court) || cell->RoundNr() > NumRounds)
            cell->Delete();
    }
}

// Empties the cells but keeps them in the grid, with their planning and text.
void TOrderOfPlay::Clear()
{
    const TOrderOfPlayItemList cells = OrderOfPlayItems;
    for (TOrderOfPlayItem *cell : cells) {
        if (!cell->Match && !cell->SubMatch)
            continue;
        // The match is remembered because SetMatch clears the cell's pointer. Its play time is set
        // after the cell has been unlinked and saved, when the match's own list of cells no longer
        // holds this one.
        TMatch *match = cell->Match;
        cell->SetMatch(nullptr);
        cell->SetSubMatch(nullptr);
        cell->Save();
        if (match)
            match->SetPlayTimeFromOOP();
    }
}

bool TOrderOfPlay::IsUsed() const
{
    for (const TOrderOfPlayItem *cell : OrderOfPlayItems)
        if (cell->Match || cell->SubMatch)
            return true;
    return false;
}

bool TOrderOfPlay::CourtIsUsed(const TCourt *court) const
{
    for (const TOrderOfPlayItem *cell : OrderOfPlayItems)
        if (cell->Match && cell->Match->Court() == court)
            return true;
    return false;
}

bool TOrderOfPlay::RoundHigherIsUsed(int aRoundNr) const
{
    for (const TOrderOfPlayItem *cell : OrderOfPlayItems)
        if (cell->Match && cell->RoundNr() > aRoundNr)
            return true;
    return false;
}

// Adds at most one match for each court, the first by time and match order among those that have
// no winner and are not on court now. The list is added to, not emptied, and a court with no such
// match adds nothing.
void TOrderOfPlay::GetUpcomingMatches(TMatchList &matchList) const
{
    for (const TCourt *court : Courts) {
        TMatchList open;
        for (const TOrderOfPlayItem *cell : OrderOfPlayItems) {
            TMatch *m = cell->Match;
            if (!m || m->Court() != court || m->Winner() != WinnerNone || m->OnCourt())
                continue;
            if (!open.Contains(m))
                open.Add(m);
        }
        open.SortTimeMatchOrder();
        if (open.Count() > 0)
            matchList.Add(open.First());
    }
}

int TOrderOfPlay::ReportUnplaceableCourts() const
{
    std::vector<const TCourt *> courts;
    for (const TCourt *court : Courts)
        if (court && court->ID > MaxCellCourtID)
            courts.push_back(court);
    const int count = int(courts.size());
    ReportUnplaceable(std::move(courts));
    return count;
}

void TOrderOfPlay::AsHTML(QStringList *html) const
{
    if (!html)
        return;
    const TTournament *t = Tournament();
    *html << QStringLiteral("<TABLE><TBODY>");
    for (const TCourt *court : Courts) {
        *html << QStringLiteral("<TR><TH class=\"caption\" colspan=\"3\">%1</TH></TR>").arg(Escaped(court->Name));
        // A court ID above 999 would run into the round: round 1 with ID 1005 gives 1000 + 1005 =
        // 2005, which is the cell of court 5 in round 2. Such a court gets its caption and no
        // rows.
        if (!t || court->ID > MaxCellCourtID)
            continue;
        for (int round = 1; round <= NumRounds; ++round) {
            const TOrderOfPlayItem *cell = t->OrderOfPlayItems->OOPItemByOOPPlanning(ID, round * 1000 + court->ID);
            if (!cell || !cell->Match)
                continue;
            bool bold = false, italic = false;
            // Escapes each text before the line breaks are put in, so a name cannot disturb the
            // markup. GetString sets both flags at each call, and this export does not use them.
            auto line = [&](int type) { return Escaped(cell->GetString(type, bold, italic, vsNormal)); };
            const QString l3 = line(3), l4 = line(4), l6 = line(6), l7 = line(7);
            const QString side1 = l3.isEmpty() ? l4 : l3 + QStringLiteral("<br>") + l4;
            const QString side2 = l7.isEmpty() ? l6 : l6 + QStringLiteral("<br>") + l7;
            *html << QStringLiteral("<TR>") << QStringLiteral("<TH>%1</TH>").arg(line(1))
                  << QStringLiteral("<TH>%1</TH>").arg(Escaped(cell->Match->ShortEventName()))
                  << QStringLiteral("<TH></TH>") << QStringLiteral("</TR>") << QStringLiteral("<TR>");
            const QString row = QStringLiteral("<TD>%1</TD><TD>%2</TD><TD>%3</TD>");
            // The winner comes first, so a win of side 2 swaps the columns and takes the reversed
            // score to match. The three texts go into one arg call, which replaces the markers in
            // a single pass, so something like a marker inside a name stays as it is.
            if (cell->Match->Winner() == WinnerSide2)
                *html << row.arg(side2, side1, Escaped(cell->Match->GetReverseScore()));
            else
                *html << row.arg(side1, side2, Escaped(cell->Match->GetScore()));
            *html << QStringLiteral("</TR>");
        }
    }
    *html << QStringLiteral("</TBODY></TABLE>");
}

void TOrderOfPlay::AsXML(QStringList *xml) const
{
    if (!xml)
        return;
    const TTournament *t = Tournament();
    *xml << QStringLiteral("  <OOP ID=\"%1\" >").arg(ID) << QStringLiteral("  <COURTS>");
    for (const TCourt *court : Courts) {
        *xml << QStringLiteral("    <COURT ID=\"%1\" NAME=\"%2\">").arg(court->ID).arg(Escaped(court->Name));
        // Courts with larger IDs are still listed, but without items, for the same reason as in
        // AsHTML.
        if (t && court->ID <= MaxCellCourtID) {
            for (int round = 1; round <= NumRounds; ++round) {
                const TOrderOfPlayItem *cell = t->OrderOfPlayItems->OOPItemByOOPPlanning(ID, round * 1000 + court->ID);
                // Unlike in the HTML export, a cell without a match is written too, as an item
                // with its round and title.
                if (!cell)
                    continue;
                bool bold = false, italic = false;
                *xml << QStringLiteral("      <OOPITEM ORDER=\"%1\" TITLE=\"%2\" >")
                            .arg(round)
                            .arg(Escaped(cell->GetString(1, bold, italic, vsNormal)));
                if (cell->Match)
                    cell->Match->DrawXML(*xml);
                *xml << QStringLiteral("      </OOPITEM>");
            }
        }
        *xml << QStringLiteral("    </COURT>");
    }
    *xml << QStringLiteral("  </COURTS>") << QStringLiteral("  </OOP>");
}

// ---------------------------------------------------------------------------
// TOrderOfPlays

TOrderOfPlay *TOrderOfPlays::ItemByDay(const TTournamentDay *tournamentDay) const
{
    return FindIf([tournamentDay](const TOrderOfPlay *o) { return o->TournamentDay == tournamentDay; });
}

int TOrderOfPlays::ReportUnplaceableCourts() const
{
    std::vector<const TCourt *> courts;
    std::unordered_set<const TCourt *> named;
    // A court used on several days is listed and counted once: the second value from insert is
    // false when the court is already in the set.
    for (const TOrderOfPlay *o : *this)
        for (const TCourt *court : o->Courts)
            if (court && court->ID > MaxCellCourtID && named.insert(court).second)
                courts.push_back(court);
    const int count = int(courts.size());
    ReportUnplaceable(std::move(courts));
    return count;
}

void TOrderOfPlays::Sort()
{
    // Just the date part of the day counts, and an order of play without a day gets 0, which puts
    // it before later dates.
    auto day = [](const TOrderOfPlay *o) { return o->TournamentDay ? DateOf(o->TournamentDay->Date) : 0; };
    for (int i = 0; i < Count(); ++i)
        for (int j = i + 1; j < Count(); ++j)
            if (day(Items(i)) > day(Items(j))) {
                // The two moves together swap the entries. With days 5, 7, 3 and i = 0, j = 2, the
                // first move gives 3, 5, 7 and the second takes 5 from place 1 to place 2, giving
                // 3, 7, 5.
                Move(j, i);
                Move(i + 1, j);
            }
}

// ---------------------------------------------------------------------------
// TOrderOfPlayItem

void TOrderOfPlayItem::SetOrderOfPlay(TOrderOfPlay *value)
{
    // The old order of play drops the cell before the new one takes it, so the pointer and the
    // lists stay in step. Null just unlinks the cell. Nothing is saved here; Save is a separate
    // call.
    if (OrderOfPlay)
        OrderOfPlay->OrderOfPlayItems.Remove(this);
    OrderOfPlay = value;
    if (OrderOfPlay)
        OrderOfPlay->OrderOfPlayItems.Add(this);
}

// Keeps the match's own list of cells in step with the pointer, as SetOrderOfPlay does for its
// list. SubMatch is left alone, so a cell that changes from a rubber to a match needs
// SetSubMatch(nullptr) as well.
void TOrderOfPlayItem::SetMatch(TMatch *value)
{
    if (Match)
        Match->OrderOfPlayItems.Remove(this);
    Match = value;
    if (Match)
        Match->OrderOfPlayItems.Add(this);
}

void TOrderOfPlayItem::SetSubMatch(TSubMatch *value)
{
    if (SubMatch)
        SubMatch->OrderOfPlayItems.Remove(this);
    SubMatch = value;
    if (SubMatch)
        SubMatch->OrderOfPlayItems.Add(this);
}

// The planning number is round * 1000 + court ID, so 3012 is court 12 in round 3. A remainder of 0
// means no court, and without a tournament the result is null too.
TCourt *TOrderOfPlayItem::Court() const
{
    const TTournament *t = Tournament();
    const int id = Planning % 1000;
    return t && id != 0 ? t->Courts->ItemByID(id) : nullptr;
}

QString TOrderOfPlayItem::CourtName() const
{
    const TCourt *c = Court();
    return c ? c->Name : QString();
}

QString TOrderOfPlayItem::LocationName() const
{
    const TCourt *c = Court();
    return c && c->Location() ? c->Location()->Name : QString();
}

QString TOrderOfPlayItem::Name() const
{
    return QStringLiteral("%1 match on %2").arg(OrdinalText(RoundNr()), CourtName());
}

// One shared player among the potential players of the two matches is enough. Cells without a
// match, including those with just a rubber, do not conflict.
bool TOrderOfPlayItem::Conflicts(const TOrderOfPlayItem *other) const
{
    if (!other || !Match || !other->Match)
        return false;
    // Matches that are exclusive with each other do not conflict even if they share players, so
    // this check comes before the player lists are compared.
    if (Match->IsExclusiveWith(other->Match))
        return false;
    TPlayerList mine, theirs;
    Match->GetPotentialPlayers(mine);
    other->Match->GetPotentialPlayers(theirs);
    for (const TPlayer *p : mine)
        if (p && theirs.Contains(p))
            return true;
    return false;
}

// Stores the lines as they are now; a later change of match or rubber does not update Players.
// GetPlayerOnLine works the lines out afresh instead.
void TOrderOfPlayItem::DetectPlayers()
{
    DetectLines(*this, Players);
}

// Lines count from 1. Just the first slot of a line is returned, so the partner in a possible pair
// of an undecided side is left out.
TPlayer *TOrderOfPlayItem::GetPlayerOnLine(int lineNr) const
{
    if (lineNr < 1 || lineNr > 4 || (!Match && !SubMatch))
        return nullptr;
    TPlayer *lines[4][2];
    DetectLines(*this, lines);
    return lines[lineNr - 1][0];
}

// Each player's initials are followed by the names of the events they have active entries in. The
// event of the cell's own match is left out; a cell with just a rubber has no such event here, so
// it lists them all.
QString TOrderOfPlayItem::PlayerScheduleDisPlayName(const TPlayer *player1, const TPlayer *player2) const
{
    const TEvent *ownEvent = Match && Match->Draw() ? Match->Draw()->Event : nullptr;
    auto withEvents = [this, ownEvent](const TPlayer *p) {
        QString text = p->Initials();
        for (const TEntry *e : p->Entries) {
            if (!e || !e->Active() || !e->Event())
                continue;
            if (Match && e->Event() == ownEvent)
                continue;
            text += QLatin1Char(' ') + e->Event()->Name;
        }
        return text;
    };
    QString text;
    if (player1)
        text += withEvents(player1);
    if (player2)
        text += QLatin1Char('+') + withEvents(player2);
    return text;
}

// Builds one text of the cell by its number: 1 the time note, 2 event and round, 3, 4, 6 and 7 the
// player lines, 5 the word between the sides, 8 the score with the first official, 9 the second
// official, 10 and 11 the rubber's match. Both flags are always set, so callers need not reset
// them; an unknown number gives an empty text.
QString TOrderOfPlayItem::GetString(int itemType, bool &fontBold, bool &fontItalic, TOOPViewStyle viewStyle) const
{
    fontBold = false;
    fontItalic = false;
    const TTournament *t = Tournament();
    const bool federation = IsFederationEdition(TournamentEdition);
    QString text;
    switch (itemType) {
    case 1: {
        fontBold = true;
        if (!Match && !SubMatch)
            break;
        text = OrderOfPlayNoteText(OrderOfPlayType);
        switch (OrderOfPlayType) {
        case 1:
        case 2:
        case 4:
        case 6:
        case 7:
        case 8:
            text.replace(QStringLiteral("%s"), FormatDisplayTime(Time, t ? t->TimeDisplayStyle : 0));
            break;
        default:
            break;
        }
        break;
    }
    case 2: {
        fontItalic = true;
        if (Match) {
            const bool showNrs = t && t->ShowMatchNrsInDraws;
            if (federation) {
                text = Match->ShortEventName();
                if (showNrs)
                    text += QLatin1Char(' ') + Match->MatchNrStr();
                const bool printing = OrderOfPlay && OrderOfPlay->IsPrinting;
                const bool label = printing ? OrderOfPlay->PrintOfficials : (t && t->ShowOfficials);
                text += QLatin1Char(' ') + (label ? Match->ITFRoundName() : Match->RoundName);
            } else {
                const TEvent *e = Match->Draw() ? Match->Draw()->Event : nullptr;
                text = (e ? e->FullName() : QString()) + QStringLiteral("  ") + Match->RoundName;
                if (Match->MatchDrawType() == 1)
                    text += QLatin1Char(' ') + Match->PlayoffTitle();
                if (showNrs)
                    text += QLatin1Char(' ') + QString::number(Match->matchNr);
            }
        } else if (SubMatch && federation) {
            text = SubMatch->GetMatchTypeName();
        }
        if (!text.isEmpty())
            text += QLatin1Char(' ');
        text += Text;
        break;
    }
    case 3:
    case 4:
    case 6:
    case 7: {
        const int line = LineOfItemType(itemType);
        if (Match) {
            // The schedule view shows both slots of a line with the players' other events and
            // leaves the font plain; otherwise the match writes the line and is handed the font
            // flags.
            if (viewStyle == vsSchedule) {
                TPlayer *lines[4][2];
                DetectLines(*this, lines);
                text = PlayerScheduleDisPlayName(lines[line - 1][0], lines[line - 1][1]);
            } else {
                text = Match->OOPLine(line, fontBold, fontItalic, t ? t->OOPExtra : 0, vsNormal);
            }
        } else if (SubMatch) {
            // Side 1's lines are bold when side 1 won, side 2's when side 2
            // did; a reversed match shows the sides the other way round.
            const int place = line <= 2 ? 1 : 2;
            const int side = SubMatch->Match ? ShownSide(*SubMatch->Match, place) : place;
            fontBold = SubMatch->Winner == side;
            const TPlayer *p = GetPlayerOnLine(line);
            if (p)
                text = p->FLName() + PlayerExtra(p, t ? t->OOPExtra : 0);
            const bool doubles = SubMatch->Team1Player2 || SubMatch->Team2Player2;
            if (itemType == 3 || (itemType == 6 && doubles))
                text += QStringLiteral(" /");
        }
        break;
    }
    case 5:
        if (Match || SubMatch)
            text = QStringLiteral("vs.");
        break;
    case 8:
        if (Match) {
            text = ScoreOfMatch(Match);
            text += OfficialText(*this, Match->Official1(), "U: ");
        }
        break;
    case 9:
        if (Match)
            text = OfficialText(*this, Match->Official2(), "SJ: ");
        break;
    case 10:
        fontItalic = true;
        if (SubMatch && SubMatch->Match)
            text = SubMatch->Match->DrawName();
        break;
    case 11: {
        fontItalic = true;
        if (!SubMatch)
            break;
        if (const TMatch *m = SubMatch->Match) {
            const TPlayer *a = ShownPlayer(*m, 0);
            const TPlayer *b = ShownPlayer(*m, 2);
            // The names lead the text just when both players are known; otherwise the match type
            // stands alone.
            if (a && b)
                text = a->FormatName() + QStringLiteral(" - ") + b->FormatName() + QStringLiteral(" - ");
        }
        text += SubMatch->GetMatchTypeName();
        break;
    }
    default:
        break;
    }
    return text;
}

void TOrderOfPlayItem::CellProperties()
{
    TTournament *t = Tournament();
    if (t && t->OnOOPCellProperties)
        t->OnOOPCellProperties(this);
}

// A match goes to the match handler. A rubber goes to the rubber handler or, with Ctrl held, to
// the match handler. Where the handler is not set, nothing happens.
void TOrderOfPlayItem::MatchProperties(bool ctrlDown)
{
    TTournament *t = Tournament();
    if (!t)
        return;
    if (Match && t->OnOOPMatchProperties)
        t->OnOOPMatchProperties(this);
    if (SubMatch) {
        if (ctrlDown) {
            if (t->OnOOPMatchProperties)
                t->OnOOPMatchProperties(this);
        } else if (t->OnOOPSubMatchProperties) {
            t->OnOOPSubMatchProperties(this);
        }
    }
}

void TOrderOfPlayItem::ShowDebugInfo() const
{
    QString text = QStringLiteral("ID: %1\r\nPlanning: %2\r\n").arg(ID).arg(Planning);
    if (Match)
        text += QStringLiteral("Match: %1\r\n").arg(Match->ID);
    if (SubMatch)
        text += QStringLiteral("SubMatch: %1\r\n").arg(SubMatch->ID);
    ShowModelMessage(text);
}

void TOrderOfPlayItem::Save()
{
    SaveRecord(this, &TDravoTransaction::OOPItemListSave, &TTournamentEvents::OnSaveOrderOfPlayItem);
}

// The links are cut first, tournament or not, so the lists of the order of play, match and rubber
// keep no pointer to the cell. TOrderOfPlay::Delete relies on this: a return before SetOrderOfPlay
// would make its loop run forever.
void TOrderOfPlayItem::Delete()
{
    SetMatch(nullptr);
    SetSubMatch(nullptr);
    SetOrderOfPlay(nullptr);
    TTournament *t = Tournament();
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::OOPItemListSave, &TTournamentEvents::OnDeleteOrderOfPlayItem);
    t->OrderOfPlayItems->Remove(this);
}

// ---------------------------------------------------------------------------
// TOrderOfPlayItems

TOrderOfPlayItem *TOrderOfPlayItems::OOPItemByOOPPlanning(int aOOP, int aPlanning) const
{
    if (aPlanning <= 0)
        return nullptr;
    return FindIf([aOOP, aPlanning](const TOrderOfPlayItem *cell) {
        // The order of play must match as well, since the same planning number can occur in each
        // of them; a cell without one is not found.
        return cell->OrderOfPlay && cell->OrderOfPlay->ID == aOOP && cell->Planning == aPlanning;
    });
}
