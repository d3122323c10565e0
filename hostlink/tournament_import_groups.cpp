// The record groups of the tournament document, read in their fixed order:
// each group's records are made with their collection's Add, get their ID
// first and are linked to the records of earlier groups by the host's IDs.

#include "hostlink/tournament_import.h"

#include "model/base/collections.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/competition/link.h"
#include "model/competition/scoring_format.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/entry_stats.h"
#include "model/draws/match.h"
#include "model/draws/match_warning.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/official.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/people/player_level.h"
#include "model/schedule/court.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/location.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "model/vocabulary/draw_types.h"
#include "xml/dravo_flat.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace {

constexpr int MaxSets = 7;

using TNode = TDravoFlatDoc::TNode;
using TItemId = TDravoFlatDoc::TItemId;

// A set of matches for one walk after another: emptied by a new stamp
// instead of freeing and clearing, since the second pass walks four times
// per match.
class TSeenMatches {
public:
    void Clear()
    {
        if (++FStamp == 0) {
            std::fill(FStamps.begin(), FStamps.end(), 0u);
            FStamp = 1;
        }
        FCount = 0;
    }
    // False when m was in the set already.
    bool Insert(const TMatch *m)
    {
        if (2 * (FCount + 1) > FKeys.size())
            Grow();
        const size_t mask = FKeys.size() - 1;
        for (size_t i = Slot(m) & mask;; i = (i + 1) & mask) {
            if (FStamps[i] != FStamp) {
                FStamps[i] = FStamp;
                FKeys[i] = m;
                ++FCount;
                return true;
            }
            if (FKeys[i] == m)
                return false;
        }
    }

private:
    static size_t Slot(const TMatch *m) { return size_t((uintptr_t(m) >> 4) * 0x9E3779B97F4A7C15ull >> 20); }
    void Grow()
    {
        std::vector<const TMatch *> kept;
        kept.reserve(FCount);
        for (size_t i = 0; i < FKeys.size(); ++i)
            if (FStamps[i] == FStamp)
                kept.push_back(FKeys[i]);
        const size_t size = std::max<size_t>(64, 2 * FKeys.size());
        FKeys.assign(size, nullptr);
        FStamps.assign(size, 0u);
        FStamp = 1;
        FCount = 0;
        for (const TMatch *m : kept)
            Insert(m);
    }

    std::vector<const TMatch *> FKeys;
    std::vector<uint32_t> FStamps;
    uint32_t FStamp = 1;
    size_t FCount = 0;
};

// True when a link from origin to target would close a cycle: target
// reaches origin (or is origin) along next. stack and seen are scratch
// space kept from one call to the next.
template <typename Next>
bool ClosesCycle(const TMatch *origin, TMatch *target, Next next, std::vector<TMatch *> &stack, TSeenMatches &seen)
{
    stack.clear();
    stack.push_back(target);
    seen.Clear();
    while (!stack.empty()) {
        TMatch *m = stack.back();
        stack.pop_back();
        if (!m || !seen.Insert(m))
            continue;
        if (m == origin)
            return true;
        next(m, stack);
    }
    return false;
}

void ForwardLinks(TMatch *m, std::vector<TMatch *> &stack)
{
    stack.push_back(m->WinnerTo);
    stack.push_back(m->LoserTo);
}

void SourceLinks(TMatch *m, std::vector<TMatch *> &stack)
{
    stack.push_back(m->Source1);
    stack.push_back(m->Source2);
}

// The matches of every draw by their planning: what the draw's
// ItemByDrawPlanning finds (the first of its matches with that planning),
// without walking the draw's list for each look-up. One flat table with
// open addressing, at most half full.
class TPlanningIndex {
public:
    explicit TPlanningIndex(const TDraws &draws)
    {
        size_t count = 0;
        for (TDraw *d : draws)
            count += size_t(d->Matches.Count());
        size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        FSlots.assign(size, TSlot{});
        FMask = size - 1;
        for (TDraw *d : draws)
            for (TMatch *m : d->Matches)
                if (m && m->Planning != 0 && m->Draw() && m->Draw()->ID == d->ID)
                    Insert(d, m);
    }
    TMatch *Find(const TDraw *draw, int planning) const
    {
        if (planning == 0)
            return nullptr;
        for (size_t i = Slot(draw, planning);; i = (i + 1) & FMask) {
            const TSlot &s = FSlots[i];
            if (!s.Match)
                return nullptr;
            if (s.Draw == draw && s.Planning == planning)
                return s.Match;
        }
    }

private:
    struct TSlot {
        const TDraw *Draw = nullptr;
        TMatch *Match = nullptr; // null marks a free slot
        int Planning = 0;
    };
    size_t Slot(const TDraw *draw, int planning) const
    {
        const uint64_t key = (uint64_t(uintptr_t(draw)) >> 4) * 0x9E3779B97F4A7C15ull ^ uint32_t(planning);
        return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & FMask;
    }
    // The first match with a planning stays.
    void Insert(const TDraw *draw, TMatch *m)
    {
        for (size_t i = Slot(draw, m->Planning);; i = (i + 1) & FMask) {
            TSlot &s = FSlots[i];
            if (!s.Match) {
                s = TSlot{draw, m, m->Planning};
                return;
            }
            if (s.Draw == draw && s.Planning == m->Planning)
                return;
        }
    }

    std::vector<TSlot> FSlots;
    size_t FMask = 0;
};

// The matches of the second pass by their places there: one flat table
// with open addressing, at most half full; a match's first place stays.
class TMatchNodes {
public:
    explicit TMatchNodes(size_t count)
    {
        size_t size = 16;
        while (size < 2 * count)
            size *= 2;
        FSlots.assign(size, TSlot{});
        FMask = size - 1;
    }
    // False when m has a place already (it keeps that one).
    bool Insert(const TMatch *m, int node)
    {
        for (size_t i = Slot(m);; i = (i + 1) & FMask) {
            TSlot &s = FSlots[i];
            if (!s.Match) {
                s = TSlot{m, node};
                return true;
            }
            if (s.Match == m)
                return false;
        }
    }
    // m's place, -1 for none.
    int Find(const TMatch *m) const
    {
        if (!m)
            return -1;
        for (size_t i = Slot(m);; i = (i + 1) & FMask) {
            const TSlot &s = FSlots[i];
            if (s.Match == m)
                return s.Node;
            if (!s.Match)
                return -1;
        }
    }

private:
    struct TSlot {
        const TMatch *Match = nullptr; // null marks a free slot
        int Node = -1;
    };
    size_t Slot(const TMatch *m) const { return size_t((uintptr_t(m) >> 4) * 0x9E3779B97F4A7C15ull >> 24) & FMask; }

