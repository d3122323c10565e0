// TDraw: the consolations that are wired by results (triple plate and
// repechage), re-linked after every result, and the removal of a draw's
// consolation part, its consolation play-off and its links.

#include "model/draws/bye_rules.h"
#include "model/draws/draw.h"

#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/winners.h"

#include "model/competition/link.h"
#include "model/draws/draw_generator.h"
#include "model/draws/draw_structure.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"

#include <QHash>

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The draw's cells by planning number (the first cell of each number), so
// that a re-linking reads only cells the structure has.
class TCellIndex {
public:
    explicit TCellIndex(const TMatchList &cells)
    {
        for (TMatch *m : cells)
            if (m && !FCells.contains(m->Planning))
                FCells.insert(m->Planning, m);
    }
    TMatch *At(int planning) const { return planning > 0 ? FCells.value(planning, nullptr) : nullptr; }

private:
    QHash<int, TMatch *> FCells;
};

// Line P takes the sources of cell M and both of M's sources send their
// loser to P: the loser of the match played in M is placed on P.
void LinkLoserLine(TMatch *p, TMatch *m)
{
    if (!p || !m || p == m)
        return;
    p->Source1 = m->Source1;
    p->Source2 = m->Source2;
    if (m->Source1)
        m->Source1->LoserTo = p;
    if (m->Source2)
        m->Source2->LoserTo = p;
}

bool HoldsEntryOrLink(const TMatch *line)
{
    return line && (line->Entry() || line->Link());
}

// The repechage of the semi-finalists' victims (a knock-out of 2^r lines).
// The lines that take the semi-final losers.
constexpr int RepechageSemiFinalLoserLines[2] = {102002, 102004};

// The loser line of the n-th victim (n from 0, the earliest round first)
// of semi-finalist k, the victim standing in `row`. The 8-line structure
// has one victim per semi-finalist, in row 103, line k + 1; every larger
// one two lines per semi-finalist in the victims' rows. 0: no such line.
int RepechageVictimLine(int r, int k, int n, int row)
{
    if (r == 3)
        return n == 0 ? 100000 + (row - 1) * 1000 + k + 1 : 0;
    return n == 0 ? 100000 + (row - 1) * 1000 + 2 * k + 1 : 100000 + row * 1000 + 2 * k + 2;
}

// Every line that semi-finalist k's victims can take, the earliest round's
// first.
std::vector<int> RepechageLinesOf(int r, int k)
{
    std::vector<int> lines;
    for (int i = 0; i <= 10; ++i) {
        const int row = r + 1 - i;
        if (row <= 3)
            break;
        if (const int planning = RepechageVictimLine(r, k, i == 0 ? 0 : 1, row); planning > 0)
            lines.push_back(planning);
    }
    return lines;
}

bool IsRepechageMainMatch(const TMatch *m, int minRow)
{
    return m && m->Planning < 100000 && m->Planning / 1000 >= minRow && m->IsMatch() &&
           m->MatchDrawType() == MatchDrawTypeMain;
}

// The semi-finalists, in the order of the cells: the winners of the main
// cells of row 3 (null where not decided yet).
std::vector<TEntry *> RepechageSemiFinalists(const TMatchList &cells)
{
    std::vector<TEntry *> semiFinalists;
    for (const TMatch *m : cells)
        if (IsRepechageMainMatch(m, 3) && m->Planning / 1000 == 3)
            semiFinalists.push_back(m->Entry());
    return semiFinalists;
}

// The line of the side that lost the match played in M; null without a
// side winner.
TMatch *LosingSide(const TMatch *m)
{
    if (m->Winner() == WinnerSide1)
        return m->Source2;
    if (m->Winner() == WinnerSide2)
        return m->Source1;
    return nullptr;
}

// Line n (1-based) of a plate; null beyond the plate or for a missing cell.
TMatch *PlateLine(const std::vector<TMatch *> &plate, int n)
{
    return n >= 1 && n <= static_cast<int>(plate.size()) ? plate[static_cast<size_t>(n - 1)] : nullptr;
}

// The loser paths of a knock-out that plays off `playOffSize` places: for
// each cell with a loser-to, its planning number and that of its loser
// line, as the draw generator's progressive structure has them (the draw's
// lines, end size 1, the places played off, no offset).
std::vector<std::pair<int, int>> ProgressivePlayOffLoserPaths(int drawSize, int playOffSize)
{
    std::vector<std::pair<int, int>> paths;
    if (drawSize < 1 || drawSize > TDrawGenerator::MaxLines)
        return paths;
    TDrawGenerator generator;
    generator.MakeProgressive(drawSize, 1, playOffSize, 0);
    for (int i = 0; i < generator.DBMatches.Count(); ++i)
        if (const TDBMatch *record = generator.DBMatches.Items(i); record->LoserTo != 0)
            paths.emplace_back(record->Planning, record->LoserTo);
    return paths;
}

} // namespace

