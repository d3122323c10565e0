/*
 * Ties a match cell to its draw, court, location, entry and link, and answers questions about it
 * by following Source1 and Source2 to the cells that feed it. The setters change the pointer and
 * the owner's Matches list together, so neither should be changed alone. Playability comes from a
 * walk over the sources that adds up the entries each side can still deliver. TMatch::IsPlayable
 * starts that walk afresh on each call, while TPlayableLines keeps the values between calls until
 * it meets a cycle.
 */
#include "model/draws/match.h"

#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/score_statuses.h"
#include "model/vocabulary/stage_types.h"
#include "model/vocabulary/winners.h"

#include "common/text_compare.h"
#include "model/base/message_service.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/competition/stage.h"
#include "model/draws/code_violation.h"
#include "model/draws/draw.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match_official.h"
#include "model/draws/match_warning.h"
#include "model/draws/sub_match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/schedule/tournament_schedule.h"
#include "model/tournament/classify_batch.h"
#include "model/tournament/message_match.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"
#include "model/vocabulary/code_texts.h"

#include <algorithm>
#include <cstdint>
#include <vector>

TMatch::TMatch()
{
    // Every set of the score starts empty (no tie-break); the statistics
    // score starts all 0.
    FScores.Clear();
}

TMatch::~TMatch() = default;

// Null only detaches the match. An unchanged draw is not filtered out: the match then leaves the
// list and is added again.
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

void TMatch::SetEntry(TEntry *value)
{
    if (FEntry)
        FEntry->Matches.RemoveItem(this);
    if (FDraw && FDraw->DrawType == DrawTypeRoundRobin && Source1)
        value = nullptr; // a pool cell with a source takes no entry
    else if (value != FEntry && FDraw)
        FDraw->SetPrintModified(true);
    FEntry = value;
    if (FEntry) {
        FEntry->Matches.Add(this);
        ShowBye = false;
    }
    // Runs last, when the pointer and both entries' lists already agree, and runs even when the
    // entry did not change.
    if (FDraw)
        FDraw->UpdateDrawStructure();
}

// Unlike SetEntry, this marks the draw for printing on every call, also when the link stays the
// same.
void TMatch::SetLink(TLink *value)
{
    if (FLink)
        FLink->Matches.RemoveItem(this);
    if (FDraw && FDraw->DrawType == DrawTypeRoundRobin && Source1)
        value = nullptr;
    FLink = value;
    if (FLink)
        FLink->Matches.Add(this);
    if (FDraw) {
        FDraw->UpdateDrawStructure();
        FDraw->SetPrintModified(true);
    }
}

void TMatch::SetWinner(int value)
{
    if (value == FWinner)
        return;
    FWinner = value;
    SetModified(true);
}

void TMatch::SetScoreStatus(int value)
{
    if (value == FScoreStatus)
        return;
    FScoreStatus = value;
    SetModified(true);
}

// Clearing the flag touches the match alone; the draw's print flag stays set.
void TMatch::SetModified(bool value)
{
    FModified = value;
    if (value && FDraw)
        FDraw->SetPrintModified(true);
}

// A changed score marks the draw for printing but, unlike SetWinner and SetScoreStatus, leaves
// FModified as it was.
void TMatch::SetScores(int setNr, int playerNr, int value)
{
    if (!TScore::ValidIndex(setNr, playerNr)) {
        FScores.Set(setNr, playerNr, value); // refuses (asserts in debug)
        return;
    }
    if (FScores.Get(setNr, playerNr) == value)
        return;
    FScores.Set(setNr, playerNr, value);
    if (FDraw)
        FDraw->SetPrintModified(true);
}

// Column 3 is empty at -1, the other columns at 0. Going through SetScores means that clearing an
// already empty score does not mark the draw for printing.
void TMatch::ClearScores()
{
    for (int set = 1; set <= TScore::SetCount; ++set)
        for (int column = 1; column <= TScore::ColumnCount; ++column)
            SetScores(set, column, column == 3 ? -1 : 0);
}

