// Draws of the tournament made from generated structures: the cells, the
// entries on their lines and the links between draws.

#include "model/draws/draw_generator.h"

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/competition/stage.h"
#include "model/draws/bye_tables.h"
#include "model/draws/draw.h"
#include "model/draws/draw_setting.h"
#include "model/draws/draw_structure.h"
#include "model/draws/match.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/stage_types.h"

#include <QHash>

#include <algorithm>

using namespace DrawPlanning;

namespace {

// Appends the other generator's records to the list (the consolation
// makers empty their own list first).
void AppendAll(TDrawGenerator &into, const TDrawGenerator &from)
{
    // Only the five planning numbers are handed over. The copied record does not take over the
    // Code of its original.
    for (const TDBMatch *m : from.DBMatches)
        into.DBMatches.Add(m->Planning, m->Source1, m->Source2, m->WinnerTo, m->LoserTo);
}

// Adds the consolation cells behind the main cells already in the generator. They are built in a
// separate generator, because a consolation maker run on the caller's generator would wipe out the
// main part. False means an unknown consolation kind; a maker that yields no records still counts
// as success and leaves just the main cells.
bool MakeConsolation(const TDraw &draw, TDrawGenerator &generator)
{
    TDrawGenerator c;
    switch (draw.Consolation) {
    case ConsolationTypeNone:
        return true;
    case ConsolationTypeFirstRound:
        c.MakeConsolationFirstRound(draw.DrawSize);
        break;
    case ConsolationTypeFirstMatch:
        c.MakeConsolationFirstMatch(draw.DrawSize);
        break;
    case ConsolationTypeFullFeedIn:
        c.MakeConsolationFullFeedIn(draw.DrawSize, draw.LastFeedInRound());
        break;
    case ConsolationTypeCustom:
        c.MakeConsolationCustom(draw.DrawSize, draw.ConsolationSize);
        break;
    case ConsolationTypeTriplePlate:
        c.MakeConsolationTriplePlate(draw.DrawSize);
        break;
    case ConsolationTypeRepechageSemiFinalists:
        c.MakeConsolationRepechage(draw.DrawSize);
        break;
    case ConsolationTypeRepechageAllRounds:
        c.MakeConsolationFullRepechage(draw.DrawSize);
        break;
    default:
        return false;
    }
    AppendAll(generator, c);
    return true;
}

// The entry lines of a draw that take `count` more entries, in the order
// they are filled: a knock-out of a bracket size leaves as many lines
// empty as it will have byes, those with the bye numbers 1, 2 ...
std::vector<TMatch *> FreeLines(const TDraw *draw, int count)
{
    // The result may hold more lines than `count`, because lines are held back only for byes: a
    // pool of 4 places asked for 3 entries returns all 4. Callers must stop at the end of their
    // own list.
    std::vector<TMatch *> lines;
    const int size = draw->DrawSize;
    int taken = 0;
    // Lines that already hold an entry or a link count as filled, so a draw can be filled in
    // several steps without reserving too many byes.
    for (int line = 1; line <= size; ++line)
        if (const TMatch *m = draw->EntryMatchByLineNr(line); m && (m->Entry() || m->Link()))
            ++taken;
    // Without a table, as for any draw that is not a knock-out, no line is held back.
    const std::vector<int> *byes = draw->IsElimination() ? ByeTable(size) : nullptr;
    // One element more than there are lines, so that line numbers from 1 index it directly. A
    // negative size is treated as 0.
    std::vector<bool> bye(static_cast<size_t>(std::max(size, 0)) + 1, false);
    if (byes && taken + count < size) {
        // The table is read from its end, where bye number 1 stands. With 8 lines, none taken, and
        // 5 entries, numByes is 3 and the last three positions of the table stay empty.
        const int numByes = size - taken - count;
        for (int k = 0; k < numByes; ++k) {
            const int position = (*byes)[byes->size() - 1 - static_cast<size_t>(k)];
            if (position >= 1 && position <= size)
                bye[static_cast<size_t>(position)] = true;
        }
    }
    for (int line = 1; line <= size; ++line) {
        if (bye[static_cast<size_t>(line)])
            continue;
        if (TMatch *m = draw->EntryMatchByLineNr(line))
            if (!m->Entry() && !m->Link())
                lines.push_back(m);
    }
    return lines;
}

// Doubles from 2 until the count fits: 5 gives 8, and 1 still gives 2. Above MaxLines the result
// stays at MaxLines, so a larger field does not fit and PlaceEntries leaves the surplus out.
int SmallestBracket(int count)
{
    int size = 2;
    while (size < count && size < TDrawGenerator::MaxLines)
        size *= 2;
    return size;
}

QString PoolName(int index)
{
    // "Pool A" .. "Pool Z", then "Pool 27" ...
    if (index < 26)
        return QStringLiteral("Pool ") + QChar(u'A' + index);
    return QStringLiteral("Pool %1").arg(index + 1);
}

} // namespace