int TMatch::EntryMatchesPlayedInTriplePlate() const
{
    int count = 0;
    std::unordered_set<const TMatch *> seen;
    const TMatch *m = this;
    while (m && seen.insert(m).second) {
        if (const TMatch *w = m->WinnerTo) {
            if (w->Source1 == m && w->Source2 && w->Source2->Entry())
                ++count;
            if (w->Source2 == m && w->Source1 && w->Source1->Entry())
                ++count;
        }
        // Back to where the entry came from, until it entered the draw or
        // came in as a loser.
        if (!m->Source1 || m->Source1->LoserTo == m)
            break;
        const TEntry *entry = m->Entry();
        if (entry && m->Source1->Entry() == entry)
            m = m->Source1;
        else if (entry && m->Source2 && m->Source2->Entry() == entry)
            m = m->Source2;
        else
            break;
    }
    return count;
}

void TDraw::UpdateDrawStructure()
{
    if (DrawLoading || IsUpdatingStructure > 0)
        return;
    if (Consolation != ConsolationTypeTriplePlate && Consolation != ConsolationTypeRepechageSemiFinalists)
        return;
    struct TCounter {
        int &Value;
        explicit TCounter(int &value) : Value(value) { ++Value; }
        ~TCounter() { --Value; }
    } counter(IsUpdatingStructure);
    if (Consolation == ConsolationTypeTriplePlate)
        RelinkTriplePlate();
    else
        RelinkRepechage();
}

void TDraw::RelinkTriplePlate()
{
    if (Consolation != ConsolationTypeTriplePlate || DrawLoading)
        return;
    const int r = DrawPlanning::RoundedLog2(DrawSize);
    if (r < 1)
        return;
    const TCellIndex cells(Matches);
    auto mainCell = [&cells](int row, int position) { return cells.At(row * 1000 + position); };
    const bool playOff = PlayOffSize > 0;
    // With places played off, the main cells of row 2 (the semi-finals)
    // send their losers to the play-off, not to the plates.
    auto skipped = [playOff](int row) { return playOff && row == 2; };

    // 1. The third-place play-off.
    TMatch *a = playOff ? cells.At(2003) : nullptr;
    TMatch *b = playOff ? cells.At(2004) : nullptr;

    // 2. Every loser path is laid again.
    for (TMatch *m : Matches)
        if (m)
            m->LoserTo = nullptr;

    // 3. The plate lines, without sources.
    std::vector<TMatch *> plate1, plate2, plate3;
    for (int i = 1; i <= DrawSize / 2; ++i) {
        plate1.push_back(cells.At(100000 + r * 1000 + i));
        plate2.push_back(cells.At(200000 + r * 1000 + i));
    }
    for (int i = 1; i <= DrawSize / 4; ++i)
        plate3.push_back(cells.At(300000 + (r - 1) * 1000 + i));
    for (const auto *plate : {&plate1, &plate2, &plate3}) {
        for (TMatch *line : *plate) {
            if (line) {
                line->Source1 = nullptr;
                line->Source2 = nullptr;
            }
        }
    }

    // 4. First main round: a real match sends its loser to plate 1; a bye
    //    sends nobody.
    if (!skipped(r)) {
        for (int i = 1; i <= DrawSize / 2; ++i) {
            TMatch *m = mainCell(r, i);
            if (!m)
                continue;
            if (HoldsEntryOrLink(m->Source1) && HoldsEntryOrLink(m->Source2)) {
                LinkLoserLine(PlateLine(plate1, i), m);
            } else {
                if (TMatch *line = PlateLine(plate1, i)) {
                    line->Source1 = nullptr;
                    line->Source2 = nullptr;
                }
                if (m->Source1)
                    m->Source1->LoserTo = nullptr;
                if (m->Source2)
                    m->Source2->LoserTo = nullptr;
            }
        }
    }

    // 5. Second main round: a loser with two matches goes to an even line
    //    of plate 2; one whose first match this was fills the plate-1 line
    //    the bye left free.
    if (!skipped(r - 1)) {
        for (int d = 1; d <= DrawSize / 4; ++d) {
            TMatch *m = mainCell(r - 1, d);
            TMatch *loser = m && m->Entry() ? LosingSide(m) : nullptr;
            if (!loser)
                continue;
            const int t = loser->EntryMatchesPlayedInTriplePlate();
            if (t == 2)
                LinkLoserLine(PlateLine(plate2, 2 * d), m);
            else if (t == 1)
                LinkLoserLine(PlateLine(plate1, m->Winner() == WinnerSide1 ? 2 * d : 2 * d - 1), m);
        }
    }

    // 6. Third main round: a loser with two matches goes to plate 2.
    if (!skipped(r - 2)) {
        const int plate2Lines = static_cast<int>(plate2.size());
        for (int e = 1; e <= DrawSize / 8; ++e) {
            TMatch *m = mainCell(r - 2, e);
            TMatch *loser = m && m->Entry() ? LosingSide(m) : nullptr;
            if (loser && loser->EntryMatchesPlayedInTriplePlate() == 2)
                LinkLoserLine(PlateLine(plate2, plate2Lines - 4 * e + 1), m);
        }
    }

    // 7. The semi-final losers play for third place.
    if (playOff) {
        auto feed = [&cells](TMatch *target, int p1, int p2) {
            if (!target)
                return;
            TMatch *s1 = cells.At(p1);
            TMatch *s2 = cells.At(p2);
            if (s1)
                s1->LoserTo = target;
            if (s2)
                s2->LoserTo = target;
            target->Source1 = s1;
            target->Source2 = s2;
        };
        feed(a, 3001, 3002);
        feed(b, 3003, 3004);
    }

    // 8. and 9. A plate-1 loser who played only that plate match moves on
    //    to plate 3.
    for (int e = 1; e <= DrawSize / 4; ++e) {
        TMatch *p = cells.At(100000 + (r - 1) * 1000 + e);
        TMatch *loser = p && p->Entry() ? LosingSide(p) : nullptr;
        if (loser && loser->EntryMatchesPlayedInTriplePlate() == 1)
            LinkLoserLine(PlateLine(plate3, e), p);
    }
    for (int f = 1; f <= DrawSize / 8; ++f) {
        TMatch *p = cells.At(100000 + (r - 2) * 1000 + f);
        TMatch *loser = p && p->Entry() ? LosingSide(p) : nullptr;
        if (loser && loser->EntryMatchesPlayedInTriplePlate() == 1)
            LinkLoserLine(PlateLine(plate3, p->Winner() == WinnerSide1 ? 2 * f : 2 * f - 1), p);
    }

    // 10. The loser paths of the places played off.
    if (playOff) {
        for (const auto &[planning, loserTo] : ProgressivePlayOffLoserPaths(DrawSize, PlayOffSize))
            if (TMatch *m = cells.At(planning))
                m->LoserTo = cells.At(loserTo);
    }

    // 11. The lists follow the new structure.
    if (TTournament *t = Tournament())
        t->ClassifyMatches(Matches);
}