// An existing record is kept, so a ManualRanking in it survives repeated calls.
void TMatch::AddRankingStats()
{
    if (!FEntryStats)
        FEntryStats = std::make_unique<TEntryStats>();
}

// The value is stored before the status goes out, and an unchanged value is reported again.
void TMatch::SetLivescore(int value)
{
    FLivescore = value;
    if (Tournament())
        Tournament()->UpdateStatus(value > 0 ? 90 : 91, this);
}

bool TMatch::Completed() const
{
    return FWinner != WinnerNone || IsFinishedWithoutWinner(FScoreStatus);
}

// Blocks above the main draw are settled first, so the row and position below need no block
// removed. Row r has 2^(r-1) regular positions: in row 3, planning 3004 is a main match, while
// 3005 is a play-off in a knock-out and a consolation match in an inline consolation draw.
int TMatch::MatchDrawType() const
{
    if (Planning > 100000)
        return MatchDrawTypeConsolation;
    if (!FDraw)
        return MatchDrawTypeMain;
    const int type = FDraw->DrawType;
    if (type == DrawTypeQualifying && FDraw->PlayOffSize == 0)
        return MatchDrawTypeMain;
    const int r = Planning / 1000;
    const int p = Planning % 1000;
    // Keeps the shift below within 0 to 29 bits.
    if (r < 1 || r > 30)
        return MatchDrawTypeMain;
    const bool beyondRow = p > (1 << (r - 1));
    if (type == DrawTypeKnockOutInlineConsolation)
        return beyondRow ? MatchDrawTypeConsolation : MatchDrawTypeMain;
    if (type == DrawTypeKnockOut || type == DrawTypeKnockOutAllPlaces || type == DrawTypeQualifying)
        return beyondRow ? MatchDrawTypePlayOff : MatchDrawTypeMain;
    return MatchDrawTypeMain;
}

// The zero-based group of 2^r positions that the cell lies in, after its block is stripped.
// Regular positions give 0, as a row has only half that many; 103009 becomes 3009, row 3 position
// 9, and gives (9 - 1) / 8 = 1. Pools answer 1 throughout.
int TMatch::EliminationSection() const
{
    if (FDraw && FDraw->IsRoundRobin())
        return 1;
    int p = Planning;
    while (p > 100000)
        p -= 100000;
    const int r = p / 1000;
    const int q = p % 1000;
    if (r < 0 || r > 30)
        return 0;
    return (q - 1) / (1 << r);
}