    std::vector<TSlot> FSlots;
    size_t FMask = 0;
};

// Every draw of the tournament is loading for a scope.
class TDrawsLoading {
public:
    explicit TDrawsLoading(TTournament &t) : T(t)
    {
        for (TDraw *d : *T.Draws)
            d->DrawLoading = true;
    }
    ~TDrawsLoading()
    {
        for (TDraw *d : *T.Draws)
            d->DrawLoading = false;
    }
    TDrawsLoading(const TDrawsLoading &) = delete;
    TDrawsLoading &operator=(const TDrawsLoading &) = delete;

private:
    TTournament &T;
};

// Reads one document into one tournament.
class TGroupReader {
public:
    TGroupReader(const TDravoFlatDoc &doc, TNode tournamentNode, TTournament &t,
                 const std::function<void(const QString &)> &log, const std::function<void(int, int)> &progress)
        : FDoc(doc), FNode(tournamentNode), T(t), FLog(log), FProgress(progress),
          FBudget(ImportMemoryBudget(doc.Text().size()) - doc.MemoryUse())
    {
    }

    void ReadAll()
    {
        ChargeRecords();
        StartProgress();
        // Each group with the words a refusal of its texts names.
        auto read = [this](const char *words, void (TGroupReader::*group)()) {
            FReading = QString::fromLatin1(words);
            (this->*group)();
        };
        read("tournament days", &TGroupReader::ReadTournamentDays);
        read("scoring formats", &TGroupReader::ReadScoringFormats);
        read("event schedules", &TGroupReader::ReadEventSchedules);
        read("event schedule blocks", &TGroupReader::ReadEventScheduleBlocks);
        read("districts", &TGroupReader::ReadDistricts);
        read("clubs", &TGroupReader::ReadClubs);
        read("locations", &TGroupReader::ReadLocations);
        read("courts", &TGroupReader::ReadCourts);
        read("officials", &TGroupReader::ReadOfficials);
        read("leagues", &TGroupReader::ReadLeagues);
        read("events", &TGroupReader::ReadEvents);
        read("stages", &TGroupReader::ReadStages);
        read("draws", &TGroupReader::ReadDraws);
        {
            // The document holds each draw's structure as the host keeps
            // it: the entries and links a match is given while it is read
            // must not re-link (and save) a half-read draw.
            const TDrawsLoading loading(T);
            read("players", &TGroupReader::ReadPlayers);
            read("payments", &TGroupReader::ReadPayments);
            read("entries", &TGroupReader::ReadEntries);
            read("stage entries", &TGroupReader::ReadStageEntries);
            read("links", &TGroupReader::ReadLinks);
            read("matches", &TGroupReader::ReadMatches);
        }
        read("courts", &TGroupReader::ReadCourtMatches);
        read("match warnings", &TGroupReader::ReadMatchWarnings);
        read("orders of play", &TGroupReader::ReadOrderOfPlays);
        read("order of play items", &TGroupReader::ReadOrderOfPlayItems);
        LogProblems();
        if (FProgress)
            FProgress(FTotal, FTotal);
    }
    // What the records and their texts were charged.
    qint64 Used() const { return FUsed; }

private:
    template <size_t N>
    static QLatin1StringView Id(const char (&id)[N])
    {
        return QLatin1StringView(id, qsizetype(N - 1));
    }
    template <typename Fn>
    void ForEachChild(TNode group, Fn fn) const
    {
        if (group != TDravoFlatDoc::NoNode)
            FDoc.ForEachChild(group, fn);
    }
    template <size_t N>
    [[gnu::always_inline]] TNode Group(const char (&id)[N]) const
    {
        return FDoc.Group(FNode, Id(id));
    }
    [[gnu::always_inline]] TNode Item(TNode n, const TItemId &id) const { return FDoc.Item(n, id); }
    [[gnu::always_inline]] QString Str(TNode n, const TItemId &id) const { return StrOf(Item(n, id)); }
    QString StrOf(TNode item) const
    {
        QString text = FDoc.ItemAsString(item);
        if (!text.isEmpty())
            Charge(StringCost + 2 * qint64(text.size()));
        return text;
    }

    // What the records cost, counted against the budget before they are
    // made: beside the record itself its place in its collection (8
    // bytes), in the collection's index by ID (a slot of 16 bytes in a
    // table at most half full) and in the lists that point to it; a text
    // of its own.
    static constexpr qint64 RecordCost = 96;
    static constexpr qint64 MatchListsCost = 160;
    // Draws (their event's, stage's lists), payments and match warnings
    // (their player's and club's, a GUID of their own) join more lists.
    static constexpr qint64 LinkedRecordCost = 64;
    static constexpr qint64 SettingCost = 64;
    static constexpr qint64 StringCost = 32;
    void Charge(qint64 bytes) const
    {
        FUsed += bytes;
        if (FUsed > FBudget)
            throw ETournamentImportError(ImportOverBudgetMessage(FReading));
    }
    // (The record was paid for with its group, ChargeRecords.)
    template <typename C>
    auto *NewRecord(C &records, TNode element)
    {
        Q_UNUSED(element);
        if (++FDone >= FNextStep) [[unlikely]]
            StepProgress();
        return records.Add();
    }