void TDraw::RelinkRepechage()
{
    const int r = DrawPlanning::RoundedLog2(DrawSize);
    if (r < 2)
        return;
    const TCellIndex cells(Matches);
    auto target = [r](int k, int n, int row) { return RepechageVictimLine(r, k, n, row); };
    auto isMainMatch = IsRepechageMainMatch;

    // 1. The semi-finalists: the winners of the main cells of row 3.
    const std::vector<TEntry *> semiFinalists = RepechageSemiFinalists(Matches);

    // 2. Each semi-finalist's victims play on in the repechage.
    for (int k = 0; k < static_cast<int>(semiFinalists.size()); ++k) {
        TEntry *e = semiFinalists[static_cast<size_t>(k)];
        if (e) {
            std::vector<TMatch *> victims;
            for (TMatch *m : Matches) {
                if (!isMainMatch(m, 3) || m->Entry() != e)
                    continue;
                TMatch *beaten = (m->Source1 && m->Source1->Entry() == e) ? m->Source2 : m->Source1;
                if (beaten && std::find(victims.begin(), victims.end(), beaten) == victims.end())
                    victims.push_back(beaten);
            }
            std::sort(victims.begin(), victims.end(),
                      [](const TMatch *x, const TMatch *y) { return x->Planning > y->Planning; });
            for (int n = 0; n < static_cast<int>(victims.size()); ++n) {
                TMatch *c = victims[static_cast<size_t>(n)];
                TMatch *played = c->WinnerTo;
                TMatch *p = cells.At(target(k, n, c->Planning / 1000));
                if (!p || !played || p == played)
                    continue;
                LinkLoserLine(p, played);
                if (p->Entry() != c->Entry())
                    played->ProcessWinner();
            }
        } else {
            for (const int planning : RepechageLinesOf(r, k)) {
                TMatch *p = cells.At(planning);
                if (!p)
                    continue;
                // A line that is empty already stays as it is and is not
                // saved (nor sent) again with every result of the draw.
                bool changed = p->Source1 || p->Source2 || p->Entry();
                for (TMatch *source : {p->Source1, p->Source2})
                    if (source && source->LoserTo == p)
                        source->LoserTo = nullptr;
                p->Source1 = nullptr;
                p->Source2 = nullptr;
                if (p->Entry())
                    p->SetEntry(nullptr);
                if (changed)
                    p->Save();
            }
        }
    }

    // 3. The semi-final losers.
    auto feed = [&cells](int targetPlanning, int p1, int p2) {
        TMatch *target = cells.At(targetPlanning);
        if (!target)
            return;
        TMatch *s1 = cells.At(p1);
        TMatch *s2 = cells.At(p2);
        for (TMatch *s : {s1, s2}) {
            if (s && s->LoserTo != target) {
                s->LoserTo = target;
                s->Save();
            }
        }
        if (target->Source1 != s1 || target->Source2 != s2) {
            target->Source1 = s1;
            target->Source2 = s2;
            target->Save();
        }
    };
    feed(RepechageSemiFinalLoserLines[0], 3003, 3004);
    feed(RepechageSemiFinalLoserLines[1], 3001, 3002);
}