// Works in three passes. All cells are made first, since a record may refer to one further down
// the list; then the numbers are turned into pointers; the loser lines come last because they
// compare WinnerTo pointers that must already be set.
int AddGeneratedCells(TDraw *draw, const TDBMatches &cells)
{
    TTournament *t = draw ? draw->Tournament() : nullptr;
    if (!t)
        return 0;
    // Cells the draw already has are entered first, so new records can refer to them. If a
    // planning number occurs twice, the first cell found keeps it and references lead there.
    QHash<int, TMatch *> byPlanning;
    for (TMatch *m : draw->Matches)
        if (m && !byPlanning.contains(m->Planning))
            byPlanning.insert(m->Planning, m);
    std::vector<std::pair<TMatch *, const TDBMatch *>> made;
    made.reserve(static_cast<size_t>(cells.Count()));
    for (const TDBMatch *c : cells) {
        TMatch *m = t->Matches->Add();
        m->Planning = c->Planning;
        m->Code = c->Code;
        m->SetDraw(draw);
        if (!byPlanning.contains(c->Planning))
            byPlanning.insert(c->Planning, m);
        made.emplace_back(m, c);
    }
    // 0 stands for no reference and must not be looked up, even if a cell carries planning number
    // 0.
    auto find = [&byPlanning](int planning) { return planning == 0 ? nullptr : byPlanning.value(planning, nullptr); };
    for (auto &[m, c] : made) {
        m->Source1 = find(c->Source1);
        m->Source2 = find(c->Source2);
        m->WinnerTo = find(c->WinnerTo);
        m->LoserTo = find(c->LoserTo);
    }
    for (auto &[m, c] : made) {
        TMatch *s1 = m->Source1, *s2 = m->Source2;
        // Example: semi-finals S1 and S2 feed both the final F and a third-place cell P. For P,
        // both sources have WinnerTo F, which is not P, so their losers go to P. For F itself the
        // last test fails, and nothing is set. A LoserTo given by the record is kept.
        if (s1 && s2 && s1->WinnerTo && s1->WinnerTo == s2->WinnerTo && s1->WinnerTo != m) {
            if (!s1->LoserTo)
                s1->LoserTo = m;
            if (!s2->LoserTo)
                s2->LoserTo = m;
        }
    }
    return static_cast<int>(made.size());
}

bool MakeDrawStructure(const TDraw &draw, TDrawGenerator &generator)
{
    // MakeProgressive appends rather than replaces, so the list has to be empty before the switch.
    // This also leaves it empty when the type is refused.
    generator.DBMatches.Clear();
    const int size = draw.DrawSize;
    switch (draw.DrawType) {
    case DrawTypeKnockOut:
        if (draw.PlayOffSize > 0)
            generator.MakeProgressive(size, 1, draw.PlayOffSize, 0);
        else
            generator.MakeElimination(size);
        break;
    case DrawTypeKnockOutAllPlaces:
        // Without a play-off size every place is played off: 16 lines give 16 places.
        generator.MakeProgressive(size, 1, draw.PlayOffSize > 0 ? draw.PlayOffSize : size, 0);
        break;
    case DrawTypeQualifying:
        generator.MakeQualifying(size, draw.DrawEndSize);
        break;
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
        generator.MakeRoundRobin(size, PoolRepetitions(draw.DrawType));
        break;
    case DrawTypeSwiss:
        generator.MakeSwissLadder(size, draw.DrawRounds);
        break;
    case DrawTypeCompass:
        generator.MakeCompass(size);
        break;
    case DrawTypeMatchPlay:
        generator.MakeMatchplay(size);
        break;
    case DrawTypeContinuous:
        generator.MakeContinuous(size);
        break;
    case DrawTypeDoubleElimination:
    case DrawTypeDoubleEliminationConsFinal:
        generator.MakeDoubleElimination(size);
        break;
    default:
        return false;
    }
    // The makers signal an unsupported size by an empty list, which is turned into a failure here.
    if (generator.DBMatches.Count() == 0)
        return false;
    // For other draw types a Consolation value is ignored. An unknown kind here rejects the whole
    // structure instead of leaving a main part without its consolation.
    if (draw.DrawType == DrawTypeKnockOut || draw.DrawType == DrawTypeQualifying) {
        if (!MakeConsolation(draw, generator)) {
            generator.DBMatches.Clear();
            return false;
        }
    }
    return true;
}