    // What one record of a kind costs: the record as the allocator hands
    // it out, its place in its collection and in the collection's index
    // by ID, the lists of other records that point to it, and what the
    // kind itself holds beyond its own bytes (extra).
    template <typename R>
    static constexpr qint64 RecordBytes(qint64 extra)
    {
        constexpr qint64 allocated = (qint64(sizeof(R)) + 8 + 15) / 16 * 16;
        return allocated + RecordCost + extra;
    }
    // One group the import reads: its records' kind in words (as the
    // refusal names it), their number, what they cost and the bytes of
    // text the group spells.
    struct TGroupCharge {
        QString Words;
        int Count = 0;
        qint64 Cost = 0;
        qint64 Span = 0;
    };
    template <typename R>
    void PlanGroup(std::vector<TGroupCharge> &plan, TOwnedCollection<R> &records, QLatin1StringView group,
                   const char *words, qint64 extra = 0)
    {
        const TNode node = FDoc.Group(FNode, group);
        const int count = RecordCount(node);
        plan.push_back({QString::fromLatin1(words), count, qint64(count) * RecordBytes<R>(extra), FDoc.Span(node)});
        FReserve.push_back([&records, count] { records.Reserve(records.Count() + count); });
    }
    // Every record of every group the import reads is paid for before the
    // first is made: a document whose records would take more than its
    // budget is refused as a whole, naming the kind that takes the most
    // beyond its text's share of the budget, and nothing is built.
    void ChargeRecords()
    {
        std::vector<TGroupCharge> plan;
        PlanGroup(plan, *T.TournamentDays, Id("Tournamentdays"), "tournament days");
        PlanGroup(plan, *T.ScoringFormats, Id("ScoringFormats"), "scoring formats");
        PlanGroup(plan, *T.EventSchedules, Id("EventSchedules"), "event schedules");
        PlanGroup(plan, *T.EventScheduleBlocks, Id("EventScheduleBlocks"), "event schedule blocks");
        PlanGroup(plan, *T.Districts, Id("Districts"), "districts");
        PlanGroup(plan, *T.Clubs, Id("Clubs"), "clubs");
        PlanGroup(plan, *T.Locations, Id("Locations"), "locations");
        PlanGroup(plan, *T.Courts, Id("Courts"), "courts");
        PlanGroup(plan, *T.Officials, Id("Officials"), "officials");
        PlanGroup(plan, *T.Leagues, Id("Leagues"), "leagues");
        PlanGroup(plan, *T.Events, Id("Events"), "events");
        PlanGroup(plan, *T.Stages, Id("Stages"), "stages");
        PlanGroup(plan, *T.Draws, Id("Draws"), "draws", LinkedRecordCost);
        PlanGroup(plan, *T.Players, Id("Players"), "players");
        PlanGroup(plan, *T.Payments, Id("Payments"), "payments", LinkedRecordCost);
        PlanGroup(plan, *T.Entries, Id("Entries"), "entries");
        PlanGroup(plan, *T.StageEntries, Id("StageEntries"), "stage entries");
        PlanGroup(plan, *T.Links, Id("Links"), "links");
        // A match also takes its place in the second pass, in the lists
        // of its draw, court and location and in the match lists the
        // tournament files it in once read.
        PlanGroup(plan, *T.Matches, Id("Matches"), "matches", MatchListsCost);
        PlanGroup(plan, *T.MatchWarnings, Id("MatchWarnings"), "match warnings", LinkedRecordCost);
        PlanGroup(plan, *T.OrderOfPlays, Id("OrderOfPlays"), "orders of play");
        PlanGroup(plan, *T.OrderOfPlayItems, Id("OrderOfPlayItems"), "order of play items");
        // A setting is no record, but some keep a step for after the
        // import.
        const TNode settings = Group("Settings");
        const int settingCount = RecordCount(settings);
        plan.push_back(
            {QStringLiteral("settings"), settingCount, qint64(settingCount) * SettingCost, FDoc.Span(settings)});

        qint64 total = 0;
        for (const TGroupCharge &g : plan)
            total += g.Cost;
        if (FUsed + total > FBudget) {
            // The kind furthest over its share of what the text allows.
            const double perByte = double(FBudget) / double(std::max<qint64>(FDoc.Text().size(), 1));
            const TGroupCharge *worst = &plan.front();
            for (const TGroupCharge &g : plan)
                if (double(g.Cost) - perByte * double(g.Span) > double(worst->Cost) - perByte * double(worst->Span))
                    worst = &g;
            throw ETournamentImportError(ImportOverBudgetMessage(worst->Words));
        }
        FUsed += total;
        for (const auto &reserve : FReserve)
            reserve();
        FReserve.clear();
    }

    // The progress counts the records of every group but the settings
    // (a record the document lists but the import leaves out counts as
    // read at the end).
    static constexpr int ProgressSteps = 50;
    void StartProgress()
    {
        if (!FProgress)
            return;
        FTotal = 0;
        const TNode settings = Group("Settings");
        FDoc.ForEachChild(FNode, [&](TNode group) {
            if (group != settings)
                FTotal += RecordCount(group);
        });
        FStep = std::max(1, FTotal / ProgressSteps);
        FNextStep = FStep;
        FProgress(0, FTotal);
    }
    void StepProgress()
    {
        if (!FProgress)
            return;
        FNextStep = FDone + FStep;
        FProgress(std::min(FDone, FTotal), FTotal);
    }
    [[gnu::always_inline]] int Int(TNode n, const TItemId &id, int def = 0) const
    {
        return FDoc.ItemAsInteger(Item(n, id), def);
    }
    [[gnu::always_inline]] bool Bool(TNode n, const TItemId &id) const { return FDoc.ItemAsBoolean(Item(n, id)); }
    [[gnu::always_inline]] double Float(TNode n, const TItemId &id) const { return FDoc.ItemAsFloat(Item(n, id)); }
    [[gnu::always_inline]] Currency Money(TNode n, const TItemId &id) const
    {
        return Currency::FromDouble(Float(n, id));
    }
    [[gnu::always_inline]] TDateTime Date(TNode n, const TItemId &id) const { return FDoc.ItemAsDateTime(Item(n, id)); }
    template <typename T>
    [[gnu::always_inline]] T *Ref(const TIDIndex<T> &index, TNode n, const TItemId &id) const
    {
        return index.Find(Int(n, id));
    }
    // The country table stays as it is during the import. Codes are few
    // and repeat from record to record: what a short code's bytes gave is
    // remembered, and its text charged again as reading it would charge.
    TCountry *CountryRef(TNode n) const
    {
        const TNode item = Item(n, "Country");
        const QByteArrayView bytes = FDoc.ItemBytes(item);
        if (bytes.isEmpty() || bytes.size() >= 8)
            return FCountries.Find(StrOf(item));
        uint64_t key = uint64_t(bytes.size());
        for (qsizetype i = 0; i < bytes.size(); ++i)
            key |= uint64_t(uint8_t(bytes[i])) << (8 * (i + 1));
        TCountrySlot &slot = FCountrySlots[size_t((key * 0x9E3779B97F4A7C15ull) >> 58)];
        if (slot.Key == key) {
            if (slot.Cost > 0)
                Charge(slot.Cost);
            return slot.Country;
        }
        const QString text = StrOf(item);
        TCountry *const country = FCountries.Find(text);
        slot = {key, text.isEmpty() ? 0 : StringCost + 2 * qint64(text.size()), country};
        return country;
    }
    // A text that repeats from record to record (round names, first and
    // last names): what a short text's bytes gave is remembered and the
    // string shared, its text charged again as reading it would charge.
    QString SharedStr(TNode n, const TItemId &id) const
    {
        const TNode item = Item(n, id);
        const QByteArrayView bytes = FDoc.ItemBytes(item);
        if (bytes.isEmpty() || bytes.size() > 16)
            return StrOf(item);
        uint64_t low = 0, high = 0;
        const size_t size = size_t(bytes.size());
        std::memcpy(&low, bytes.data(), std::min<size_t>(size, 8));
        if (size > 8)
            std::memcpy(&high, bytes.data() + 8, size - 8);
        const uint64_t hash = (low * 0x9E3779B97F4A7C15ull) ^ (high * 0xC2B2AE3D27D4EB4Full) ^ size;
        TTextSlot &slot = FTextSlots[size_t((hash ^ (hash >> 29)) * 0xBF58476D1CE4E5B9ull >> 55)];
        if (slot.Size == size && slot.Low == low && slot.High == high) {
            if (!slot.Text.isEmpty())
                Charge(StringCost + 2 * qint64(slot.Text.size()));
            return slot.Text;
        }
        slot.Text = StrOf(item);
        slot.Low = low;
        slot.High = high;
        slot.Size = size;
        return slot.Text;
    }
    // The number of records of a group, to make room for them at once.
    int RecordCount(TNode group) const
    {
        int count = 0;
        ForEachChild(group, [&](TNode) { ++count; });
        return count;
    }
    // (The group's record count.)
    template <typename R>
    int MakeRoom(TOwnedCollection<R> &records, TNode group) const
    {
        const int count = RecordCount(group);
        records.Reserve(records.Count() + count);
        return count;
    }
    void Log(const QString &text) const
    {
        if (FLog)
            FLog(text);
    }

