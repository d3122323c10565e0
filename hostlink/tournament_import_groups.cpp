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
#include <utility>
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

// Every draw of the tournament is loading while this is on, and no
// longer once it is off or left.
class TDrawsLoading {
public:
    explicit TDrawsLoading(TTournament &t) : T(t) {}
    ~TDrawsLoading() { Set(false); }
    TDrawsLoading(const TDrawsLoading &) = delete;
    TDrawsLoading &operator=(const TDrawsLoading &) = delete;

    void Set(bool on)
    {
        if (on == FOn)
            return;
        for (TDraw *d : *T.Draws)
            d->DrawLoading = on;
        FOn = on;
    }

private:
    TTournament &T;
    bool FOn = false;
};

// Reads one document into one tournament.
class TGroupReader {
public:
    // held: what is kept beside the document while the records are built;
    // open: what the tournament the station holds meanwhile takes.
    TGroupReader(const TDravoFlatDoc &doc, TNode tournamentNode, TTournament &t, qint64 ceiling, qint64 maxRecords,
                 qint64 held, qint64 open, const std::function<void(const QString &)> &log,
                 const std::function<void(int, int)> &progress)
        : FDoc(doc), FNode(tournamentNode), T(t), FLog(log), FProgress(progress), FCeiling(ceiling),
          FMaxRecords(maxRecords), FDocument(doc.MemoryUse() + held), FOpen(std::max<qint64>(open, 0))
    {
    }

    // One record group of the document: where the import reads it and
    // what its records cost. A row without records reads again a group
    // whose records an earlier row charged; a row without a reader is
    // read elsewhere (the settings) and only charged here.
    struct TRow {
        TImportRecordGroup Info;
        TItemId Key;
        // The collection the group's records go to (as the records'
        // TOwnedCollection), its number of records, and room for more.
        const void *(*Records)(const TTournament &) = nullptr;
        void (*Reserve)(TTournament &, int) = nullptr;
        void (TGroupReader::*Read)(TNode) = nullptr;
        // Read while every draw is loading (see TDrawsLoading).
        bool DrawsLoading = false;
    };
    // A group within each record of a group: what each of its children
    // is charged as it is walked.
    struct TSubRow {
        TImportRecordGroup Info;
        TItemId Key;
        size_t Index; // in SubRows
    };
    static const std::vector<TRow> &Rows();
    static const TSubRow SetsRow;
    static const TSubRow OrderOfPlayCourtsRow;
    static const TSubRow *const SubRows[2];

    void ReadAll()
    {
        ChargeRecords();
        StartProgress();
        TDrawsLoading loading(T);
        for (const TRow &row : Rows()) {
            if (!row.Read)
                continue;
            // The document holds each draw's structure as the host keeps
            // it: the entries and links a match is given while it is read
            // must not re-link (and save) a half-read draw.
            loading.Set(row.DrawsLoading);
            FReading = QString(row.Info.Words);
            FRecords = row.Records ? row.Records(T) : nullptr;
            FRecordsLeft = FRecords ? FCounts[size_t(&row - Rows().data())] : 0;
            const TNode group = FDoc.Group(FNode, row.Key);
            FGroupsRead << QString(row.Info.Group);
            if (group != TDravoFlatDoc::NoNode)
                (this->*row.Read)(group);
        }
        loading.Set(false);
        FRecords = nullptr;
        LogProblems();
        if (FProgress)
            FProgress(FTotal, FTotal);
    }
    // What the records and their texts were charged.
    qint64 Used() const { return FUsed; }
    qint64 Counted() const { return FDocument + FUsed + FOpen; }
    // The groups looked up, in order (see TTournamentImport::GroupsRead).
    const QStringList &GroupsRead() const { return FGroupsRead; }

    // What the records cost, counted against the ceiling before they are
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
    // A court an order of play lists: its place in the list and in the
    // set that keeps it once.
    static constexpr qint64 ListedCourtCost = 4 * qint64(sizeof(void *));

