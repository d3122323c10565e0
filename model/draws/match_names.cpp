// The texts a match composes for every list, draw sheet, print and export:
// the captions of its sides and the placeholders of undecided sides, bye
// texts, play-off titles, the draw-sheet lines, the play-time text, the
// ITF identifiers and statuses, the log line and the debug listing. All of
// them are plain text computed on demand; nothing here changes the model.

#include "model/draws/match.h"

#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/winners.h"

#include "model/base/date_texts.h"
#include "model/base/message_service.h"
#include "model/base/utils.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/competition/stage_entry.h"
#include "model/draws/bye_tables.h"
#include "model/draws/draw.h"
#include "model/people/country.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/schedule/order_of_play_item.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"

#include <cmath>
#include <unordered_set>

namespace {

const TTournamentSettings &Settings(const TMatch *m)
{
    // Static, so the returned reference stays valid after the call; a match without tournament is
    // printed with these default settings.
    static const TTournamentSettings defaults;
    const TTournament *t = m->Tournament();
    return t ? static_cast<const TTournamentSettings &>(*t) : defaults;
}

QString DateAndTime(const TMatch *m, TDateTime value)
{
    const TTournamentSettings &s = Settings(m);
    return FormatDisplayDate(value, s.DateDisplayStyle) + u' ' + FormatDisplayTime(value, s.TimeDisplayStyle);
}

// " - <date> <time>" of a scheduled line; empty otherwise.
QString PlayTimeSuffix(const TMatch *m)
{
    return m->PlayTime() != 0 ? QStringLiteral(" - ") + DateAndTime(m, m->PlayTime()) : QString();
}

// Compares whole days only: 45000.75 against a limit of 45000.25 gives 45000 on both sides, so a
// match later on the limit day still passes.
bool DateNotAfter(TDateTime value, TDateTime limit)
{
    return std::floor(value) <= std::floor(limit);
}

// Planning holds the round in its thousands and the position in the rest: 3002 is round 3 here and
// position 2 in Position.
int Round(const TMatch *m)
{
    return m->Planning / 1000;
}

int Position(const TMatch *m)
{
    return m->Planning % 1000;
}

int DrawTypeOf(const TMatch *m)
{
    return m->Draw() ? m->Draw()->DrawType : DrawTypeNone;
}

// The first (or last) entry line a line covers: Source1 (or Source2) is
// followed to the end of the bracket.
int CoveredLine(const TMatch *m, bool last)
{
    // Ends the walk if the source pointers form a loop, which would otherwise never reach a line
    // without source.
    std::unordered_set<const TMatch *> seen;
    const TMatch *line = m;
    while (true) {
        const TMatch *next = last ? line->Source2 : line->Source1;
        if (!next || !seen.insert(next).second)
            break;
        line = next;
    }
    return Position(line);
}

// The seed suffix " [3]" of an entry in the draw's stage; empty unseeded.
QString SeedSuffix(const TEntry *entry, const TDraw *draw)
{
    if (!entry || !draw)
        return QString();
    const TStageEntry *se = entry->StageEntries.FindStage(draw->Stage);
    if (!se || se->Seed1 == 0)
        return QString();
    return QStringLiteral(" [%1]").arg(se->Seed());
}

// Player 1's initial name, "+" and player 2's; "??" for a line without
// entry.
QString InitialPair(const TMatch *line)
{
    const TEntry *e = line->Entry();
    if (!e)
        return QStringLiteral("??");
    QString s = e->Player1() ? e->Player1()->InitialName() : QString();
    if (e->Player2())
        s += u'+' + e->Player2()->InitialName();
    return s;
}

// First, middle and last names of the line's players joined by "/".
QString FullNames(const TEntry *e)
{
    if (!e)
        return QString();
    QString s = e->Player1() ? e->Player1()->FLName() : QString();
    if (e->Player2())
        s += u'/' + e->Player2()->FLName();
    return s;
}

// Needs the tournament, because the ID is looked up in its court list; an unknown ID or a match
// without tournament gives an empty name.
QString CourtNameByID(const TMatch *m, int courtID)
{
    const TTournament *t = m->Tournament();
    const TCourt *c = t ? t->Courts->ItemByID(courtID) : nullptr;
    return c ? c->Name : QString();
}

// The ITF key type of a tournament information record; records without
// one (the field comes with the full tournament information) count as 0.
template <typename TInfo>
int ITFKeyTypeOf(const TInfo *info)
{
    // Chosen at compile time for each TInfo: without the field, the first branch is discarded and
    // so needs no such member.
    if constexpr (requires { info->ITFKeyType; })
        return info->ITFKeyType;
    else
        return 0;
}

// Codes 3 and 6 share one letter. For an unlisted code the result is empty, and ITFTeamMatchID
// then drops the part together with its dash.
QString GenderLetter(int gender)
{
    switch (gender) {
    case 1:
        return QStringLiteral("M");
    case 2:
        return QStringLiteral("W");
    case 3:
    case 6:
        return QStringLiteral("U");
    case 4:
        return QStringLiteral("B");
    case 5:
        return QStringLiteral("G");
    case 7:
        return QStringLiteral("Q");
    default:
        return QString();
    }
}

// Maps 5 to 12 onto A to H and 15 to 18 onto RR1 to RR4: 7 gives "C" and 16 gives "RR2". Other
// values give an empty text, which the caller leaves out of the ID.
QString SubGroupLetter(int subGroup)
{
    if (subGroup >= 5 && subGroup <= 12)
        return QString(QChar(u'A' + (subGroup - 5)));
    if (subGroup >= 15 && subGroup <= 18)
        return QStringLiteral("RR%1").arg(subGroup - 14);
    return QString();
}

// The draw types in which ScoreLine prints ReverseScore instead of Score when side 2 has won.
bool ReversedScoreType(int drawType)
{
    switch (drawType) {
    case DrawTypeKnockOut:
    case DrawTypeKnockOutAllPlaces:
    case DrawTypeCompass:
    case DrawTypeQualifying:
    case DrawTypeMatchPlay:
    case DrawTypeContinuous:
    case DrawTypeDoubleElimination:
    case DrawTypeKnockOutInlineConsolation:
    case DrawTypeDoubleEliminationConsFinal:
        return true;
    default:
        return false;
    }
}

QString TrueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// ---------------------------------------------------------------------------
// Position queries

TPlayer *TMatch::Player1() const
{
    // Players 1 and 2 come from Entry1, players 3 and 4 from Entry2. Each of the four getters
    // gives null while its side has no entry, and the second player of a pair can be null as well.
    const TEntry *e = Entry1();
    return e ? e->Player1() : nullptr;
}

TPlayer *TMatch::Player2() const
{
    const TEntry *e = Entry1();
    return e ? e->Player2() : nullptr;
}

TPlayer *TMatch::Player3() const
{
    const TEntry *e = Entry2();
    return e ? e->Player1() : nullptr;
}

TPlayer *TMatch::Player4() const
{
    const TEntry *e = Entry2();
    return e ? e->Player2() : nullptr;
}

bool TMatch::HasSeed() const
{
    // Asks for the same suffix that the captions print, so the flag and the visible seed cannot
    // disagree.
    return !SeedSuffix(FEntry, FDraw).isEmpty();
}

bool TMatch::SetPlayed(int setID) const
{
    // Sets are numbered 1 to 7; other numbers are answered here without reading a score. A set
    // standing at 0-0 counts as not played, which ITFStatusOf relies on to tell a running match
    // from a scheduled one.
    if (setID < 1 || setID > 7)
        return false;
    return GetScores(setID, 1) != 0 || GetScores(setID, 2) != 0;
}

bool TMatch::HasScore() const
{
    return GamesFor() != 0 || GamesAgainst() != 0;
}

QString TMatch::MatchNrStr() const
{
    return matchNr != 0 ? QStringLiteral("#%1").arg(matchNr) : QString();
}

QString TMatch::DrawName() const
{
    return FDraw ? FDraw->DrawName() : QString();
}

// ---------------------------------------------------------------------------
// Side captions and placeholders

QString TMatch::SideCaption(const TMatch *source, bool showCountry, bool shortName, bool showSeed) const
{
    if (!source)
        return QString();
    // The cases run from the most to the least certain text: the entry, the link's name, a bye,
    // the loser of a match, the two pairs that can still arrive, and last a reference to the match
    // number. Moving a later case up would hide a better text.
    if (const TEntry *e = source->Entry()) {
        QString s = shortName ? e->InitialCaption(showCountry) : e->Caption(showCountry);
        // The seed is that of this match's draw stage, not of the source's draw.
        if (showSeed)
            s += SeedSuffix(e, FDraw);
        return s;
    }
    if (const TLink *l = source->Link())
        return l->Name;
    if (source->IsBye())
        return source->SourceName(false);
    // Tested before the possible pairs, so a loser line names the match it comes from instead of
    // listing both of that match's sides.
    if (source->IsLoser()) {
        if (source->IsByeWinner())
            return QStringLiteral("Bye");
        return source->SourceName(false) + PlayTimeSuffix(source);
    }
    if (source->IsByeWinner())
        return QStringLiteral("Bye");
    // Both feeding entries are known but the winner is not, so the caption becomes, for example,
    // "A+B or C+D". PossibleTeams does fill both texts here, because source has no entry at this
    // point.
    if (source->Source1 && source->Source2 && source->Source1->Entry() && source->Source2->Entry()) {
        QString team1, team2;
        PossibleTeams(source, source == Source2, team1, team2);
        return team1 + QStringLiteral(" or ") + team2;
    }
    // For match number 12 this reads "Winner #12", followed by date and time if the source is
    // scheduled.
    return QStringLiteral("Winner %1").arg(source->MatchNrStr()) + PlayTimeSuffix(source);
}

QString TMatch::Team1(bool showCountry, bool shortName, bool showSeed) const
{
    // ReverseHomeAway exchanges the sources here and in Team2 alike. Both must change together, or
    // one side would be printed twice.
    return SideCaption(ReverseHomeAway ? Source2 : Source1, showCountry, shortName, showSeed);
}

QString TMatch::Team2(bool showCountry, bool shortName, bool showSeed) const
{
    return SideCaption(ReverseHomeAway ? Source1 : Source2, showCountry, shortName, showSeed);
}

void TMatch::PossibleTeams(const TMatch *source, bool, QString &team1, QString &team2) const
{
    // Cleared first, so both texts are empty on the early return for a missing source or one that
    // already has its entry.
    team1.clear();
    team2.clear();
    if (!source || source->Entry())
        return;
    // A line without feeding match has only one caption, so team2 stays empty. The call cannot
    // recurse back into this method, because SideCaption comes here only for a source with both of
    // its own sources set.
    if (!source->Source1) {
        team1 = SideCaption(source, false, false, false);
        return;
    }
    team1 = InitialPair(source->Source1);
    if (source->Source2)
        team2 = InitialPair(source->Source2);
}

void TMatch::PossibleTeam1(QString &team1, QString &team2) const
{
    // Reads Source1 whatever ReverseHomeAway says, unlike Team1; PossibleTeam2 likewise stays with
    // Source2.
    PossibleTeams(Source1, false, team1, team2);
}

void TMatch::PossibleTeam2(QString &team1, QString &team2) const
{
    PossibleTeams(Source2, true, team1, team2);
}

QString TMatch::SourceName(bool showWinner) const
{
    if (!FDraw)
        return QString();
    // In a round robin there is no winner or loser to refer to: a line with a source gets no text
    // and one without is a bye.
    if (FDraw->IsRoundRobin())
        return Source1 ? QString() : QStringLiteral("Bye");
    QString n;
    if (Source1) {
        // The reference is either the number of the match that Source1's winner goes to, or the
        // span of entry lines below this one. With outermost lines at positions 5 and 8 the span
        // is " 5-8".
        if (Settings(this).ShowMatchNrsInDraws)
            n = Source1->WinnerTo ? Source1->WinnerTo->MatchNrStr() : QString();
        else
            n = QStringLiteral(" %1-%2").arg(CoveredLine(this, false)).arg(CoveredLine(this, true));
    }
    // In this draw type a line whose winner is already set reads "Bye" in place of any "Winner" or
    // "Loser" reference.
    const bool byeWhenDecided = FDraw->DrawType == DrawTypeRoundsFromLastRow && FWinner != WinnerNone;
    if (IsLoser()) {
        QString s = QStringLiteral("Loser %1").arg(n);
        // In a first-match consolation the wording follows the number of open feeders: 0 gives "No
        // Match", 1 gives "If Loser", 2 to 4 keep the plain "Loser" text and 5 or more leave the
        // line blank.
        if (MatchDrawType() == MatchDrawTypeConsolation && FDraw->Consolation == ConsolationTypeFirstMatch && Source1 &&
            Source1->Source1) {
            const int k = OpenFeederCount();
            if (k == 0)
                s = QStringLiteral("No Match");
            else if (k == 1)
                s = QStringLiteral("If Loser %1").arg(n);
            else if (k >= 5)
                s.clear();
        }
        return byeWhenDecided ? QStringLiteral("Bye") : s;
    }
    if (Source1 && showWinner)
        return byeWhenDecided ? QStringLiteral("Bye") : QStringLiteral("Winner %1").arg(n);
    // Tested before the winner, so that a bye line gets its number from ByeName rather than the
    // bare word below.
    if (IsBye())
        return ByeName();
    if (FWinner != WinnerNone)
        return QStringLiteral("Bye");
    if (FDraw->DrawType == DrawTypeDoubleEliminationConsFinal && Planning == 3002)
        return QStringLiteral("Cons. Winner");
    return QString();
}

QString TMatch::ByeName() const
{
    const QString bye = QStringLiteral("Bye");
    if (!FDraw)
        return bye;
    const bool showNumbers = Settings(this).ShowByeNrs;
    // The draw type decides whether byes are numbered at all. Pools, qualifying and match play
    // return the plain word before any table lookup.
    const int type = FDraw->DrawType;
    const int p = Position(this);
    switch (type) {
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
    case DrawTypeQualifying:
    case DrawTypeMatchPlay:
        return bye;
    // In this type a number is added only in rounds above 7, and only when the setting is on and
    // the position has a number.
    case DrawTypeDoubleElimination: {
        const int n = ByePositionNumber(FDraw->DrawSize, p);
        return showNumbers && n != 0 && Round(this) > 7 ? bye + u' ' + QString::number(n) : bye;
    }
    default:
        break;
    }
    // Plannings above 100000 belong to the consolation, whose bye numbers are looked up for half
    // the draw size. Planning 101003 in a draw of 32 asks for position 3 in a draw of 16.
    const bool consolation = Planning > 100000;
    int n = ByePositionNumber(consolation ? FDraw->DrawSize / 2 : FDraw->DrawSize, p);
    if (consolation && FDraw->Consolation == ConsolationTypeTriplePlate)
        n = 0;
    // A number of 0 means that the position has none, so only the word is printed.
    QString s = showNumbers && n != 0 ? bye + u' ' + QString::number(n) : bye;
    // Comes last because it removes the whole text, the word "Bye" included.
    if (consolation && IsRepechageConsolation(FDraw->Consolation))
        s.clear();
    return s;
}

QString TMatch::PlayoffTitle() const
{
    const int r = Round(this);
    const int p = Position(this);
    // Bounds the shift below; outside 0 to 30 there is no title.
    if (r < 0 || r > 30)
        return QString();
    // A round r line covers 2^r places, and b counts the blocks before it. Round 2, position 3
    // gives a = 4, b = 0 and "1-4"; position 6 gives b = 1 and "5-8".
    const qint64 a = qint64(1) << r;
    const qint64 b = (p - 1) / a;
    return QStringLiteral("%1-%2").arg(a * b + 1).arg(a * (b + 1));
}

// ---------------------------------------------------------------------------
// Draw-sheet lines

QString TMatch::PlayerLine(bool second, const TTextWidth &aCanvas, int width, bool printSheduledMatches,
                           TDateTime printScheduledDate) const
{
    const TTournamentSettings &s = Settings(this);
    if (FEntry) {
        const TPlayer *p = second ? FEntry->Player2() : FEntry->Player1();
        // Only the second line of an entry may lack its player; it then shows the search for a
        // partner or nothing.
        if (second && !p)
            return FEntry->PartnerWanted ? QStringLiteral("<Partner Wanted>") : QString();
        // The seed belongs to the entry, so it is printed once, on the first line.
        const QString seed = second ? QString() : SeedSuffix(FEntry, FDraw);
        QString text = (p ? p->GetFormatName() : QString()) + seed;
        // The width is measured with the seed included. A text as wide as the column already
        // switches to the initial name, which is not measured again; without a measuring function
        // the full name stays.
        if (aCanvas && p && aCanvas(text) >= width)
            text = p->InitialName() + seed;
        return text;
    }
    const bool doubles = FDraw && FDraw->Event && FDraw->Event->IsDoubles();
    // An undecided side has one text for two lines. It goes on the second line in doubles and on
    // the first in singles, and the other line stays empty.
    if (doubles != second)
        return QString();
    if (FLink)
        return FLink->Name;
    if (IsBye())
        return ByeName();
    if (FWinner != WinnerNone)
        return QStringLiteral("Bye");
    const TLocation *location = CalcLocation();
    // A court or location appears only for a scheduled match, with printing of the schedule
    // switched on, and up to and including the day of printScheduledDate.
    if (!(FCourt || location) || FPlayTime <= 0 || !(s.ShowCourtInDraws || s.ShowLocationInDraws) ||
        !printSheduledMatches || !DateNotAfter(FPlayTime, printScheduledDate))
        return QString();
    QString text;
    if (s.ShowCourtInDraws && FCourt)
        text = FCourt->Name;
    if (s.ShowLocationInDraws && location) {
        if (!text.isEmpty())
            text += QStringLiteral(" - ");
        if (second)
            text += u' ';
        text += location->Name;
    }
    return text;
}

QString TMatch::Player1Line(const TTextWidth &aCanvas, int width, bool printSheduledMatches,
                            TDateTime printScheduledDate) const
{
    return PlayerLine(false, aCanvas, width, printSheduledMatches, printScheduledDate);
}

QString TMatch::Player2Line(const TTextWidth &aCanvas, int width, bool printSheduledMatches,
                            TDateTime printScheduledDate) const
{
    return PlayerLine(true, aCanvas, width, printSheduledMatches, printScheduledDate);
}

QString TMatch::ScoreLine(bool printSheduledMatches, TDateTime printScheduledDate) const
{
    const TTournamentSettings &s = Settings(this);
    const int type = DrawTypeOf(this);
    const bool pool = FDraw && FDraw->IsRoundRobin();
    QString text;
    // Shows the rounds of both sources: sources in rounds 2 and 1 give "[2-1] ".
    if (type == DrawTypeSwiss && Source1 && Source2)
        text += QStringLiteral("[%1-%2] ").arg(Round(Source1)).arg(Round(Source2));
    if (s.ShowMatchNrsInDraws && matchNr != 0)
        text += QStringLiteral("%1: ").arg(MatchNrStr());
    // In a pool the same match can be shown by two cells. The mirror is fetched once here, for the
    // schedule and for the penalty mark below.
    TMatch *mirror = GetReverseMatch();
    // A score status without a winner is enough to print the result part; the schedule appears
    // only when neither is set.
    if (FWinner != WinnerNone || FScoreStatus != ScoreStatusNone) {
        // Only a real match line is reversed, and only in bracket types; pool cells keep the
        // result of Score().
        const bool reverse = FWinner == WinnerSide2 && IsMatch() && ReversedScoreType(type);
        text += reverse ? ReverseScore() : Score();
        if (s.ShowDurationInDraws && FDuration > 0)
            text += QStringLiteral(" (%1')").arg(FDuration);
    } else {
        if (s.ShowRoundRobinRounds && pool && type != DrawTypeSwiss && RoundNr != 0)
            text += QStringLiteral("R%1 ").arg(RoundNr);
        // Remembers that the order-of-play item came from the mirror. Only then may a cell that is
        // not the match itself print the mirror's court and location below.
        bool mirrorLookedUp = false;
        if (FPlayTime > 0 && printSheduledMatches && DateNotAfter(FPlayTime, printScheduledDate)) {
            text += DateAndTime(this, FPlayTime);
            const TOrderOfPlayItem *item = OrderOfPlayItems.LastScheduledItem();
            if (!item && mirror) {
                item = mirror->OrderOfPlayItems.LastScheduledItem();
                mirrorLookedUp = item != nullptr;
            }
            if (item) {
                // The trim keeps a trailing blank from standing before the comma.
                text = text.trimmed() + QStringLiteral(", #%1").arg(item->RoundNr());
                // The remainder of the item's Planning is a court ID: 2005 means court 5. It is
                // skipped when courts are shown anyway, so the name is not printed twice.
                if (!s.ShowCourtInDraws)
                    text += QStringLiteral(", ") + CourtNameByID(this, item->Planning % 1000);
            }
        }
        if ((s.ShowCourtInDraws || s.ShowLocationInDraws) && pool && FPlayTime != 0) {
            const TMatch *source = IsMatch() ? this : (mirrorLookedUp ? mirror : nullptr);
            if (source && source->Court()) {
                if (!text.isEmpty())
                    text += u' ';
                if (s.ShowCourtInDraws)
                    text += source->Court()->Name;
            }
            if (source && source->Location() && s.ShowLocationInDraws)
                text += u' ' + source->Location()->Name;
        }
    }
    if (pool) {
        // Penalty points are read from the real match, so its mirrored cell gets the same mark.
        const TMatch *real = IsMatch() ? this : mirror;
        if (real && (real->Team1PenaltyPoints != 0 || real->Team2PenaltyPoints != 0 ||
                     real->Team1PenaltyPointsRubbers != 0 || real->Team2PenaltyPointsRubbers != 0))
            text += QStringLiteral(" *");
    }
    return text;
}

QString TMatch::PlayTimeAsString() const
{
    const TTournamentSettings &s = Settings(this);
    QString text = FormatDisplayDateTime(FPlayTime, s.DateDisplayStyle, s.TimeDisplayStyle);
    // The thousands of the item's Planning are the sequence number: 2005 adds " #2". Without an
    // item only date and time remain.
    if (const TOrderOfPlayItem *item = OrderOfPlayItems.LastScheduledItem())
        text += QStringLiteral(" #%1").arg(item->Planning / 1000);
    return text;
}

// ---------------------------------------------------------------------------
// ITF identifiers and statuses

QString TMatch::ITFRoundName() const
{
    const int type = DrawTypeOf(this);
    // Also guarantees a draw for the lines below, because a match without one has type
    // DrawTypeNone.
    if (type != DrawTypeKnockOut && type != DrawTypeQualifying)
        return QString();
    int size = FDraw->DrawSize;
    // Halves the draw once per round: size 32 with RoundNr 2 leaves 8, so position 3 reads
    // "[3/8]". The loop stops early once the size has reached 0.
    for (int i = 0; i < RoundNr && size != 0; ++i)
        size /= 2;
    return QStringLiteral("[%1/%2]").arg(Position(this)).arg(size);
}

QString TMatch::ITFMatchID() const
{
    const TTournament *t = Tournament();
    const TEvent *event = FDraw ? FDraw->Event : nullptr;
    const int gender = event ? event->Gender : 0;
    const bool pool = FDraw && FDraw->IsRoundRobin();
    QStringList parts;
    // Gender 2 takes the women's record and every other value, a missing event included, the
    // men's.
    const TTournamentInformation *info = t ? (gender == 2 ? t->WomensInformation : t->MensInformation) : nullptr;
    // A missing value is added as an empty part, so its dash stays and the following parts keep
    // their place. Only the age and the round word are left out altogether.
    parts << (info ? info->TournamentID : QString());
    if (event && event->MinAge > 20)
        parts << QString::number(event->MinAge);
    QString kind;
    if (event && event->EventType == 1)
        kind = QStringLiteral("S");
    else if (event && event->EventType == 2)
        kind = gender == 3 ? QStringLiteral("X") : QStringLiteral("D");
    parts << kind;
    parts << ITFMatchIDPrefix(FDraw ? FDraw->ITFClassification : 0);
    parts << QString::number(pool ? 0 : RoundNr);
    if (FDraw && FDraw->IsElimination()) {
        static const char *const words[] = {"FR", "SF", "QF", "16", "32", "64", "128"};
        // The words are indexed by the round counted in Planning, not by RoundNr: round 3 gives
        // "QF". Rounds outside 1 to 7 add an empty part instead of reading past the table.
        const int r = Round(this);
        parts << (r >= 1 && r <= 7 ? QString::fromLatin1(words[r - 1]) : QString());
    }
    // Padded to three digits, so 7 becomes "007". Pools are identified by match number, other
    // draws by position.
    parts << QStringLiteral("%1").arg(pool ? matchNr : Position(this), 3, 10, QLatin1Char('0'));
    parts << Code;
    return parts.join(u'-');
}

QString TMatch::ITFTeamMatchID() const
{
    const TTournament *t = Tournament();
    if (!t)
        return QString();
    int keyType = 0;
    // There is no break, so with several records of type 4 the last one decides.
    for (const TTournamentInformation *info : *t->TournamentInformations)
        if (info->TournamentInformationType == 4)
            keyType = ITFKeyTypeOf(info);
    const TEvent *event = FDraw ? FDraw->Event : nullptr;
    const TTournamentInformation *info = event ? event->TournamentInformation() : nullptr;
    // A found record implies an event and therefore a draw, which is why both are used below
    // without another test.
    if (keyType == 0 || !Entry1() || !Entry2() || !info)
        return QString();
    QString id = info->TournamentID;
    if (keyType == 8)
        return id;
    id += u'-';
    // Only key type 9 carries age and gender: MinAge 35 with gender 1 adds "35-M-" after the
    // tournament ID. Each part brings its own dash, so a missing one leaves no gap.
    if (keyType == 9) {
        if (event->MinAge > 20)
            id += QString::number(event->MinAge) + u'-';
        const QString letter = GenderLetter(event->Gender);
        if (!letter.isEmpty())
            id += letter + u'-';
    }
    id += ITFMatchIDPrefix(FDraw->ITFClassification) + u'-';
    if (FDraw->IsRoundRobin()) {
        const QString group = SubGroupLetter(FDraw->ITFSubGroup);
        if (!group.isEmpty())
            id += group + u'-';
    }
    // The order of the sides fixes the order of the country codes. A side without player or
    // country is skipped with its dash.
    for (const TEntry *e : {Entry1(), Entry2()})
        if (e->Player1() && e->Player1()->Country)
            id += e->Player1()->Country->Code + u'-';
    return id + QStringLiteral("01");
}

namespace {
struct TITFStatus {
    const char *Text;
    int Number;
};

TITFStatus ITFStatusOf(const TMatch *m)
{
    // An explicit score status goes before everything else; only ScoreStatusNone lets winner,
    // score and play time decide.
    switch (m->ScoreStatus()) {
    case ScoreStatusNone:
        break;
    case ScoreStatusWalkover:
        return {"WO", 5};
    case ScoreStatusRetired:
        return {"RET", 9};
    case ScoreStatusDefault:
    case ScoreStatusDefaultMisconduct:
    case ScoreStatusDefaultOther:
        return {"DEF", 7};
    case ScoreStatusAbandoned:
        return {"ABN", 3};
    case ScoreStatusNotPlayed:
        return {"NP", 6};
    default:
        return {"", 0};
    }
    // A decided match counts as a bye if either source is one, otherwise as completed.
    if (m->Winner() != WinnerNone)
        return (m->Source1 && m->Source1->IsBye()) || (m->Source2 && m->Source2->IsBye()) ? TITFStatus{"BYE", 4}
                                                                                          : TITFStatus{"PC", 2};
    // Tested before the play time, since a match under way normally has one too and would be
    // reported as still to be played.
    if (m->SetPlayed(1))
        return {"IP", 8};
    if (m->PlayTime() != 0)
        return {"TP", 1};
    // Text and number are not a one-to-one pair: "NP" comes with 1 here but with 6 for
    // ScoreStatusNotPlayed, so neither can be derived from the other.
    return {"NP", 1};
}
} // namespace

QString TMatch::ITFMatchStatus() const
{
    return QString::fromLatin1(ITFStatusOf(this).Text);
}

int TMatch::ITFJuniorMatchStatus() const
{
    return ITFStatusOf(this).Number;
}

// ---------------------------------------------------------------------------
// Log line and debug listing

QString TMatch::LogInfo() const
{
    return QStringLiteral("Match[ID:%1] %2 %3-%4 [Score:%5][Winner:%6]")
        .arg(ID)
        .arg(DrawName(), FullNames(Entry1()), FullNames(Entry2()), Score())
        .arg(FWinner);
}

void TMatch::ShowDebugInfo() const
{
    // Prints 0 for a missing match, so the four neighbour lines are present in every listing.
    const auto planningOf = [](const TMatch *m) { return QString::number(m ? m->Planning : 0); };
    static const char *const drawTypes[] = {"MAIN", "PLAYOFF", "CONSOLATION", "CONSOLATION-PLAYOFF"};
    const int part = MatchDrawType();
    const TMatch *mirror = GetReverseMatch();
    QString s;
    // Collects into s by reference with CR LF; the whole listing is shown as a single message at
    // the end.
    const auto line = [&s](const QString &text) { s += text + QStringLiteral("\r\n"); };
    line(QStringLiteral("ID: %1").arg(ID));
    line(QStringLiteral("Planning: %1").arg(Planning));
    line(QStringLiteral("Winner: %1").arg(FWinner));
    line(QStringLiteral("Round: %1").arg(RoundNr));
    line(QStringLiteral("RoundName: ") + RoundName);
    line(QStringLiteral("MatchNr: %1").arg(matchNr));
    line(QStringLiteral("FixtureMatchNr: %1").arg(FixtureMatchNr));
    line(QStringLiteral("MatchOrder: %1").arg(matchOrder));
    line(QStringLiteral("RoundsToFinal: %1").arg(MaxRoundsToFinal(false, false, true)));
    // Keeps a part outside the four names from indexing past the table; its line is then left out.
    if (part >= 0 && part <= 3)
        line(QStringLiteral("MatchDrawType : ") + QString::fromLatin1(drawTypes[part]));
    line(QStringLiteral("Section: %1").arg(EliminationSection()));
    line(QStringLiteral("Source1: ") + planningOf(Source1));
    line(QStringLiteral("Source2: ") + planningOf(Source2));
    line(QStringLiteral("WinnerTo: ") + planningOf(WinnerTo));
    line(QStringLiteral("LoserTo: ") + planningOf(LoserTo));
    line(QStringLiteral("Playable : ") + TrueFalse(IsPlayable()));
    line(QStringLiteral("IsMatch : ") + TrueFalse(IsMatch()));
    line(QStringLiteral("IsLoser : ") + TrueFalse(IsLoser()));
    line(QStringLiteral("ReverseMatch : ") + (mirror ? QString::number(mirror->Planning) : QStringLiteral("-")));
    line(QStringLiteral("ReverseHomeAway : ") + (ReverseHomeAway ? QStringLiteral("YES") : QStringLiteral("NO")));
    if (FEntry)
        line(QStringLiteral("Matchmatches for entry : %1").arg(FEntry->MaxMatchesToFinal()));
    line(QStringLiteral("Entry : ") + (FEntry ? QString::number(FEntry->ID) : QStringLiteral("-")));
    line(QStringLiteral("Link : ") + (FLink ? QString::number(FLink->ID) : QStringLiteral("-")));
    line(QStringLiteral("Court : ") + (FCourt ? FCourt->Name : QString()));
    // Shows the location stored in the match itself, whereas PlayerLine asks CalcLocation.
    line(QStringLiteral("Location : ") + (FLocation ? FLocation->Name : QString()));
    line(QStringLiteral("OOP : %1").arg(OrderOfPlayItems.Count()));
    line(QStringLiteral("CODE: ") + ITFMatchID());
    ShowModelMessage(s);
}