    // What the import leaves out, by cause: counted as it is read, and
    // logged once per cause with the count and the first few cases, so
    // that the log grows by a few lines whatever the document holds.
    enum TProblemCause { MatchWithoutDraw, LinkClosesCycle, ProblemCauses };
    static constexpr int ProblemExamples = 5;
    struct TProblems {
        qint64 Count = 0;
        QString FirstLine;
        QStringList Examples;
    };
    // (Each the line for one case, and the words for many; see LogProblems.)
    static constexpr const char *ProblemOne[ProblemCauses] = {
        "match %1 skipped, its draw %2 does not exist", "%1 of match %2 to match %3 left out, it would close a cycle"};
    static constexpr const char *ProblemMany[ProblemCauses] = {"matches skipped, their draws do not exist",
                                                               "links left out, they would close a cycle"};
    static constexpr const char *ProblemExample[ProblemCauses] = {"match %1 (draw %2)", "%1 of match %2 to match %3"};
    template <typename... Args>
    void Problem(TProblemCause cause, const Args &...args)
    {
        TProblems &p = FProblems[cause];
        if (p.Count++ >= ProblemExamples)
            return;
        QString one = QString::fromLatin1(ProblemOne[cause]);
        QString example = QString::fromLatin1(ProblemExample[cause]);
        ((one = one.arg(args), example = example.arg(args)), ...);
        if (p.Count == 1)
            p.FirstLine = one;
        p.Examples << example;
    }
    void LogProblems() const
    {
        for (int cause = 0; cause < ProblemCauses; ++cause) {
            const TProblems &p = FProblems[size_t(cause)];
            if (p.Count == 0)
                continue;
            if (p.Count == 1) {
                Log(QStringLiteral("Import: ") + p.FirstLine);
                continue;
            }
            QString line = QStringLiteral("Import: %1 %2: %3")
                               .arg(p.Count)
                               .arg(QString::fromLatin1(ProblemMany[cause]), p.Examples.join(QStringLiteral(", ")));
            if (p.Count > p.Examples.size())
                line += QStringLiteral(" and %1 more").arg(p.Count - p.Examples.size());
            Log(line);
        }
    }

    void ReadTournamentDays()
    {
        ForEachChild(Group("Tournamentdays"), [&](TNode n) {
            TTournamentDay *d = NewRecord(*T.TournamentDays, n);
            d->ID = Int(n, "ID");
            d->Date = Date(n, "Date");
        });
    }

    void ReadScoringFormats()
    {
        ForEachChild(Group("ScoringFormats"), [&](TNode n) {
            TScoringFormat *f = NewRecord(*T.ScoringFormats, n);
            f->ID = Int(n, "ID");
            f->Name = Str(n, "Name");
            f->NumSets = Int(n, "NumSets");
            f->SetType = Int(n, "SetType");
            f->LastSetType = Int(n, "LastSetType");
            f->Score = Int(n, "Score");
            f->IsDefault = Bool(n, "IsDefault");
        });
    }

    void ReadEventSchedules()
    {
        const TIDIndex<TTournamentDay> &days = Index(*T.TournamentDays);
        ForEachChild(Group("EventSchedules"), [&](TNode n) {
            TEventSchedule *s = NewRecord(*T.EventSchedules, n);
            s->ID = Int(n, "ID");
            s->TournamentDay = Ref(days, n, "TournamentDayID");
            s->NumCourts = Int(n, "NumCourts");
        });
    }

    void ReadEventScheduleBlocks()
    {
        const TIDIndex<TEventSchedule> &schedules = Index(*T.EventSchedules);
        ForEachChild(Group("EventScheduleBlocks"), [&](TNode n) {
            TEventScheduleBlock *b = NewRecord(*T.EventScheduleBlocks, n);
            b->ID = Int(n, "ID");
            b->SetEventSchedule(Ref(schedules, n, "EventScheduleID"));
            b->StartTime = Date(n, "StartTime");
            b->WeighStart = Date(n, "WeighStart");
            b->WeighFinish = Date(n, "WeighFinish");
            // Not sent by every host; a missing item leaves the default 0.
            b->MaxDuration = Int(n, "MaxDuration");
        });
    }

    void ReadDistricts()
    {
        ForEachChild(Group("Districts"), [&](TNode n) {
            TDistrict *d = NewRecord(*T.Districts, n);
            d->ID = Int(n, "ID");
            d->Name = Str(n, "Name");
            d->Abbreviation = Str(n, "Abbreviation");
        });
    }

    void ReadClubs()
    {
        const TIDIndex<TDistrict> &districts = Index(*T.Districts);
        ForEachChild(Group("Clubs"), [&](TNode n) {
            TClub *c = NewRecord(*T.Clubs, n);
            c->ID = Int(n, "ID");
            c->Name = Str(n, "Name");
            c->Abbreviation = Str(n, "Abbreviation");
            c->SetDistrict(Ref(districts, n, "DistrictID"));
        });
    }