    // The text of the sparsest record a group's reader builds: an element
    // of a one-letter name holding the items named, each an integer of
    // one digit, in the shortest form the reader takes ("<a><ITEM
    // ID="ID">1</ITEM></a>", 29 bytes for an ID alone).
    static constexpr qint64 SparsestRecord(std::initializer_list<qint64> itemIdSizes)
    {
        qint64 bytes = qint64(sizeof("<a></a>") - 1);
        for (const qint64 id : itemIdSizes)
            bytes += qint64(sizeof("<ITEM ID=\"\">1</ITEM>") - 1) + id;
        return bytes;
    }

private:
    template <typename Fn>
    void ForEachChild(TNode group, Fn fn) const
    {
        if (group != TDravoFlatDoc::NoNode)
            FDoc.ForEachChild(group, fn);
    }
    // The children of a record's group of its own (a row of SubRows),
    // each charged as its row says.
    template <typename Fn>
    void ForEachChildOf(TNode record, const TSubRow &sub, Fn fn)
    {
        bool &seen = FSubRead[sub.Index];
        if (!seen) {
            seen = true;
            FGroupsRead << QString(sub.Info.Parent) + QLatin1Char('/') + QString(sub.Info.Group);
        }
        const qint64 cost = sub.Info.RecordCost;
        ForEachChild(FDoc.Group(record, sub.Key), [&](TNode child) {
            if (cost > 0)
                Charge(cost);
            fn(child);
        });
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

    void Charge(qint64 bytes) const
    {
        FUsed += bytes;
        if (FDocument + FUsed + FOpen > FCeiling)
            throw ETournamentImportError(TooLarge(FDocument + FUsed));
    }
    // The refusal of a document the station cannot hold (bytes: what it
    // and its records take), beside the tournament it holds when that is
    // what it cannot fit beside: the two kinds whose records take the
    // most, in the order they are read.
    QString TooLarge(qint64 bytes) const
    {
        std::vector<size_t> order;
        for (size_t i = 0; i < FCosts.size(); ++i)
            if (FCosts[i] > 0 && Rows()[i].Records)
                order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return FCosts[a] > FCosts[b]; });
        order.resize(std::min<size_t>(order.size(), 2));
        std::sort(order.begin(), order.end());
        std::vector<std::pair<qint64, QString>> kinds;
        for (const size_t i : order)
            kinds.emplace_back(FCounts[i], QString(Rows()[i].Info.Words));
        if (kinds.empty())
            kinds.emplace_back(FDoc.MemoryUse(), QStringLiteral("bytes"));
        if (FOpen > 0 && bytes <= FCeiling)
            return ImportTooLargeBesideMessage(kinds, bytes, FOpen, FCeiling);
        return ImportTooLargeMessage(kinds, bytes);
    }
    // Every record made was charged with its group, ChargeRecords: one of
    // the collection of the row being read, within the number it was
    // charged for.
    template <typename C, typename... Args>
    auto *NewRecord(C &records, TNode element, Args &&...args)
    {
        Q_UNUSED(element);
        using TRecord = std::remove_pointer_t<decltype(records.Add())>;
        if (static_cast<const void *>(static_cast<const TOwnedCollection<TRecord> *>(&records)) != FRecords ||
            FRecordsLeft-- <= 0) [[unlikely]]
            throw ETournamentImportError(
                QStringLiteral("The tournament document could not be read: its %1 were not counted.").arg(FReading));
        if (++FDone >= FNextStep) [[unlikely]]
            StepProgress();
        return records.Add(std::forward<Args>(args)...);
    }

public:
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
    // The row of a group whose records go to the collection Member of the
    // tournament.
    template <auto Member>
    static TRow RecordsRow(TItemId group, QLatin1StringView words, void (TGroupReader::*read)(TNode), qint64 extra,
                           qint64 sparsest, bool drawsLoading = false)
    {
        using TCollection =
            typename std::remove_reference_t<decltype(std::declval<TTournament &>().*Member)>::element_type;
        using TRecord = std::remove_pointer_t<decltype(std::declval<TCollection &>().Items(0))>;
        TRow row{{group.Id(), {}, words, RecordBytes<TRecord>(extra), sparsest}, group};
        row.Records = [](const TTournament &t) -> const void * {
            return static_cast<const TOwnedCollection<TRecord> *>((t.*Member).get());
        };
        row.Reserve = [](TTournament &t, int count) { (t.*Member)->Reserve((t.*Member)->Count() + count); };
        row.Read = read;
        row.DrawsLoading = drawsLoading;
        return row;
    }