bool AwaitsRepechageEntry(const TDraw &ADraw, const TMatch &ALine)
{
    if (ADraw.Consolation != ConsolationTypeRepechageSemiFinalists || ALine.Draw() != &ADraw ||
        ALine.Planning <= 100000 || ALine.Source1 || ALine.Source2 || ALine.Entry() || ALine.Link())
        return false;
    // The semi-final losers' lines are linked at every re-linking.
    for (const int planning : RepechageSemiFinalLoserLines)
        if (ALine.Planning == planning)
            return true;
    const int r = DrawPlanning::RoundedLog2(ADraw.DrawSize);
    if (r < 2)
        return false;
    // A victim's line waits as long as its semi-finalist is not known.
    const std::vector<TEntry *> semiFinalists = RepechageSemiFinalists(ADraw.Matches);
    for (int k = 0; k < static_cast<int>(semiFinalists.size()); ++k) {
        if (semiFinalists[static_cast<size_t>(k)])
            continue;
        for (const int planning : RepechageLinesOf(r, k))
            if (ALine.Planning == planning)
                return true;
    }
    return false;
}

bool IsFinalBye(const TMatch &ALine)
{
    if (ALine.Entry() || ALine.Link())
        return false;
    // A loser's line whose match is decided and left it empty: the loser
    // was a bye (or stays back), nothing comes any more.
    const TMatch *played = ALine.Source1 ? ALine.Source1->WinnerTo : nullptr;
    if (ALine.IsLoser() && played && played != &ALine && played->Winner() != WinnerNone)
        return true;
    return ALine.HasBye() && !(ALine.Draw() && AwaitsRepechageEntry(*ALine.Draw(), ALine));
}

// ---------------------------------------------------------------------------
// Removals

namespace {

// Sets DrawLoading for the duration of a removal and puts back what was
// there, also when an error passes.
class TDrawLoadingGuard {
public:
    explicit TDrawLoadingGuard(bool &flag) : FFlag(flag), FWas(flag) { FFlag = true; }
    ~TDrawLoadingGuard() { FFlag = FWas; }
    TDrawLoadingGuard(const TDrawLoadingGuard &) = delete;
    TDrawLoadingGuard &operator=(const TDrawLoadingGuard &) = delete;

private:
    bool &FFlag;
    bool FWas;
};

// Every cell whose loser path leads into the removed cells loses it and is
// saved; then the removed cells are deleted, the scan staying at the same
// index after a deletion.
template <typename Removed>
void RemoveCells(TMatchList &matches, Removed removed)
{
    const TMatchList cells = matches;
    for (TMatch *m : cells) {
        if (m && m->LoserTo && removed(m->LoserTo->Planning)) {
            m->LoserTo = nullptr;
            m->Save();
        }
    }
    int i = 0;
    while (i < matches.Count()) {
        TMatch *m = matches.Items(i);
        if (m && removed(m->Planning)) {
            m->Delete();
            if (matches.Items(i) == m)
                ++i; // not taken off the list: passed over rather than met again
        } else {
            ++i;
        }
    }
}

} // namespace

void TDraw::RemoveConsolation()
{
    TDrawLoadingGuard loading(DrawLoading);
    RemoveCells(Matches, [](int planning) { return planning > 100000; });
}

void TDraw::RemoveConsolationPlayoff()
{
    TDrawLoadingGuard loading(DrawLoading);
    RemoveCells(Matches, [](int planning) { return IsConsolationPlayoff(planning); });
}

void TDraw::RemoveLinks()
{
    while (Links.Count() > 0) {
        TLink *l = Links.First();
        l->Delete();
        if (Links.First() == l)
            Links.Delete(0);
    }
}