    void ReadLocations()
    {
        ForEachChild(Group("Locations"), [&](TNode n) {
            TLocation *l = NewRecord(*T.Locations, n);
            l->ID = Int(n, "ID");
            l->Name = Str(n, "Name");
        });
    }

    void ReadCourts()
    {
        const TIDIndex<TLocation> &locations = Index(*T.Locations);
        ForEachChild(Group("Courts"), [&](TNode n) {
            TCourt *c = NewRecord(*T.Courts, n);
            c->ID = Int(n, "ID");
            c->Name = Str(n, "Name");
            c->SetLocation(Ref(locations, n, "LocationID"));
            c->SortOrder = Int(n, "SortOrder");
        });
    }

    void ReadOfficials()
    {
        ForEachChild(Group("Officials"), [&](TNode n) {
            TOfficial *o = NewRecord(*T.Officials, n);
            o->ID = Int(n, "ID");
            o->Name = Str(n, "Name");
            o->FirstName = Str(n, "FirstName");
            o->Country = CountryRef(n);
        });
    }

    void ReadLeagues()
    {
        ForEachChild(Group("Leagues"), [&](TNode n) {
            TLeague *l = NewRecord(*T.Leagues, n);
            l->ID = Int(n, "ID");
            l->Name = Str(n, "Name");
            l->SetEventType(Int(n, "EventTypeID"));
            l->Gender = Int(n, "GenderID");
            l->MinAge = Int(n, "MinAge");
            l->MaxAge = Int(n, "MaxAge");
            // MinLevel and MaxLevel: the document fills no player levels.
            l->MinLevel = T.PlayerLevels->ItemByID(Int(n, "MinLevel"));
            l->MaxLevel = T.PlayerLevels->ItemByID(Int(n, "MaxLevel"));
            l->ContestTime = Int(n, "ContestTime");
        });
    }

    void ReadEvents()
    {
        const TIDIndex<TLeague> &leagues = Index(*T.Leagues);
        const TIDIndex<TEventScheduleBlock> &blocks = Index(*T.EventScheduleBlocks);
        ForEachChild(Group("Events"), [&](TNode n) {
            TEvent *e = NewRecord(*T.Events, n);
            e->ID = Int(n, "ID");
            e->Name = Str(n, "Name");
            e->EventType = Int(n, "GameTypeID");
            e->Gender = Int(n, "GenderID");
            e->Fee = Money(n, "Fee");
            e->SetLeague(Ref(leagues, n, "LeagueID"));
            e->SeparateSeeding = Bool(n, "SeparateSeeding");
            e->MinLevel = T.PlayerLevels->ItemByID(Int(n, "MinLevel"));
            e->MaxLevel = T.PlayerLevels->ItemByID(Int(n, "MaxLevel"));
            e->MinAge = Int(n, "MinAge");
            e->MaxAge = Int(n, "MaxAge");
            e->MinWeight = Int(n, "MinWeight");
            e->MaxWeight = Int(n, "MaxWeight");
            e->SetBlock(Ref(blocks, n, "BlockID"));
        });
    }

    void ReadStages()
    {
        const TIDIndex<TEvent> &events = Index(*T.Events);
        const TIDIndex<TScoringFormat> &formats = Index(*T.ScoringFormats);
        ForEachChild(Group("Stages"), [&](TNode n) {
            TStage *s = NewRecord(*T.Stages, n);
            s->ID = Int(n, "ID");
            s->Name = Str(n, "Name");
            s->SetEvent(Ref(events, n, "EventID"));
            s->StageType = Int(n, "StageType");
            s->SetDisplayOrder(Int(n, "DisplayOrder"));
            s->SetScoringFormat(Ref(formats, n, "ScoringFormat"));
            s->SetScoringFormatCons(Ref(formats, n, "ScoringFormatCons"));
        });
    }

    void ReadDraws()
    {
        const TIDIndex<TEvent> &events = Index(*T.Events);
        const TIDIndex<TStage> &stages = Index(*T.Stages);
        const TIDIndex<TLocation> &locations = Index(*T.Locations);
        const TIDIndex<TCourt> &courts = Index(*T.Courts);
        ForEachChild(Group("Draws"), [&](TNode n) {
            TDraw *d = NewRecord(*T.Draws, n);
            d->ID = Int(n, "ID");
            d->Name = Str(n, "Name");
            // The draw's event and stage keep their draw lists; a draw's
            // Delete takes itself out of both.
            d->Event = Ref(events, n, "EventID");
            if (d->Event)
                d->Event->Draws.Add(d);
            d->DrawType = static_cast<TDrawType>(Int(n, "DrawTypeID"));
            d->DrawSize = Int(n, "DrawSize");
            d->DrawEndSize = Int(n, "DrawEndSize");
            d->DrawRounds = Int(n, "DrawRounds");
            d->Stage = Ref(stages, n, "StageID");
            if (d->Stage)
                d->Stage->Draws.Add(d);
            d->Consolation = Int(n, "ConsolationTypeID");
            d->SetLastFeedInRound(Int(n, "LastFeedInRound"));
            d->PlayOffSize = Int(n, "PlayOffSize");
            const int position = Int(n, "Position");
            d->Position = position <= 0 ? 1 : position;
            d->ConsolationPlayOffSize = Int(n, "ConsolationPlayOffSize");
            d->DisplayOrder = Int(n, "DisplayOrder");
            d->Location = Ref(locations, n, "LocationID");
            d->Court = Ref(courts, n, "CourtID");
            d->Columns = Int(n, "Columns");
        });
    }

    void ReadPlayers()
    {
        const TIDIndex<TClub> &clubs = Index(*T.Clubs);
        const TNode group = Group("Players");
        MakeRoom(*T.Players, group);
        ForEachChild(group, [&](TNode n) {
            TPlayer *p = NewRecord(*T.Players, n);
            p->ID = Int(n, "ID");
            p->SetMemberID(Str(n, "MemberID"));
            p->SetName(SharedStr(n, "Lastname"));
            p->SetFirstName(SharedStr(n, "Firstname"));
            p->SetMiddleName(Str(n, "Middlename"));
            p->Gender = Int(n, "GenderID");
            p->SetDateOfBirth(Date(n, "DateOfBirth"), FCurrentYear);
            p->HasAsianName = Bool(n, "Asianname");
            p->Country = CountryRef(n);
            p->SetClub(Ref(clubs, n, "ClubID"));
            p->PhoneHome = Str(n, "PhoneHome");
            p->PhoneOffice = Str(n, "PhoneOffice");
            p->Mobile = Str(n, "Mobile");
            p->Discount = Money(n, "Discount");
            p->CheckedIn = Bool(n, "CheckedIn");
            p->FirstCheckIn = Bool(n, "FirstCheckIn");
            p->BackNr = Int(n, "BackNr");
            p->LastTimeOnCourt = Date(n, "LastTimeOnCourt");
            p->WeightChecked = Bool(n, "WeightChecked");
            p->entryWeight = Float(n, "EntryWeight");
            p->Weight = Float(n, "Weight");
            p->Weight2 = Float(n, "Weight2");
        });
    }