TDraw *AddGeneratedDraw(TEvent *event, TStage *stage, const TDrawSetting &setting)
{
    TTournament *t = event ? event->Tournament() : nullptr;
    if (!t)
        return nullptr;
    // The structure is made on a draw outside the tournament first, so a
    // setting that cannot be generated leaves the tournament untouched.
    TDraw probe;
    probe.DrawType = setting.DrawType;
    probe.DrawSize = setting.DrawSize;
    probe.DrawEndSize = setting.DrawEndSize;
    probe.PlayOffSize = setting.PlayOffSize;
    probe.Consolation = setting.Consolation;
    probe.ConsolationPlayOffSize = setting.ConsolationPlayOffSize;
    probe.SetLastFeedInRound(setting.LastFeedInRound);
    TDrawGenerator generator;
    if (!MakeDrawStructure(probe, generator))
        return nullptr;

    // From here on the tournament is changed. The settings come from the probe, so the draw's
    // fields agree with those its cells were generated from.
    TDraw *draw = t->Draws->Add();
    draw->Name = setting.Name;
    draw->DrawType = probe.DrawType;
    draw->DrawSize = probe.DrawSize;
    draw->DrawEndSize = probe.DrawEndSize;
    draw->PlayOffSize = probe.PlayOffSize;
    draw->Consolation = probe.Consolation;
    draw->ConsolationPlayOffSize = probe.ConsolationPlayOffSize;
    draw->SetLastFeedInRound(setting.LastFeedInRound);
    draw->Position = setting.Position;
    draw->SetEvent(event);
    draw->SetStage(stage);
    AddGeneratedCells(draw, generator.DBMatches);
    draw->InitRoundNrs();
    draw->InitRoundNames();
    draw->InitMatchNrs();
    return draw;
}

int PlaceEntries(TDraw *draw, const std::vector<TEntry *> &entries)
{
    if (!draw)
        return 0;
    // Null entries are included in this count, so they reduce the number of byes although they
    // take no line.
    const std::vector<TMatch *> lines = FreeLines(draw, static_cast<int>(entries.size()));
    int placed = 0;
    for (TEntry *e : entries) {
        if (!e)
            continue;
        if (placed >= static_cast<int>(lines.size()))
            break;
        // The index advances only when an entry is placed, so a null in the list leaves no gap
        // between its neighbours.
        lines[static_cast<size_t>(placed++)]->SetEntry(e);
    }
    return placed;
}

TLink *LinkRanking(TDraw *sourceDraw, int sourceRanking, TMatch *targetLine)
{
    TTournament *t = sourceDraw ? sourceDraw->Tournament() : nullptr;
    // Checked before anything is added, so a missing target leaves no link without a line in the
    // tournament.
    if (!t || !targetLine)
        return nullptr;
    TLink *link = t->Links->Add();
    link->SetSourceDraw(sourceDraw);
    link->SourceRanking = sourceRanking;
    link->InternalSourceRanking = sourceRanking;
    targetLine->SetLink(link);
    link->GenerateName();
    return link;
}

