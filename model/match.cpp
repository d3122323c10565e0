/*
 * Holds the state changes and derived values of a draw cell. The setters for draw, court,
 * location, entry and link move the cell between the match lists of those records, while those for
 * play time, winner and score status raise the modified flag on a real change. Source1 and Source2
 * lead to the cells that supply the two sides, and captions, entries and potential players are
 * read through them. Planning holds a row in its thousands and a position in the remainder, which
 * the type and section queries take apart.
 */
#include "model/match.h"

#include "model/court.h"
#include "model/draw.h"
#include "model/entry.h"
#include "model/link.h"
#include "model/location.h"
#include "model/player.h"
#include "model/tournament.h"

// The score array starts at zero, which would read as a tie-break value, so the third slot of the
// seven sets is put to -1.
TMatch::TMatch()
{
    for (int set = 1; set <= 7; ++set)
        SetScores(set, 3, -1);
}

TMatch::~TMatch() = default;

void TMatch::SetDraw(TDraw *value)
{
    if (FDraw)
        FDraw->Matches.RemoveItem(this);
    FDraw = value;
    if (FDraw)
        FDraw->Matches.Add(this);
}

void TMatch::SetCourt(TCourt *value)
{
    if (FCourt)
        FCourt->Matches.RemoveItem(this);
    FCourt = value;
    if (FCourt)
        FCourt->Matches.Add(this);
}

void TMatch::SetLocation(TLocation *value)
{
    if (FLocation)
        FLocation->Matches.RemoveItem(this);
    FLocation = value;
    if (FLocation)
        FLocation->Matches.Add(this);
}

// The old entry is left before the pool check, so a refused value still leaves the cell empty. The
// check reads the current FDraw and Source1, so both must be set before the entry.
void TMatch::SetEntry(TEntry *value)
{
    if (FEntry)
        FEntry->Matches.RemoveItem(this);
    // A pool cell that has a source takes no entry.
    if (FDraw && FDraw->DrawType == 2 && Source1)
        value = nullptr;
    FEntry = value;
    if (FEntry) {
        FEntry->Matches.Add(this);
        ShowBye = false;
    }
}

void TMatch::SetLink(TLink *value)
{
    if (FLink)
        FLink->Matches.RemoveItem(this);
    // Same rule as for entries: a pool cell with a source ends up without a link, whatever was
    // passed.
    if (FDraw && FDraw->DrawType == 2 && Source1)
        value = nullptr;
    FLink = value;
    if (FLink)
        FLink->Matches.Add(this);
}

void TMatch::SetPlayTime(TDateTime value)
{
    // Without this exit, setting the same time twice would copy the current time into PrevPlayTime
    // and lose the earlier one.
    if (value == FPlayTime)
        return;
    if (UpdatePreviousPlayTime)
        PrevPlayTime = FPlayTime;
    FPlayTime = value;
    FModified = true;
}

void TMatch::SetWinner(int value)
{
    if (value == FWinner)
        return;
    FWinner = value;
    FModified = true;
}

void TMatch::SetScoreStatus(int value)
{
    if (value == FScoreStatus)
        return;
    FScoreStatus = value;
    FModified = true;
}

void TMatch::SetLivescore(int value)
{
    // Reported on every call, even when the value is unchanged, and the modified flag is left
    // alone.
    FLivescore = value;
    if (CurrentTournament)
        CurrentTournament->UpdateStatus(value > 0 ? 90 : 91, this);
}

bool TMatch::Completed() const
{
    return FWinner != 0 || FScoreStatus == 4 || FScoreStatus == 7 || FScoreStatus == 9;
}