    void ReadPayments()
    {
        const TIDIndex<TPlayer> &players = Index(*T.Players);
        const TIDIndex<TClub> &clubs = Index(*T.Clubs);
        const TNode group = Group("Payments");
        MakeRoom(*T.Payments, group);
        ForEachChild(group, [&](TNode n) {
            TPayment *p = NewRecord(*T.Payments, n);
            p->ID = Int(n, "ID");
            p->SetPlayer(Ref(players, n, "PlayerID"));
            p->SetClub(Ref(clubs, n, "ClubID"));
            p->Amount = Money(n, "Amount");
            p->PaymentDate = Date(n, "PaymentDate");
            p->PaymentType = Int(n, "PaymentType");
            p->Code = Str(n, "Code");
        });
    }

    void ReadEntries()
    {
        const TIDIndex<TEvent> &events = Index(*T.Events);
        const TIDIndex<TPlayer> &players = Index(*T.Players);
        const TNode group = Group("Entries");
        MakeRoom(*T.Entries, group);
        ForEachChild(group, [&](TNode n) {
            TEntry *e = NewRecord(*T.Entries, n);
            e->ID = Int(n, "ID");
            e->SetEvent(Ref(events, n, "EventID"));
            e->SetPlayer1(Ref(players, n, "Player1ID"));
            e->SetPlayer2(Ref(players, n, "Player2ID"));
        });
    }

    void ReadStageEntries()
    {
        const TIDIndex<TEntry> &entries = Index(*T.Entries);
        const TIDIndex<TStage> &stages = Index(*T.Stages);
        const TNode group = Group("StageEntries");
        MakeRoom(*T.StageEntries, group);
        ForEachChild(group, [&](TNode n) {
            TStageEntry *s = NewRecord(*T.StageEntries, n);
            s->ID = Int(n, "ID");
            s->SetEntry(Ref(entries, n, "EntryID"));
            s->SetStage(Ref(stages, n, "StageID"));
            s->Seed1 = Int(n, "Seed1");
            s->Seed2 = Int(n, "Seed2");
            s->SeedTB = Int(n, "SeedTB");
            s->Status = Int(n, "Status");
        });
    }

    void ReadLinks()
    {
        const TIDIndex<TDraw> &draws = Index(*T.Draws);
        ForEachChild(Group("Links"), [&](TNode n) {
            TLink *l = NewRecord(*T.Links, n);
            l->ID = Int(n, "ID");
            l->Name = Str(n, "Name");
            l->SetSourceDraw(Ref(draws, n, "DrawID"));
            l->SourceRanking = Int(n, "Position");
        });
    }

    void ReadMatches()
    {
        const TNode group = Group("Matches");
        const TIDIndex<TDraw> &draws = Index(*T.Draws);
        const TIDIndex<TEntry> &entries = Index(*T.Entries);
        const TIDIndex<TLink> &links = Index(*T.Links);
        const TIDIndex<TCourt> &courts = Index(*T.Courts);
        const TIDIndex<TLocation> &locations = Index(*T.Locations);
        const TIDIndex<TOfficial> &officials = Index(*T.Officials);
        // What the second pass needs of each record, read while its items
        // are at hand.
        struct TLinks {
            int ID, From1, From2, WinnerTo, LoserTo;
        };
        std::vector<TLinks> secondPass;
        const int matchCount = MakeRoom(*T.Matches, group);
        Charge(qint64(matchCount) * qint64(sizeof(TLinks)));
        secondPass.reserve(size_t(matchCount));
        ForEachChild(group, [&](TNode n) {
            // The items in the order the host writes them, each found
            // where the last one was.
            const int id = Int(n, "ID");
            const int drawID = Int(n, "DrawID");
            const int planning = Int(n, "PlanningID");
            TEntry *entry = Ref(entries, n, "EntryID");
            TLink *link = Ref(links, n, "LinkID");
            secondPass.push_back({id, Int(n, "From1"), Int(n, "From2"), Int(n, "WinnerTo"), Int(n, "LoserTo")});
            TDraw *draw = draws.Find(drawID);
            if (!draw) {
                // The match's entry, link, winner and score all need its draw.
                Problem(MatchWithoutDraw, id, drawID);
                return;
            }
            TMatch *m = NewRecord(*T.Matches, n);
            m->ID = id;
            m->SetDraw(draw);
            m->Planning = planning;
            m->SetEntry(entry);
            m->SetLink(link);
            m->matchOrder = Int(n, "DisplayOrder");
            m->FixtureMatchNr = m->matchNr = Int(n, "MatchNr");
            m->RoundNr = Int(n, "Round");
            m->RoundName = SharedStr(n, "RoundName");
            m->SetPlayTime(Date(n, "PlannedTime"));
            m->SetCourt(Ref(courts, n, "CourtID"));
            m->SetLocation(Ref(locations, n, "LocationID"));
            m->SetWinner(Int(n, "Winner"));
            m->ScoreSheetPrinted = Bool(n, "ScoreSheetPrinted");
            m->SetOfficial1(Ref(officials, n, "Official1ID"));
            m->SetOfficial2(Ref(officials, n, "Official2ID"));
            m->SetDuration(Int(n, "Duration"));
            m->Shuttles = Int(n, "Shuttles");
            m->SetScoreStatus(Int(n, "ScoreStatus"));
            m->Status = Int(n, "Status");
            m->Note = Str(n, "Note");
            m->Highlight = Int(n, "Highlight");
            m->StartTime = Date(n, "StartTime");
            m->ForwardLoser = Bool(n, "ForwardLoser");
            if (draw->IsRoundRobin() && m->Planning % 1000 == 0) {
                m->AddRankingStats();
                m->EntryStats()->ManualRanking = Int(n, "Ranking");
            }
            int set = 0;
            ForEachChild(FDoc.Group(n, TItemId("Sets")), [&](TNode s) {
                if (++set > MaxSets)
                    return;
                m->SetScores(set, 1, Int(s, "T1"));
                m->SetScores(set, 2, Int(s, "T2"));
                m->SetScores(set, 3, Int(s, "TB", -1));
            });
        });

        // Second pass: the links between the draw's matches by planning.
        const TIDIndex<TMatch> &matches = Index(*T.Matches);
        const TPlanningIndex plannings(*T.Draws);
        std::vector<TResolved> resolved;
        Charge(qint64(secondPass.size()) * qint64(sizeof(TResolved) + 48));
        resolved.reserve(secondPass.size());
        TMatchNodes nodes(secondPass.size());
        bool repeated = false;
        for (const TLinks &r : secondPass) {
            TMatch *m = matches.Find(r.ID);
            if (!m || !m->Draw())
                continue;
            TDraw *draw = m->Draw();
            auto inDraw = [&](int planning) { return plannings.Find(draw, planning); };
            resolved.push_back({m, {inDraw(r.From1), inDraw(r.From2), inDraw(r.WinnerTo), inDraw(r.LoserTo)}});
            repeated |= !nodes.Insert(m, int(resolved.size() - 1));
        }
        // A link can close a cycle only within a strongly connected part
        // of all the links the document asks for: a walk is needed only
        // there, and it stays there. (A document that names a match twice
        // is linked step by step, walking all links made so far.)
        std::vector<int> sourceParts, forwardParts;
        if (!repeated) {
            sourceParts = StrongParts(resolved, nodes, 0);
            forwardParts = StrongParts(resolved, nodes, 2);
        }
        for (size_t i = 0; i < resolved.size(); ++i) {
            const TResolved &x = resolved[i];
            TMatch *m = x.M;
            LinkSource(m, m->Source1, x.To[0], "From1", nodes, sourceParts);
            LinkSource(m, m->Source2, x.To[1], "From2", nodes, sourceParts);
            LinkForward(m, m->WinnerTo, x.To[2], "WinnerTo", nodes, forwardParts);
            LinkForward(m, m->LoserTo, x.To[3], "LoserTo", nodes, forwardParts);
        }
    }