// The most specific setting wins: the match's court, its own location, the draw's court, the
// draw's location. A court ends the search even if its Location is null.
TLocation *TMatch::CalcLocation() const
{
    if (FCourt)
        return FCourt->Location();
    if (FLocation)
        return FLocation;
    if (FDraw && FDraw->Court)
        return FDraw->Court->Location();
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

// Adds to the list without clearing it and skips players already there, so GetPotentialPlayers can
// gather several lines into one list without duplicates.
void TMatch::GetEntryPlayers(TPlayerList &playerList) const
{
    if (!FEntry)
        return;
    for (TPlayer *p : {FEntry->Player1(), FEntry->Player2()})
        if (p && !playerList.Contains(p))
            playerList.Add(p);
}

// Looks at most two levels back. A side that has an entry gives its players; otherwise the entries
// of its direct feeders do. A feeder without an entry adds nothing, even if its own sources are
// known.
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

// ---------------------------------------------------------------------------
// Structural queries

bool TMatch::IsLoser() const
{
    return (Source1 && Source1->LoserTo == this) || (Source2 && Source2->LoserTo == this);
}

bool TMatch::IsBye() const
{
    return !Source1 && !FEntry && !FLink;
}

// A link is not looked at here, whereas HasBye requires that there is none.
bool TMatch::IsByeWinner() const
{
    return FWinner != WinnerNone && !FEntry;
}

// Without a Source1 this is the same test as IsBye. With one, an empty line is merely undecided
// until a winner code is set; only then does the missing entry mean a bye.
bool TMatch::HasBye() const
{
    if (!Source1)
        return !FEntry && !FLink;
    return FWinner != WinnerNone && !FEntry && !FLink;
}

// Pool pairings appear in two mirrored cells, and only the one whose Source1 comes first counts:
// with sources 1000 and 2000 it is a match, with 2000 and 1000 it is not. In the 3 and 5 times
// pools both cells count in the columns up to DrawSize or 2 * DrawSize, giving 2 or 4 meetings;
// beyond those the mirror rule yields the odd one.
bool TMatch::IsMatch() const
{
    if (!Source1 || !Source2)
        return false;
    if (FDraw) {
        const int column = Planning % 1000;
        const bool source1Later = Source1->Planning > Source2->Planning;
        switch (FDraw->DrawType) {
        case DrawTypeRoundRobin:
        case DrawTypeSwiss:
            if (source1Later)
                return false;
            break;
        case DrawTypeRoundRobin3Times:
            if (column > FDraw->DrawSize && source1Later)
                return false;
            break;
        case DrawTypeRoundRobin5Times:
            if (column > 2 * FDraw->DrawSize && source1Later)
                return false;
            break;
        default:
            break;
        }
    }
    return !IsLoser();
}

// The walk behind IsPlayable, shared with TPlayableLines.
namespace MatchEntryWalk {
// What the walk below knows of each line it met: nothing, on the current
// path, or its value. One open-addressing table emptied by a new stamp
// instead of clearing.
class TLineStates {
public:
    void Clear()
    {
        // Stamp 0 belongs to slots never used. When the counter wraps round to it, all slots are
        // wiped and counting restarts at 1, or leftovers of old rounds could pass for current
        // ones.
        if (++FStamp == 0) {
            std::fill(FSlots.begin(), FSlots.end(), TSlot{});
            FStamp = 1;
        }
        FCount = 0;
    }
    bool HasValue(const TMatch *line) const
    {
        const TSlot *s = Find(line);
        return s && s->State == Valued;
    }
    // Neither on the path nor valued.
    bool IsUnseen(const TMatch *line) const { return !Find(line); }
    // A line still on the path reads as 0, which is how a cyclic source comes to deliver nothing.
    int ValueOr0(const TMatch *line) const
    {
        const TSlot *s = Find(line);
        return s && s->State == Valued ? s->Value : 0;
    }
    void SetOnPath(const TMatch *line) { Put(line, OnPath, 0); }
    void SetValue(const TMatch *line, int value) { Put(line, Valued, value); }

private:
    enum : uint8_t { OnPath = 1, Valued = 2 };
    struct TSlot {
        const TMatch *Line = nullptr;
        uint32_t Stamp = 0;
        int Value = 0;
        uint8_t State = 0;
    };
    // The low address bits hardly vary because of alignment, so they are dropped. The product is
    // shifted by 32 because its upper bits are better mixed than the low ones that the mask would
    // otherwise pick.
    static size_t Hash(const TMatch *line)
    {
        return size_t((uint64_t(uintptr_t(line)) >> 4) * 0x9E3779B97F4A7C15ull >> 32);
    }
    // Linear probing that stops at the first slot with another stamp. It relies on two rules of
    // Put and Grow: the size is a power of two, so the mask works, and at least half the slots are
    // free, so the loop ends.
    const TSlot *Find(const TMatch *line) const
    {
        if (FSlots.empty())
            return nullptr;
        const size_t mask = FSlots.size() - 1;
        for (size_t i = Hash(line) & mask;; i = (i + 1) & mask) {
            const TSlot &s = FSlots[i];
            if (s.Stamp != FStamp)
                return nullptr;
            if (s.Line == line)
                return &s;
        }
    }
    void Put(const TMatch *line, uint8_t state, int value)
    {
        // Must come before the mask is taken, since growing changes the size. It also creates the
        // first table: with no slots, 2 * 1 > 0. A table of 64 slots grows when 32 are in use.
        if (2 * (FCount + 1) > FSlots.size())
            Grow();
        const size_t mask = FSlots.size() - 1;
        for (size_t i = Hash(line) & mask;; i = (i + 1) & mask) {
            TSlot &s = FSlots[i];
            if (s.Stamp != FStamp) {
                s = TSlot{line, FStamp, value, state};
                ++FCount;
                return;
            }
            if (s.Line == line) {
                s.State = state;
                s.Value = value;
                return;
            }
        }
    }
    void Grow()
    {
        // The live slots are copied out because assign wipes the table, and put back one by one
        // because their places depend on the new mask. Put counts them again, hence FCount = 0.
        // They fill at most about a quarter of the doubled table, so Put does not call Grow again
        // from here.
        std::vector<TSlot> kept;
        kept.reserve(FCount);
        for (const TSlot &s : FSlots)
            if (s.Stamp == FStamp)
                kept.push_back(s);
        FSlots.assign(std::max<size_t>(64, 2 * FSlots.size()), TSlot{});
        FStamp = 1;
        FCount = 0;
        for (const TSlot &s : kept)
            Put(s.Line, s.State, s.Value);
    }

    std::vector<TSlot> FSlots;
    uint32_t FStamp = 1;
    size_t FCount = 0;
};

// A line decided (an entry, a link or a winner) delivers what it holds.
bool IsDecidedLine(const TMatch *line)
{
    return line->Entry() || line->Link() || line->Winner() != WinnerNone;
}

int DecidedLineValue(const TMatch *line)
{
    return (line->Entry() || line->Link()) ? 1 : 0;
}

// What the walk below gives, without its tables, for a line that is
// decided and for one whose sources are all decided: most lines are one of
// the two. False when the walk is needed.
bool ShortEntryCount(const TMatch *root, int &count)
{
    if (IsDecidedLine(root)) {
        count = DecidedLineValue(root);
        return true;
    }
    // A missing source counts as decided with nothing to deliver, so a line without any sources
    // ends here with 0.
    if ((!root->Source1 || IsDecidedLine(root->Source1)) && (!root->Source2 || IsDecidedLine(root->Source2))) {
        int sum = 0;
        for (const TMatch *source : {root->Source1, root->Source2})
            if (source)
                sum += DecidedLineValue(source);
        // One of the entries goes on as the winner, so a loser line gets one fewer: two entries
        // give 2 - 1 = 1, an entry and a bye 1 - 0 - 1 = 0. Two byes give -1, which the test for
        // less than 1 in PlayableBy also rejects.
        count = root->IsLoser() ? sum - 1 : sum;
        return true;
    }
    return false;
}

// A line's frame is handled twice: first to push its sources, then, with Expanded set, to add up
// their values.
struct TEntryWalkFrame {
    const TMatch *Line;
    bool Expanded;
};

// The walk of PossibleEntryCount from root, without recursion, over states
// that may already hold the values of lines walked before. A source met
// again on the current path (a cyclic structure) delivers nothing; meeting
// one sets cyclic. Leaves root's value in states.
void WalkPossibleEntries(const TMatch *root, TLineStates &states, std::vector<TEntryWalkFrame> &stack, bool &cyclic)
{
    stack.clear();
    stack.push_back({root, false});
    while (!stack.empty()) {
        // Copied out rather than held as a reference, because push_back below can move the stack's
        // storage.
        const TMatch *line = stack.back().Line;
        // Two lines can push the same source before it is expanded. The upper frame values it, and
        // the lower one is dropped here.
        if (states.HasValue(line)) {
            stack.pop_back();
            continue;
        }
        if (IsDecidedLine(line)) {
            states.SetValue(line, DecidedLineValue(line));
            stack.pop_back();
            continue;
        }
        if (!stack.back().Expanded) {
            stack.back().Expanded = true;
            states.SetOnPath(line);
            for (const TMatch *source : {line->Source1, line->Source2}) {
                if (!source)
                    continue;
                // Unseen sources are pushed above this frame and get their values before it is on
                // top again. A source that is seen but has no value is still being worked on
                // further down the stack, so it closes a cycle.
                if (states.IsUnseen(source))
                    stack.push_back({source, false});
                else if (!states.HasValue(source))
                    cyclic = true;
            }
            continue;
        }
        // Counts add up through the rounds: if both sources are undecided and each is fed by two
        // entries, they hold 2 each and this line gets 4.
        int sum = 0;
        for (const TMatch *source : {line->Source1, line->Source2})
            if (source)
                sum += states.ValueOr0(source);
        if (line->IsLoser())
            sum -= 1;
        // Its value takes it off the path.
        states.SetValue(line, sum);
        stack.pop_back();
    }
}

// How many entries the line can still deliver: 1 with an entry or a link,
// 0 when decided without one, else what its sources can deliver (less one
// on a loser line).
int PossibleEntryCount(const TMatch *root)
{
    // A missing source delivers nothing, so PlayableBy rejects a line that lacks one.
    if (!root)
        return 0;
    int count = 0;
    if (ShortEntryCount(root, count))
        return count;
    // Scratch space of the walk, kept from one call to the next: most
    // classifications walk a few lines, and a fresh pair of node-based
    // tables per call cost more than the walk.
    thread_local TLineStates states;
    thread_local std::vector<TEntryWalkFrame> stack;
    // Entries, links and winners may have changed since the last call, so no earlier value may be
    // reused.
    states.Clear();
    bool cyclic = false;
    WalkPossibleEntries(root, states, stack, cyclic);
    return states.ValueOr0(root);
}

// The rule of IsPlayable over a count of the entries a line can deliver.
template <typename EntryCount>
bool PlayableBy(const TMatch &line, EntryCount possibleEntries)
{
    // Both counting functions answer 0 for null, so past this test Source1 and Source2 exist and
    // can be dereferenced below.
    if (possibleEntries(line.Source1) < 1 || possibleEntries(line.Source2) < 1)
        return false;
    const TDraw *draw = line.Draw();
    // In a first-match consolation the count alone does not decide for a cell above the main block
    // whose Source2 is a loser line with two levels of Source1 behind it. That loser line must
    // also have an open feeder by the count of OpenFeederCount.
    if (line.Planning > 100000 && line.Source2->IsLoser() && draw && draw->Consolation == ConsolationTypeFirstMatch &&
        line.Source2->Source1 && line.Source2->Source1->Source1)
        return line.Source2->OpenFeederCount() != 0;
    return true;
}
} // namespace MatchEntryWalk

bool TMatch::IsPlayable() const
{
    return MatchEntryWalk::PlayableBy(*this, MatchEntryWalk::PossibleEntryCount);
}

// The values of the lines walked so far. A line's value does not depend on
// where a walk came from as long as no cycle passes through it; once a walk
// meets one, the values are dropped and every line is walked on its own.
struct TPlayableLines::TWalk {
    MatchEntryWalk::TLineStates States;
    std::vector<MatchEntryWalk::TEntryWalkFrame> Stack;
    bool Cyclic = false;
};

TPlayableLines::TPlayableLines() : FWalk(std::make_unique<TWalk>())
{
    FWalk->States.Clear();
}

TPlayableLines::~TPlayableLines() = default;

// The values of walked lines stay in FWalk for later calls, so one object serves only while
// entries, links, winners and sources do not change. After a change, use a new object.
bool TPlayableLines::IsPlayable(const TMatch &line)
{
    return MatchEntryWalk::PlayableBy(line, [this](const TMatch *source) { return PossibleEntries(source); });
}

int TPlayableLines::PossibleEntries(const TMatch *line)
{
    if (!line)
        return 0;
    int count = 0;
    if (MatchEntryWalk::ShortEntryCount(line, count))
        return count;
    // Cyclic is not reset in these methods, so after one cycle each line that needs a walk gets
    // one of its own.
    if (FWalk->Cyclic)
        return MatchEntryWalk::PossibleEntryCount(line);
    MatchEntryWalk::WalkPossibleEntries(line, FWalk->States, FWalk->Stack, FWalk->Cyclic);
    if (FWalk->Cyclic) {
        // Values found in a walk that met a cycle depend on where it started. They are discarded,
        // and this line is counted again in separate tables.
        FWalk->States.Clear();
        return MatchEntryWalk::PossibleEntryCount(line);
    }
    return FWalk->States.ValueOr0(line);
}

// A source with both a winner and a score status counts as one. Otherwise its feeders without
// entry or link count one each, provided it has a Source1. One such decided source and another
// with two empty feeders give 1 + 2 = 3; the highest result is 4.
int TMatch::OpenFeederCount() const
{
    int n = 0;
    for (const TMatch *source : {Source1, Source2}) {
        if (!source)
            continue;
        if (source->Winner() != WinnerNone && source->ScoreStatus() != ScoreStatusNone) {
            ++n;
            continue;
        }
        if (!source->Source1)
            continue;
        for (const TMatch *feeder : {source->Source1, source->Source2})
            if (feeder && !feeder->Entry() && !feeder->Link())
                ++n;
    }
    return n;
}

TMatch *TMatch::GetReverseMatch() const
{
    if (!FDraw)
        return nullptr;
    auto at = [this](int planning) { return FDraw->Matches.ItemByDrawPlanning(FDraw->ID, planning); };
    const int row = Planning / 1000;
    const int column = Planning % 1000;
    const int size = FDraw->DrawSize;
    switch (FDraw->DrawType) {
    case DrawTypeRoundRobin:
        // Row and column change places: 2003 mirrors 3002.
        return at(column * 1000 + row);
    case DrawTypeRoundRobin3Times:
        // Only the columns beyond the first DrawSize are mirrored, with the offset taken off
        // before the swap and put back after it. With size 4, 1006 gives (6 - 4) * 1000 + 1 + 4 =
        // 2005, and 2005 leads back to 1006.
        return column > size ? at((column - size) * 1000 + row + size) : nullptr;
    case DrawTypeRoundRobin5Times:
        // The same swap with an offset of 2 * DrawSize: with size 4, 1010 and 2009 mirror each
        // other.
        return column > 2 * size ? at((column - 2 * size) * 1000 + row + 2 * size) : nullptr;
    case DrawTypeSwiss:
        if (!Source1 || !Source2)
            return nullptr;
        // The mirror is in the opponent's row and the same column: cell 1003 with sources 1000 and
        // 4000 gives 4003. Whichever source lies in this row is the own line, so the other one is
        // the opponent.
        if (Source1->Planning / 1000 == row)
            return at(Source2->Planning + column);
        if (Source2->Planning / 1000 == row)
            return at(Source1->Planning + column);
        return nullptr;
    case DrawTypeKnockOut:
    case DrawTypeKnockOutAllPlaces:
    case DrawTypeCompass:
    case DrawTypeQualifying:
    case DrawTypeMatchPlay:
    case DrawTypeContinuous:
    case DrawTypeDoubleElimination:
    case DrawTypeKnockOutInlineConsolation:
    case DrawTypeRoundsFromLastRow:
    case DrawTypeDoubleEliminationConsFinal:
        if (!Source1)
            return nullptr;
        // Here the reverse is the other cell that Source1 feeds: its loser cell when this one
        // takes the winner, and the other way round.
        if (Source1->WinnerTo == this)
            return Source1->LoserTo;
        if (Source1->LoserTo == this)
            return Source1->WinnerTo;
        return nullptr;
    default:
        return nullptr;
    }
}

// Called on a pool's entry line. IsMatch drops the mirrored cells, so a pairing is not listed
// twice. Outside a pool the list is left as it was, not emptied.
void TMatch::GetPouleMatches(TMatchList &matchList) const
{
    if (!FDraw || !FDraw->IsRoundRobin())
        return;
    matchList.Clear();
    for (TMatch *m : FDraw->Matches)
        if (m && (m->Source1 == this || m->Source2 == this) && m->IsMatch())
            matchList.Add(m);
}

// A bye in a Swiss pool is a cell with this line as Source1 and no Source2. For other draw types
// the list keeps its contents.
void TMatch::GetSwissByeMatches(TMatchList &matchList) const
{
    if (!FDraw || FDraw->DrawType != DrawTypeSwiss)
        return;
    matchList.Clear();
    for (TMatch *m : FDraw->Matches)
        if (m && m->Source1 == this && !m->Source2)
            matchList.Add(m);
}

int TMatch::LineNr() const
{
    if (FDraw && FDraw->IsRoundRobin())
        return Planning / 1000;
    return Planning % 1000;
}

// ---------------------------------------------------------------------------
// Requests to the user interface

void TMatch::Show()
{
    if (Tournament() && Tournament()->OnShowMatch)
        Tournament()->OnShowMatch(this);
}

void TMatch::ShowOOP()
{
    if (Tournament() && Tournament()->OnShowOOPMatch)
        Tournament()->OnShowOOPMatch(this);
}

void TMatch::ShowInDraw()
{
    if (Tournament() && Tournament()->OnShowMatchInDraw)
        Tournament()->OnShowMatchInDraw(this);
}

// The ranking is redone whether or not a handler is set, since the dialog may have changed the
// result.
void TMatch::Properties()
{
    if (Tournament() && Tournament()->OnMatchProperties)
        Tournament()->OnMatchProperties(this);
    RankAndInvalidateDraw();
}

void TMatch::Plan()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // Without days there is nothing to plan on, so the handler is not called.
    if (t->TournamentDays->Count() == 0) {
        ShowModelMessage(QStringLiteral("This tournament does not have any days to schedule matches.\r\n"
                                        "Please check the tournament properties."));
        return;
    }
    if (t->OnPlanEvent)
        t->OnPlanEvent(this);
    if (FDraw)
        FDraw->Invalidate();
}