int TMatch::MatchDrawType() const
{
    // Decided before the draw is looked at, so a planning number above 100000 gives 2 even without
    // a draw.
    if (Planning > 100000)
        return 2;
    if (!FDraw)
        return 0;
    const int type = FDraw->DrawType;
    if (type == 6 && FDraw->PlayOffSize == 0)
        return 0;
    const int r = Planning / 1000;
    const int p = Planning % 1000;
    // Keeps the shift below within the range of an int.
    if (r < 1 || r > 30)
        return 0;
    // Row r holds 2^(r-1) main positions. Planning 3004 gives r = 3, p = 4 and stays in the main
    // part; 3005 lies beyond it and gives 1 in a type 1 draw, 2 in type 14.
    const bool beyondRow = p > (1 << (r - 1));
    if (type == 14)
        return beyondRow ? 2 : 0;
    if (type == 1 || type == 3 || type == 6)
        return beyondRow ? 1 : 0;
    return 0;
}

int TMatch::EliminationSection() const
{
    if (FDraw && FDraw->IsRoundRobin())
        return 1;
    int p = Planning;
    // Strips the consolation offset, so 102005 is treated like 2005.
    while (p > 100000)
        p -= 100000;
    const int r = p / 1000;
    const int q = p % 1000;
    if (r < 0 || r > 30)
        return 0;
    // Sections count from 0 and span 2^r positions: 2004 gives 3 / 4 = 0 and 2005 gives 4 / 4 = 1.
    return (q - 1) / (1 << r);
}

// The first record found decides: a court without a location gives null, even if the match or draw
// has one.
TLocation *TMatch::CalcLocation() const
{
    if (FCourt)
        return FCourt->Location;
    if (FLocation)
        return FLocation;
    if (FDraw && FDraw->Court)
        return FDraw->Court->Location;
    return FDraw ? FDraw->Location : nullptr;
}

TEntry *TMatch::Entry1() const
{
    return Source1 ? Source1->Entry() : nullptr;
}

TEntry *TMatch::Entry2() const
{
    return Source2 ? Source2->Entry() : nullptr;
}

void TMatch::GetEntryPlayers(TPlayerList &playerList) const
{
    if (!FEntry)
        return;
    for (TPlayer *p : {FEntry->Player1(), FEntry->Player2()})
        if (p && !playerList.Contains(p))
            playerList.Add(p);
}

// Looks back one step at most: a side with a known entry ends the search there, and feeders
// without an entry add nobody. Two open sides fed by four doubles entries give up to eight
// players.
void TMatch::GetPotentialPlayers(TPlayerList &playerList) const
{
    for (const TMatch *side : {Source1, Source2}) {
        if (!side)
            continue;
        if (side->Entry()) {
            side->GetEntryPlayers(playerList);
            continue;
        }
        for (const TMatch *feeder : {side->Source1, side->Source2})
            if (feeder)
                feeder->GetEntryPlayers(playerList);
    }
}

int TMatch::NumPlayersPreviouwWeek() const
{
    TPlayerList players;
    GetPotentialPlayers(players);
    int n = 0;
    for (const TPlayer *p : players)
        n += p->PlaysPreviousWeek ? 1 : 0;
    return n;
}

QString TMatch::SideCaption(const TMatch *source, bool showCountry, bool, bool) const
{
    if (!source)
        return QString();
    // A known entry takes precedence over the link's name.
    if (const TEntry *e = source->Entry())
        return e->Caption(showCountry);
    if (const TLink *l = source->Link())
        return l->Name;
    return QString();
}

QString TMatch::Team1(bool showCountry, bool shortName, bool showSeed) const
{
    // ReverseHomeAway swaps the captions only; Source1 and Source2 stay as they are, and Team2
    // mirrors this choice.
    return SideCaption(ReverseHomeAway ? Source2 : Source1, showCountry, shortName, showSeed);
}

QString TMatch::Team2(bool showCountry, bool shortName, bool showSeed) const
{
    return SideCaption(ReverseHomeAway ? Source1 : Source2, showCountry, shortName, showSeed);
}

QString TMatch::Score() const
{
    // The score text by sport comes with the match statistics.
    return QString();
}