    // A match of the second pass and the four matches it links to (From1,
    // From2, WinnerTo, LoserTo; null for none).
    struct TResolved {
        TMatch *M;
        TMatch *To[4];
    };

    // The strongly connected parts of the links To[first] and
    // To[first + 1] of every match (Tarjan's way, without recursion): the
    // part of each match by its index.
    static std::vector<int> StrongParts(const std::vector<TResolved> &resolved, const TMatchNodes &nodes, int first)
    {
        const int n = int(resolved.size());
        std::vector<int> index(size_t(n), -1), low(size_t(n), 0), part(size_t(n), -1);
        std::vector<char> onStack(size_t(n), 0);
        std::vector<int> stack;
        struct TFrame {
            int Node;
            int Edge;
        };
        std::vector<TFrame> frames;
        int counter = 0, parts = 0;
        auto target = [&](int v, int edge) -> int { return nodes.Find(resolved[size_t(v)].To[first + edge]); };
        auto open = [&](int v) {
            index[size_t(v)] = low[size_t(v)] = counter++;
            stack.push_back(v);
            onStack[size_t(v)] = 1;
            frames.push_back({v, 0});
        };
        for (int s = 0; s < n; ++s) {
            if (index[size_t(s)] >= 0)
                continue;
            open(s);
            while (!frames.empty()) {
                const int v = frames.back().Node;
                if (frames.back().Edge < 2) {
                    const int w = target(v, frames.back().Edge++);
                    if (w < 0)
                        continue;
                    if (index[size_t(w)] < 0)
                        open(w);
                    else if (onStack[size_t(w)])
                        low[size_t(v)] = std::min(low[size_t(v)], index[size_t(w)]);
                    continue;
                }
                frames.pop_back();
                if (!frames.empty()) {
                    const int parent = frames.back().Node;
                    low[size_t(parent)] = std::min(low[size_t(parent)], low[size_t(v)]);
                }
                if (low[size_t(v)] == index[size_t(v)]) {
                    int w = -1;
                    do {
                        w = stack.back();
                        stack.pop_back();
                        onStack[size_t(w)] = 0;
                        part[size_t(w)] = parts;
                    } while (w != v);
                    ++parts;
                }
            }
        }
        return part;
    }

    // Each collection's index by ID, made at its first use: a group
    // refers only to the records of groups read before it, which no later
    // group adds to.
    template <typename R>
    const TIDIndex<R> &Index(const TOwnedCollection<R> &records)
    {
        auto &index = std::get<std::unique_ptr<TIDIndex<R>>>(FIndexes);
        if (!index)
            index = std::make_unique<TIDIndex<R>>(records);
        return *index;
    }

    void CutLog(const TMatch *m, const char *item, const TMatch *target)
    {
        Problem(LinkClosesCycle, QString::fromLatin1(item), m->ID, target->ID);
    }

    // Whether the link from m to target must be walked: always without
    // parts, else only within one part (the walk then keeps to it).
    template <typename Next>
    bool MayCloseCycle(TMatch *m, TMatch *target, Next next, const TMatchNodes &nodes, const std::vector<int> &parts)
    {
        if (parts.empty())
            return ClosesCycle(m, target, next, FWalk, FSeen);
        const int from = nodes.Find(m);
        const int to = nodes.Find(target);
        if (from < 0 || to < 0)
            return ClosesCycle(m, target, next, FWalk, FSeen);
        const int part = parts[size_t(from)];
        if (parts[size_t(to)] != part)
            return false;
        return ClosesCycle(
            m, target,
            [&](TMatch *x, std::vector<TMatch *> &stack) {
                const size_t before = stack.size();
                next(x, stack);
                // Off the part no path leads back to m.
                for (size_t i = before; i < stack.size(); ++i) {
                    const int node = nodes.Find(stack[i]);
                    if (node < 0 || parts[size_t(node)] != part)
                        stack[i] = nullptr;
                }
            },
            FWalk, FSeen);
    }

    void LinkSource(TMatch *m, TMatch *&slot, TMatch *target, const char *item, const TMatchNodes &nodes,
                    const std::vector<int> &parts)
    {
        slot = nullptr;
        if (target && MayCloseCycle(m, target, SourceLinks, nodes, parts)) {
            CutLog(m, item, target);
            return;
        }
        slot = target;
    }

    void LinkForward(TMatch *m, TMatch *&slot, TMatch *target, const char *item, const TMatchNodes &nodes,
                     const std::vector<int> &parts)
    {
        slot = nullptr;
        if (target && MayCloseCycle(m, target, ForwardLinks, nodes, parts)) {
            CutLog(m, item, target);
            return;
        }
        slot = target;
    }