// With MS as the abbreviation, a qualifying knock-out gives MSQ and a qualifying pool MS RR. The C
// is added independently, so a consolation match within qualifying gives MSQC.
QString TMatch::ShortEventName() const
{
    if (!FDraw || !FDraw->Event)
        return QString();
    QString name = MatchTypeAbbreviation(FDraw->Event->MatchType());
    const int stageType = FDraw->Stage ? FDraw->Stage->StageType : StageTypeNone;
    if (stageType == StageTypeQualifying)
        name += FDraw->IsRoundRobin() ? QStringLiteral(" RR") : QStringLiteral("Q");
    if (MatchDrawType() == MatchDrawTypeConsolation || stageType == StageTypeConsolation)
        name += u'C';
    return name;
}

void TMatch::RankAndInvalidateDraw()
{
    if (!FDraw)
        return;
    // Ranks first, so that the redraw shows the new standings.
    FDraw->CalculateRanking();
    FDraw->Invalidate();
}

// ---------------------------------------------------------------------------
// TMatches

TMatch *TMatches::ItemByForeignID(const QString &foreignID) const
{
    // Characters up to the space count as blank, and an empty text stays blank too. Without this
    // test, such a search could return a match that simply has no foreign ID.
    bool blank = true;
    for (QChar c : foreignID)
        blank = blank && c.unicode() <= u' ';
    if (blank)
        return nullptr;
    for (TMatch *m : *this)
        if (SameText(m->ForeignID, foreignID))
            return m;
    return nullptr;
}

// A linear search that returns the first hit and passes over matches without a draw. Planning
// numbers of 0 or less find nothing.
TMatch *TMatches::MatchByDrawPlanning(int drawID, int planning) const
{
    if (planning <= 0)
        return nullptr;
    for (TMatch *m : *this)
        if (m->Draw() && m->Draw()->ID == drawID && m->Planning == planning)
            return m;
    return nullptr;
}