private:
    // Every record of every group the import reads is paid for before the
    // first is made, and nothing is built of a document refused here: a
    // group whose text is shorter than its records would spell if each
    // were the sparsest of its kind holds more records than its size
    // allows (when they cost more than a few empty ones); one of more
    // records than the station takes of a kind is refused too; a document
    // that with all its records would take more than the ceiling is
    // larger than the station can hold.
    void ChargeRecords()
    {
        const std::vector<TRow> &rows = Rows();
        FCounts.assign(rows.size(), 0);
        FCosts.assign(rows.size(), 0);
        qint64 total = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const TRow &row = rows[i];
            if (!row.Records && row.Read)
                continue; // read again; its records were charged
            const TNode node = FDoc.Group(FNode, row.Key);
            const int count = RecordCount(node);
            const qint64 cost = qint64(count) * row.Info.RecordCost;
            if (cost > ImportSmallGroupCost && row.Info.SparsestRecord > 0 &&
                qint64(FDoc.Span(node)) < qint64(count) * row.Info.SparsestRecord)
                throw ETournamentImportError(ImportOverBudgetMessage(QString(row.Info.Words)));
            if (row.Records && count > FMaxRecords)
                throw ETournamentImportError(ImportTooManyMessage(count, QString(row.Info.Words), FMaxRecords));
            FCounts[i] = count;
            FCosts[i] = cost;
            total += FCosts[i];
        }
        FUsed += total;
        if (FDocument + FUsed + FOpen > FCeiling)
            throw ETournamentImportError(TooLarge(FDocument + FUsed));
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Reserve && FCounts[i] > 0)
                rows[i].Reserve(T, int(FCounts[i]));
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
        const TNode settings = FDoc.Group(FNode, TItemId("Settings"));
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

    void ReadTournamentDays(TNode group)
    {
        ForEachChild(group, [&](TNode n) {
            TTournamentDay *d = NewRecord(*T.TournamentDays, n);
            d->ID = Int(n, "ID");
            d->Date = Date(n, "Date");
        });
    }

    void ReadScoringFormats(TNode group)
    {
        ForEachChild(group, [&](TNode n) {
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

    void ReadEventSchedules(TNode group)
    {
        const TIDIndex<TTournamentDay> &days = Index(*T.TournamentDays);
        ForEachChild(group, [&](TNode n) {
            TEventSchedule *s = NewRecord(*T.EventSchedules, n);
            s->ID = Int(n, "ID");
            s->TournamentDay = Ref(days, n, "TournamentDayID");
            s->NumCourts = Int(n, "NumCourts");
        });
    }

    void ReadEventScheduleBlocks(TNode group)
    {
        const TIDIndex<TEventSchedule> &schedules = Index(*T.EventSchedules);
        ForEachChild(group, [&](TNode n) {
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

    void ReadDistricts(TNode group)
    {
        ForEachChild(group, [&](TNode n) {
            TDistrict *d = NewRecord(*T.Districts, n);
            d->ID = Int(n, "ID");
            d->Name = Str(n, "Name");
            d->Abbreviation = Str(n, "Abbreviation");
        });
    }

    void ReadClubs(TNode group)
    {
        const TIDIndex<TDistrict> &districts = Index(*T.Districts);
        ForEachChild(group, [&](TNode n) {
            TClub *c = NewRecord(*T.Clubs, n);
            c->ID = Int(n, "ID");
            c->Name = Str(n, "Name");
            c->Abbreviation = Str(n, "Abbreviation");
            c->SetDistrict(Ref(districts, n, "DistrictID"));
        });
    }

    void ReadLocations(TNode group)
    {
        ForEachChild(group, [&](TNode n) {
            TLocation *l = NewRecord(*T.Locations, n);
            l->ID = Int(n, "ID");
            l->Name = Str(n, "Name");
        });
    }

    void ReadCourts(TNode group)
    {
        const TIDIndex<TLocation> &locations = Index(*T.Locations);
        ForEachChild(group, [&](TNode n) {
            TCourt *c = NewRecord(*T.Courts, n);
            c->ID = Int(n, "ID");
            c->Name = Str(n, "Name");
            c->SetLocation(Ref(locations, n, "LocationID"));
            c->SortOrder = Int(n, "SortOrder");
        });
    }

    void ReadOfficials(TNode group)
    {
        ForEachChild(group, [&](TNode n) {
            TOfficial *o = NewRecord(*T.Officials, n, FToday);
            o->ID = Int(n, "ID");
            o->Name = Str(n, "Name");
            o->FirstName = Str(n, "FirstName");
            o->Country = CountryRef(n);
        });
    }

    void ReadLeagues(TNode group)
    {
        ForEachChild(group, [&](TNode n) {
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

    void ReadEvents(TNode group)
    {
        const TIDIndex<TLeague> &leagues = Index(*T.Leagues);
        const TIDIndex<TEventScheduleBlock> &blocks = Index(*T.EventScheduleBlocks);
        ForEachChild(group, [&](TNode n) {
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

    void ReadStages(TNode group)
    {
        const TIDIndex<TEvent> &events = Index(*T.Events);
        const TIDIndex<TScoringFormat> &formats = Index(*T.ScoringFormats);
        ForEachChild(group, [&](TNode n) {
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

    void ReadDraws(TNode group)
    {
        const TIDIndex<TEvent> &events = Index(*T.Events);
        const TIDIndex<TStage> &stages = Index(*T.Stages);
        const TIDIndex<TLocation> &locations = Index(*T.Locations);
        const TIDIndex<TCourt> &courts = Index(*T.Courts);
        ForEachChild(group, [&](TNode n) {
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

    void ReadPlayers(TNode group)
    {
        const TIDIndex<TClub> &clubs = Index(*T.Clubs);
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

    void ReadPayments(TNode group)
    {
        const TIDIndex<TPlayer> &players = Index(*T.Players);
        const TIDIndex<TClub> &clubs = Index(*T.Clubs);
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

    void ReadEntries(TNode group)
    {
        const TIDIndex<TEvent> &events = Index(*T.Events);
        const TIDIndex<TPlayer> &players = Index(*T.Players);
        MakeRoom(*T.Entries, group);
        ForEachChild(group, [&](TNode n) {
            TEntry *e = NewRecord(*T.Entries, n);
            e->ID = Int(n, "ID");
            e->SetEvent(Ref(events, n, "EventID"));
            e->SetPlayer1(Ref(players, n, "Player1ID"));
            e->SetPlayer2(Ref(players, n, "Player2ID"));
        });
    }

    void ReadStageEntries(TNode group)
    {
        const TIDIndex<TEntry> &entries = Index(*T.Entries);
        const TIDIndex<TStage> &stages = Index(*T.Stages);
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

    void ReadLinks(TNode group)
    {
        const TIDIndex<TDraw> &draws = Index(*T.Draws);
        ForEachChild(group, [&](TNode n) {
            TLink *l = NewRecord(*T.Links, n);
            l->ID = Int(n, "ID");
            l->Name = Str(n, "Name");
            l->SetSourceDraw(Ref(draws, n, "DrawID"));
            l->SourceRanking = Int(n, "Position");
        });
    }

    void ReadMatches(TNode group)
    {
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
            ForEachChildOf(n, SetsRow, [&](TNode s) {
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

    void ReadCourtMatches(TNode group)
    {
        const TIDIndex<TCourt> &courts = Index(*T.Courts);
        const TIDIndex<TMatch> &matches = Index(*T.Matches);
        ForEachChild(group, [&](TNode n) {
            if (TCourt *c = courts.Find(Int(n, "ID")))
                c->Match = Ref(matches, n, "MatchID");
        });
    }

    void ReadMatchWarnings(TNode group)
    {
        const TIDIndex<TMatch> &matches = Index(*T.Matches);
        const TIDIndex<TPlayer> &players = Index(*T.Players);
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

    void ReadOrderOfPlays(TNode group)
    {
        const TIDIndex<TTournamentDay> &days = Index(*T.TournamentDays);
        const TIDIndex<TCourt> &courts = Index(*T.Courts);
        ForEachChild(group, [&](TNode n) {
            TOrderOfPlay *o = NewRecord(*T.OrderOfPlays, n);
            o->ID = Int(n, "ID");
            o->TournamentDay = Ref(days, n, "TournamentDayID");
            o->NumRounds = Int(n, "NumRounds");
            // Each court once, found in constant time.
            std::unordered_set<const TCourt *> listed;
            ForEachChildOf(n, OrderOfPlayCourtsRow, [&](TNode c) {
                TCourt *court = Ref(courts, c, "CourtID");
                if (court && listed.insert(court).second)
                    o->Courts.Add(court);
            });
            o->Courts.Sort();
        });
        // One notice for the courts no order of play can hold.
        T.OrderOfPlays->ReportUnplaceableCourts();
    }

    void ReadOrderOfPlayItems(TNode group)
    {
        const TIDIndex<TOrderOfPlay> &orders = Index(*T.OrderOfPlays);
        const TIDIndex<TMatch> &matches = Index(*T.Matches);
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
    // What the document and its records may take, what the document
    // takes, and what the records have taken.
    const qint64 FCeiling;
    const qint64 FMaxRecords;
    const qint64 FDocument;
    // The tournament held beside the one being read.
    const qint64 FOpen;
    mutable qint64 FUsed = 0;
    // Of each row: its records and what they were charged (ChargeRecords).
    std::vector<qint64> FCounts, FCosts;
    // The collection of the row being read, and how many records may
    // still be made of it.
    const void *FRecords = nullptr;
    qint64 FRecordsLeft = 0;
    QStringList FGroupsRead;
    std::array<bool, std::size(SubRows)> FSubRead{};
    // The kind being read, for a refusal (in words, as ChargeRecords
    // names them).
    QString FReading = QStringLiteral("records");
    std::vector<TMatch *> FWalk;
    TSeenMatches FSeen;
    std::array<TProblems, ProblemCauses> FProblems;
    const TCountryIndex FCountries{*T.Countries, &TCountry::DravoCode};
    // Dates of birth are read against the year the import started in.
    const int FCurrentYear = CurrentLocalYear();
    // And records dated today take the day the import started on (the
    // clock read once, not once a record).
    const TDateTime FToday = Today();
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

// The items a record of each group cannot be made without.
constexpr qint64 SparsestWithID = TGroupReader::SparsestRecord({2});
// A match is made only in its draw.
constexpr qint64 SparsestMatch = TGroupReader::SparsestRecord({2, 6});

const TGroupReader::TSubRow TGroupReader::SetsRow{
    // Up to seven sets are kept in the match itself.
    {QLatin1StringView("Sets"), QLatin1StringView("Matches"), QLatin1StringView("sets"), 0, 0},
    TItemId("Sets"),
    0};
const TGroupReader::TSubRow TGroupReader::OrderOfPlayCourtsRow{
    {QLatin1StringView("OrderOfPlayCourts"), QLatin1StringView("OrderOfPlays"),
     QLatin1StringView("courts of an order of play"), ListedCourtCost, 0},
    TItemId("OrderOfPlayCourts"),
    1};
const TGroupReader::TSubRow *const TGroupReader::SubRows[2] = {&SetsRow, &OrderOfPlayCourtsRow};

// The record groups in the order they are read (records refer only to
// those of groups read before them).
const std::vector<TGroupReader::TRow> &TGroupReader::Rows()
{
    using R = TGroupReader;
    using L = QLatin1StringView;
    static const std::vector<TRow> rows = [] {
        std::vector<TRow> r;
        r.push_back(RecordsRow<&TTournament::TournamentDays>("Tournamentdays", L("tournament days"),
                                                             &R::ReadTournamentDays, 0, SparsestWithID));
        r.push_back(RecordsRow<&TTournament::ScoringFormats>("ScoringFormats", L("scoring formats"),
                                                             &R::ReadScoringFormats, 0, SparsestWithID));
        r.push_back(RecordsRow<&TTournament::EventSchedules>("EventSchedules", L("event schedules"),
                                                             &R::ReadEventSchedules, 0, SparsestWithID));
        r.push_back(RecordsRow<&TTournament::EventScheduleBlocks>("EventScheduleBlocks", L("event schedule blocks"),
                                                                  &R::ReadEventScheduleBlocks, 0, SparsestWithID));
        r.push_back(
            RecordsRow<&TTournament::Districts>("Districts", L("districts"), &R::ReadDistricts, 0, SparsestWithID));
        r.push_back(RecordsRow<&TTournament::Clubs>("Clubs", L("clubs"), &R::ReadClubs, 0, SparsestWithID));
        r.push_back(
            RecordsRow<&TTournament::Locations>("Locations", L("locations"), &R::ReadLocations, 0, SparsestWithID));
        r.push_back(RecordsRow<&TTournament::Courts>("Courts", L("courts"), &R::ReadCourts, 0, SparsestWithID));
        r.push_back(
            RecordsRow<&TTournament::Officials>("Officials", L("officials"), &R::ReadOfficials, 0, SparsestWithID));
        r.push_back(RecordsRow<&TTournament::Leagues>("Leagues", L("leagues"), &R::ReadLeagues, 0, SparsestWithID));
        r.push_back(RecordsRow<&TTournament::Events>("Events", L("events"), &R::ReadEvents, 0, SparsestWithID));
        r.push_back(RecordsRow<&TTournament::Stages>("Stages", L("stages"), &R::ReadStages, 0, SparsestWithID));
        r.push_back(
            RecordsRow<&TTournament::Draws>("Draws", L("draws"), &R::ReadDraws, LinkedRecordCost, SparsestWithID));
        r.push_back(
            RecordsRow<&TTournament::Players>("Players", L("players"), &R::ReadPlayers, 0, SparsestWithID, true));
        r.push_back(RecordsRow<&TTournament::Payments>("Payments", L("payments"), &R::ReadPayments, LinkedRecordCost,
                                                       SparsestWithID, true));
        r.push_back(
            RecordsRow<&TTournament::Entries>("Entries", L("entries"), &R::ReadEntries, 0, SparsestWithID, true));
        r.push_back(RecordsRow<&TTournament::StageEntries>("StageEntries", L("stage entries"), &R::ReadStageEntries, 0,
                                                           SparsestWithID, true));
        r.push_back(RecordsRow<&TTournament::Links>("Links", L("links"), &R::ReadLinks, 0, SparsestWithID, true));
        // A match also takes its place in the second pass, in the lists
        // of its draw, court and location and in the match lists the
        // tournament files it in once read.
        r.push_back(RecordsRow<&TTournament::Matches>("Matches", L("matches"), &R::ReadMatches, MatchListsCost,
                                                      SparsestMatch, true));
        // The courts again, now that matches exist: their current match.
        TRow courtMatches{{L("Courts"), {}, L("courts"), 0, 0}, TItemId("Courts")};
        courtMatches.Read = &R::ReadCourtMatches;
        r.push_back(courtMatches);
        r.push_back(RecordsRow<&TTournament::MatchWarnings>("MatchWarnings", L("match warnings"), &R::ReadMatchWarnings,
                                                            LinkedRecordCost, SparsestWithID));
        r.push_back(RecordsRow<&TTournament::OrderOfPlays>("OrderOfPlays", L("orders of play"), &R::ReadOrderOfPlays, 0,
                                                           SparsestWithID));
        r.push_back(RecordsRow<&TTournament::OrderOfPlayItems>("OrderOfPlayItems", L("order of play items"),
                                                               &R::ReadOrderOfPlayItems, 0, SparsestWithID));
        // The settings are read before the record groups (ReadSettings);
        // a setting is no record, but some keep a step for after the
        // import.
        r.push_back({{L("Settings"), {}, L("settings"), SettingCost, 0}, TItemId("Settings")});
        return r;
    }();
    return rows;
}

} // namespace

const std::vector<TImportRecordGroup> &ImportRecordGroups()
{
    static const std::vector<TImportRecordGroup> groups = [] {
        std::vector<TImportRecordGroup> g;
        for (const TGroupReader::TRow &row : TGroupReader::Rows())
            g.push_back(row.Info);
        for (const TGroupReader::TSubRow *sub : TGroupReader::SubRows)
            g.push_back(sub->Info);
        return g;
    }();
    return groups;
}

void TTournamentImport::ReadRecordGroups(const TDravoFlatDoc &doc, int tournamentNode)
{
    // A tournament built beside the open one is held with it until the
    // swap: what the open one took when it was read counts too.
    TGroupReader reader(doc, tournamentNode, Target(), MemoryCeiling, MaxRecordsOfAKind, FTreeHeld,
                        FTarget ? FTournament.ImportedMemory : 0, Hooks.Log, Hooks.Progress);
    FMemoryCharged = 0;
    FMemoryCounted = 0;
    FGroupsRead.clear();
    try {
        reader.ReadAll();
    } catch (...) {
        FGroupsRead = reader.GroupsRead();
        throw;
    }
    FMemoryCharged = reader.Used();
    FMemoryCounted = reader.Counted();
    FGroupsRead = reader.GroupsRead();
}