    void ReadCourtMatches()
    {
        const TIDIndex<TCourt> &courts = Index(*T.Courts);
        const TIDIndex<TMatch> &matches = Index(*T.Matches);
        ForEachChild(Group("Courts"), [&](TNode n) {
            if (TCourt *c = courts.Find(Int(n, "ID")))
                c->Match = Ref(matches, n, "MatchID");
        });
    }

    void ReadMatchWarnings()
    {
        const TIDIndex<TMatch> &matches = Index(*T.Matches);
        const TIDIndex<TPlayer> &players = Index(*T.Players);
        const TNode group = Group("MatchWarnings");
        MakeRoom(*T.MatchWarnings, group);
        ForEachChild(group, [&](TNode n) {
            TMatchWarning *w = NewRecord(*T.MatchWarnings, n);
            w->ID = Int(n, "ID");
            const QString guid = Str(n, "GUID");
            if (!guid.isEmpty())
                w->GUID = guid;
            w->SetMatch(Ref(matches, n, "MatchID"));
            w->SetPlayer(Ref(players, n, "PlayerID"));
            w->PlayTime = Date(n, "PlayTime");
            w->TimeStamp = Date(n, "TimeStamp");
            w->Status = Int(n, "Status");
        });
    }

    void ReadOrderOfPlays()
    {
        const TIDIndex<TTournamentDay> &days = Index(*T.TournamentDays);
        const TIDIndex<TCourt> &courts = Index(*T.Courts);
        ForEachChild(Group("OrderOfPlays"), [&](TNode n) {
            TOrderOfPlay *o = NewRecord(*T.OrderOfPlays, n);
            o->ID = Int(n, "ID");
            o->TournamentDay = Ref(days, n, "TournamentDayID");
            o->NumRounds = Int(n, "NumRounds");
            // Each court once, found in constant time.
            std::unordered_set<const TCourt *> listed;
            ForEachChild(FDoc.Group(n, TItemId("OrderOfPlayCourts")), [&](TNode c) {
                TCourt *court = Ref(courts, c, "CourtID");
                Charge(qint64(sizeof(TCourt *)) * 4);
                if (court && listed.insert(court).second)
                    o->Courts.Add(court);
            });
            o->Courts.Sort();
        });
        // One notice for the courts no order of play can hold.
        T.OrderOfPlays->ReportUnplaceableCourts();
    }

    void ReadOrderOfPlayItems()
    {
        const TIDIndex<TOrderOfPlay> &orders = Index(*T.OrderOfPlays);
        const TIDIndex<TMatch> &matches = Index(*T.Matches);
        const TNode group = Group("OrderOfPlayItems");
        MakeRoom(*T.OrderOfPlayItems, group);
        ForEachChild(group, [&](TNode n) {
            TOrderOfPlayItem *i = NewRecord(*T.OrderOfPlayItems, n);
            i->ID = Int(n, "ID");
            i->SetOrderOfPlay(Ref(orders, n, "OrderOfPlayID"));
            i->Planning = Int(n, "Planning");
            i->SetMatch(Ref(matches, n, "MatchID"));
            i->Text = Str(n, "Text");
            i->Time = Date(n, "Time");
            i->OrderOfPlayType = Int(n, "OrderOfPlayType");
            i->ToFinish = Bool(n, "ToFinish");
        });
    }

    const TDravoFlatDoc &FDoc;
    TNode FNode;
    TTournament &T;
    const std::function<void(const QString &)> &FLog;
    const std::function<void(int, int)> &FProgress;
    // Records made, and of the document's records; the next step to report.
    int FDone = 0;
    int FTotal = 0;
    int FStep = 1;
    int FNextStep = INT_MAX;
    // What the records may take, and have taken.
    const qint64 FBudget;
    mutable qint64 FUsed = 0;
    // The kind being read, for a refusal (in words, as ChargeRecords
    // names them).
    QString FReading = QStringLiteral("records");
    std::vector<std::function<void()>> FReserve;
    std::vector<TMatch *> FWalk;
    TSeenMatches FSeen;
    std::array<TProblems, ProblemCauses> FProblems;
    const TCountryIndex FCountries{*T.Countries, &TCountry::DravoCode};
    // Dates of birth are read against the year the import started in.
    const int FCurrentYear = CurrentLocalYear();
    // Country codes by their bytes (a code's length and bytes, 0 for a
    // free slot; see CountryRef).
    struct TCountrySlot {
        uint64_t Key = 0;
        qint64 Cost = 0;
        TCountry *Country = nullptr;
    };
    mutable std::array<TCountrySlot, 64> FCountrySlots{};
    // Short texts by their bytes (up to 16, zero-padded, and their count;
    // a count of 0 for a free slot; see SharedStr).
    struct TTextSlot {
        uint64_t Low = 0;
        uint64_t High = 0;
        size_t Size = 0;
        QString Text;
    };
    mutable std::array<TTextSlot, 512> FTextSlots{};
    std::tuple<std::unique_ptr<TIDIndex<TTournamentDay>>, std::unique_ptr<TIDIndex<TEventSchedule>>,
               std::unique_ptr<TIDIndex<TEventScheduleBlock>>, std::unique_ptr<TIDIndex<TDistrict>>,
               std::unique_ptr<TIDIndex<TClub>>, std::unique_ptr<TIDIndex<TLocation>>,
               std::unique_ptr<TIDIndex<TCourt>>, std::unique_ptr<TIDIndex<TOfficial>>,
               std::unique_ptr<TIDIndex<TLeague>>, std::unique_ptr<TIDIndex<TEvent>>, std::unique_ptr<TIDIndex<TStage>>,
               std::unique_ptr<TIDIndex<TScoringFormat>>, std::unique_ptr<TIDIndex<TDraw>>,
               std::unique_ptr<TIDIndex<TPlayer>>, std::unique_ptr<TIDIndex<TEntry>>, std::unique_ptr<TIDIndex<TLink>>,
               std::unique_ptr<TIDIndex<TMatch>>, std::unique_ptr<TIDIndex<TOrderOfPlay>>>
        FIndexes;
};

} // namespace

void TTournamentImport::ReadRecordGroups(const TDravoFlatDoc &doc, int tournamentNode)
{
    TGroupReader reader(doc, tournamentNode, Target(), Hooks.Log, Hooks.Progress);
    FMemoryCharged = 0;
    reader.ReadAll();
    FMemoryCharged = reader.Used();
}