TDraw *GenerateEventDraw(TEvent *event, const std::vector<TEntry *> &entries, const TEventDrawPlan &plan)
{
    if (!event || !event->Tournament() || entries.empty())
        return nullptr;
    TStage *mainStage = event->CheckStages();
    if (!mainStage)
        return nullptr;
    const int count = static_cast<int>(entries.size());
    // Pools need more entries than one pool can hold and a knock-out as final draw. With PoolSize
    // 4, 8 entries make pools but 4 go straight into a single draw. The first test also keeps the
    // division below from dividing by zero.
    const bool pools = plan.PoolSize > 1 && count > plan.PoolSize && IsElimination(plan.DrawType);

    if (!pools) {
        TDrawSetting setting;
        setting.Name = event->Name;
        setting.DrawType = static_cast<unsigned char>(plan.DrawType);
        setting.DrawSize =
            plan.DrawSize > 0 ? plan.DrawSize : (IsRoundRobin(plan.DrawType) ? count : SmallestBracket(count));
        setting.Consolation = plan.Consolation;
        setting.PlayOffSize = plan.PlayOffSize;
        TDraw *draw = AddGeneratedDraw(event, mainStage, setting);
        if (draw)
            PlaceEntries(draw, entries);
        return draw;
    }

    // Pools of at most PoolSize places, the entries dealt to them in turn.
    const int numPools = (count + plan.PoolSize - 1) / plan.PoolSize;
    // At least one place of each pool leads on, even if the plan says 0.
    const int qualifiers = std::max(plan.Qualifiers, 1);
    // The number of pools is rounded up: 10 entries with PoolSize 4 give (10 + 3) / 4 = 3 pools.
    // Dealing by i % 3 then fills them with 4, 3 and 3, so sizes differ by at most one and the
    // first three entries land in different pools.
    std::vector<std::vector<TEntry *>> dealt(static_cast<size_t>(numPools));
    for (int i = 0; i < count; ++i)
        dealt[static_cast<size_t>(i % numPools)].push_back(entries[static_cast<size_t>(i)]);
    // The main draw must hold every qualifier.
    TDrawSetting mainSetting;
    mainSetting.Name = event->Name;
    mainSetting.DrawType = static_cast<unsigned char>(plan.DrawType);
    // 3 pools with 2 qualifiers each need 6 lines and get a bracket of 8. A size given in the plan
    // is taken as it is, even if too small for all qualifiers.
    mainSetting.DrawSize = plan.DrawSize > 0 ? plan.DrawSize : SmallestBracket(numPools * qualifiers);
    mainSetting.Consolation = plan.Consolation;
    mainSetting.PlayOffSize = plan.PlayOffSize;
    // Made before the pools, so that a final draw that cannot be generated ends the work before
    // any group stage or pool exists.
    TDraw *mainDraw = AddGeneratedDraw(event, mainStage, mainSetting);
    if (!mainDraw)
        return nullptr;
    TStage *groupStage = event->InsertStageTypeBefore(StageTypeGroup, mainStage);
    std::vector<TDraw *> poolDraws;
    for (int i = 0; i < numPools; ++i) {
        TDrawSetting setting;
        setting.Name = PoolName(i);
        setting.DrawType = DrawTypeRoundRobin;
        setting.DrawSize = static_cast<int>(dealt[static_cast<size_t>(i)].size());
        TDraw *pool = AddGeneratedDraw(event, groupStage, setting);
        // A pool that cannot be generated is passed over: its entries are not placed and it
        // supplies no qualifiers.
        if (!pool)
            continue;
        PlaceEntries(pool, dealt[static_cast<size_t>(i)]);
        poolDraws.push_back(pool);
    }
    // The qualifiers in line order. Two from each of an even number of
    // pools cross over: pool A's winner meets pool B's runner-up in one
    // half and B's winner meets A's runner-up in the other, so that two of
    // one pool can meet only in the final. Otherwise the winners come
    // first, then the runners-up in reverse pool order, and so on.
    std::vector<std::pair<TDraw *, int>> order;
    const int numPoolDraws = static_cast<int>(poolDraws.size());
    // k ^ 1 swaps neighbours (0 with 1, 2 with 3), which is why the number of pools must be even;
    // otherwise the last index would run past the end. Four pools give A1 B2 C1 D2, then B1 A2 D1
    // C2.
    if (qualifiers == 2 && numPoolDraws % 2 == 0) {
        for (int parity = 0; parity < 2; ++parity)
            for (int k = parity; k < numPoolDraws; k += 2) {
                order.emplace_back(poolDraws[static_cast<size_t>(k)], 1);
                order.emplace_back(poolDraws[static_cast<size_t>(k ^ 1)], 2);
            }
    } else {
        // Odd ranks run forwards and even ranks backwards: three pools with two qualifiers give A1
        // B1 C1 C2 B2 A2.
        for (int rank = 1; rank <= qualifiers; ++rank)
            for (int k = 0; k < numPoolDraws; ++k)
                order.emplace_back(poolDraws[static_cast<size_t>(rank % 2 == 1 ? k : numPoolDraws - 1 - k)], rank);
    }
    // Drops ranks a smaller pool does not have: with pools of 4, 3 and 3 and four qualifiers, the
    // fourth places of the last two go, leaving 10. This must precede FreeLines, which works out
    // the byes from the number of qualifiers.
    std::erase_if(order, [](const std::pair<TDraw *, int> &q) { return q.second > q.first->DrawSize; });
    const std::vector<TMatch *> lines =
        FreeLines(mainDraw, std::min(static_cast<int>(order.size()), mainDraw->DrawSize));
    // Either list may be the shorter one. If the draw has too few lines, the qualifiers at the end
    // of the order get no link.
    for (size_t i = 0; i < order.size() && i < lines.size(); ++i)
        LinkRanking(order[i].first, order[i].second, lines[i]);
    return mainDraw;
}
