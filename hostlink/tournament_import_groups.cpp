// The record groups of the tournament document, read in their fixed order:
// each group's records are made with their collection's Add, get their ID
// first and are linked to the records of earlier groups by the host's IDs.

#include "hostlink/tournament_import.h"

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
#include "xml/dravo_xml.h"
#include "xml/simple_xml.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

constexpr int MaxSets = 7;

template <typename Fn>
void ForEachChild(TXMLNode *group, Fn fn)
{
    if (!group)
        return;
    const TXMLNodes &nodes = group->Nodes();
    for (int i = 0; i < nodes.Count(); ++i)
        fn(nodes.Items(i));
}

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
// without walking the draw's list for each look-up.
class TPlanningIndex {
public:
    explicit TPlanningIndex(const TDraws &draws)
    {
        for (TDraw *d : draws)
            for (TMatch *m : d->Matches)
                if (m && m->Planning != 0 && m->Draw() && m->Draw()->ID == d->ID)
                    FItems.try_emplace(TKey{d, m->Planning}, m);
    }
    TMatch *Find(const TDraw *draw, int planning) const
    {
        if (planning == 0)
            return nullptr;
        const auto it = FItems.find(TKey{draw, planning});
        return it == FItems.end() ? nullptr : it->second;
    }

private:
    struct TKey {
        const TDraw *Draw;
        int Planning;
        bool operator==(const TKey &o) const { return Draw == o.Draw && Planning == o.Planning; }
    };
    struct THash {
        size_t operator()(const TKey &k) const
        {
            return std::hash<const void *>()(k.Draw) ^ (size_t(uint32_t(k.Planning)) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<TKey, TMatch *, THash> FItems;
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
    TGroupReader(const TDravoXml &doc, TXMLNode *tournamentNode, TTournament &t,
                 const std::function<void(const QString &)> &log)
        : FDoc(doc), FNode(tournamentNode), T(t), FLog(log)
    {
    }

    void ReadAll()
    {
        ReadTournamentDays();
        ReadScoringFormats();
        ReadEventSchedules();
        ReadEventScheduleBlocks();
        ReadDistricts();
        ReadClubs();
        ReadLocations();
        ReadCourts();
        ReadOfficials();
        ReadLeagues();
        ReadEvents();
        ReadStages();
        ReadDraws();
        {
            // The document holds each draw's structure as the host keeps
            // it: the entries and links a match is given while it is read
            // must not re-link (and save) a half-read draw.
            const TDrawsLoading loading(T);
            ReadPlayers();
            ReadPayments();
            ReadEntries();
            ReadStageEntries();
            ReadLinks();
            ReadMatches();
        }
        ReadCourtMatches();
        ReadMatchWarnings();
        ReadOrderOfPlays();
        ReadOrderOfPlayItems();
    }

private:
    TXMLNode *Group(const char *id) const { return FDoc.GetGroup(FNode, QString::fromLatin1(id)); }
    // The item of the record n: every record's items are indexed once, as
    // its first item is read.
    const TXMLNode *Item(TXMLNode *n, QStringView id) const
    {
        if (FItems.Node() != n)
            FItems.Reset(n);
        return FItems.Find(id);
    }
    QString Str(TXMLNode *n, QStringView id) const { return FDoc.ItemAsString(Item(n, id)); }
    int Int(TXMLNode *n, QStringView id, int def = 0) const { return FDoc.ItemAsInteger(Item(n, id), def); }
    bool Bool(TXMLNode *n, QStringView id) const { return FDoc.ItemAsBoolean(Item(n, id)); }
    double Float(TXMLNode *n, QStringView id) const { return FDoc.ItemAsFloat(Item(n, id)); }
    Currency Money(TXMLNode *n, QStringView id) const { return Currency::FromDouble(Float(n, id)); }
    TDateTime Date(TXMLNode *n, QStringView id) const { return FDoc.ItemAsDateTime(Item(n, id)); }
    template <typename T>
    T *Ref(const TIDIndex<T> &index, TXMLNode *n, QStringView id) const
    {
        return index.Find(Int(n, id));
    }
    TCountry *CountryRef(TXMLNode *n) const { return T.Countries->FindDravoCode(Str(n, u"Country")); }
    void Log(const QString &text) const
    {
        if (FLog)
            FLog(text);
    }

    void ReadTournamentDays()
    {
        ForEachChild(Group("Tournamentdays"), [&](TXMLNode *n) {
            TTournamentDay *d = T.TournamentDays->Add();
            d->ID = Int(n, u"ID");
            d->Date = Date(n, u"Date");
        });
    }

    void ReadScoringFormats()
    {
        ForEachChild(Group("ScoringFormats"), [&](TXMLNode *n) {
            TScoringFormat *f = T.ScoringFormats->Add();
            f->ID = Int(n, u"ID");
            f->Name = Str(n, u"Name");
            f->NumSets = Int(n, u"NumSets");
            f->SetType = Int(n, u"SetType");
            f->LastSetType = Int(n, u"LastSetType");
            f->Score = Int(n, u"Score");
            f->IsDefault = Bool(n, u"IsDefault");
        });
    }

    void ReadEventSchedules()
    {
        const TIDIndex<TTournamentDay> days(*T.TournamentDays);
        ForEachChild(Group("EventSchedules"), [&](TXMLNode *n) {
            TEventSchedule *s = T.EventSchedules->Add();
            s->ID = Int(n, u"ID");
            s->TournamentDay = Ref(days, n, u"TournamentDayID");
            s->NumCourts = Int(n, u"NumCourts");
        });
    }

    void ReadEventScheduleBlocks()
    {
        const TIDIndex<TEventSchedule> schedules(*T.EventSchedules);
        ForEachChild(Group("EventScheduleBlocks"), [&](TXMLNode *n) {
            TEventScheduleBlock *b = T.EventScheduleBlocks->Add();
            b->ID = Int(n, u"ID");
            b->SetEventSchedule(Ref(schedules, n, u"EventScheduleID"));
            b->StartTime = Date(n, u"StartTime");
            b->WeighStart = Date(n, u"WeighStart");
            b->WeighFinish = Date(n, u"WeighFinish");
            // Not sent by every host; a missing item leaves the default 0.
            b->MaxDuration = Int(n, u"MaxDuration");
        });
    }

    void ReadDistricts()
    {
        ForEachChild(Group("Districts"), [&](TXMLNode *n) {
            TDistrict *d = T.Districts->Add();
            d->ID = Int(n, u"ID");
            d->Name = Str(n, u"Name");
            d->Abbreviation = Str(n, u"Abbreviation");
        });
    }

    void ReadClubs()
    {
        const TIDIndex<TDistrict> districts(*T.Districts);
        ForEachChild(Group("Clubs"), [&](TXMLNode *n) {
            TClub *c = T.Clubs->Add();
            c->ID = Int(n, u"ID");
            c->Name = Str(n, u"Name");
            c->Abbreviation = Str(n, u"Abbreviation");
            c->SetDistrict(Ref(districts, n, u"DistrictID"));
        });
    }

    void ReadLocations()
    {
        ForEachChild(Group("Locations"), [&](TXMLNode *n) {
            TLocation *l = T.Locations->Add();
            l->ID = Int(n, u"ID");
            l->Name = Str(n, u"Name");
        });
    }

    void ReadCourts()
    {
        const TIDIndex<TLocation> locations(*T.Locations);
        ForEachChild(Group("Courts"), [&](TXMLNode *n) {
            TCourt *c = T.Courts->Add();
            c->ID = Int(n, u"ID");
            c->Name = Str(n, u"Name");
            c->SetLocation(Ref(locations, n, u"LocationID"));
            c->SortOrder = Int(n, u"SortOrder");
        });
    }

    void ReadOfficials()
    {
        ForEachChild(Group("Officials"), [&](TXMLNode *n) {
            TOfficial *o = T.Officials->Add();
            o->ID = Int(n, u"ID");
            o->Name = Str(n, u"Name");
            o->FirstName = Str(n, u"FirstName");
            o->Country = CountryRef(n);
        });
    }

    void ReadLeagues()
    {
        ForEachChild(Group("Leagues"), [&](TXMLNode *n) {
            TLeague *l = T.Leagues->Add();
            l->ID = Int(n, u"ID");
            l->Name = Str(n, u"Name");
            l->SetEventType(Int(n, u"EventTypeID"));
            l->Gender = Int(n, u"GenderID");
            l->MinAge = Int(n, u"MinAge");
            l->MaxAge = Int(n, u"MaxAge");
            // MinLevel and MaxLevel: the document fills no player levels.
            l->MinLevel = T.PlayerLevels->ItemByID(Int(n, u"MinLevel"));
            l->MaxLevel = T.PlayerLevels->ItemByID(Int(n, u"MaxLevel"));
            l->ContestTime = Int(n, u"ContestTime");
        });
    }

    void ReadEvents()
    {
        const TIDIndex<TLeague> leagues(*T.Leagues);
        const TIDIndex<TEventScheduleBlock> blocks(*T.EventScheduleBlocks);
        ForEachChild(Group("Events"), [&](TXMLNode *n) {
            TEvent *e = T.Events->Add();
            e->ID = Int(n, u"ID");
            e->Name = Str(n, u"Name");
            e->EventType = Int(n, u"GameTypeID");
            e->Gender = Int(n, u"GenderID");
            e->Fee = Money(n, u"Fee");
            e->SetLeague(Ref(leagues, n, u"LeagueID"));
            e->SeparateSeeding = Bool(n, u"SeparateSeeding");
            e->MinLevel = T.PlayerLevels->ItemByID(Int(n, u"MinLevel"));
            e->MaxLevel = T.PlayerLevels->ItemByID(Int(n, u"MaxLevel"));
            e->MinAge = Int(n, u"MinAge");
            e->MaxAge = Int(n, u"MaxAge");
            e->MinWeight = Int(n, u"MinWeight");
            e->MaxWeight = Int(n, u"MaxWeight");
            e->SetBlock(Ref(blocks, n, u"BlockID"));
        });
    }

    void ReadStages()
    {
        const TIDIndex<TEvent> events(*T.Events);
        const TIDIndex<TScoringFormat> formats(*T.ScoringFormats);
        ForEachChild(Group("Stages"), [&](TXMLNode *n) {
            TStage *s = T.Stages->Add();
            s->ID = Int(n, u"ID");
            s->Name = Str(n, u"Name");
            s->SetEvent(Ref(events, n, u"EventID"));
            s->StageType = Int(n, u"StageType");
            s->SetDisplayOrder(Int(n, u"DisplayOrder"));
            s->SetScoringFormat(Ref(formats, n, u"ScoringFormat"));
            s->SetScoringFormatCons(Ref(formats, n, u"ScoringFormatCons"));
        });
    }

    void ReadDraws()
    {
        const TIDIndex<TEvent> events(*T.Events);
        const TIDIndex<TStage> stages(*T.Stages);
        const TIDIndex<TLocation> locations(*T.Locations);
        const TIDIndex<TCourt> courts(*T.Courts);
        ForEachChild(Group("Draws"), [&](TXMLNode *n) {
            TDraw *d = T.Draws->Add();
            d->ID = Int(n, u"ID");
            d->Name = Str(n, u"Name");
            // The draw's event and stage keep their draw lists; a draw's
            // Delete takes itself out of both.
            d->Event = Ref(events, n, u"EventID");
            if (d->Event)
                d->Event->Draws.Add(d);
            d->DrawType = static_cast<TDrawType>(Int(n, u"DrawTypeID"));
            d->DrawSize = Int(n, u"DrawSize");
            d->DrawEndSize = Int(n, u"DrawEndSize");
            d->DrawRounds = Int(n, u"DrawRounds");
            d->Stage = Ref(stages, n, u"StageID");
            if (d->Stage)
                d->Stage->Draws.Add(d);
            d->Consolation = Int(n, u"ConsolationTypeID");
            d->SetLastFeedInRound(Int(n, u"LastFeedInRound"));
            d->PlayOffSize = Int(n, u"PlayOffSize");
            const int position = Int(n, u"Position");
            d->Position = position <= 0 ? 1 : position;
            d->ConsolationPlayOffSize = Int(n, u"ConsolationPlayOffSize");
            d->DisplayOrder = Int(n, u"DisplayOrder");
            d->Location = Ref(locations, n, u"LocationID");
            d->Court = Ref(courts, n, u"CourtID");
            d->Columns = Int(n, u"Columns");
        });
    }

    void ReadPlayers()
    {
        const TIDIndex<TClub> clubs(*T.Clubs);
        ForEachChild(Group("Players"), [&](TXMLNode *n) {
            TPlayer *p = T.Players->Add();
            p->ID = Int(n, u"ID");
            p->SetMemberID(Str(n, u"MemberID"));
            p->SetName(Str(n, u"Lastname"));
            p->SetFirstName(Str(n, u"Firstname"));
            p->SetMiddleName(Str(n, u"Middlename"));
            p->Gender = Int(n, u"GenderID");
            p->SetDateOfBirth(Date(n, u"DateOfBirth"));
            p->HasAsianName = Bool(n, u"Asianname");
            p->Country = CountryRef(n);
            p->SetClub(Ref(clubs, n, u"ClubID"));
            p->PhoneHome = Str(n, u"PhoneHome");
            p->PhoneOffice = Str(n, u"PhoneOffice");
            p->Mobile = Str(n, u"Mobile");
            p->Discount = Money(n, u"Discount");
            p->CheckedIn = Bool(n, u"CheckedIn");
            p->FirstCheckIn = Bool(n, u"FirstCheckIn");
            p->BackNr = Int(n, u"BackNr");
            p->LastTimeOnCourt = Date(n, u"LastTimeOnCourt");
            p->WeightChecked = Bool(n, u"WeightChecked");
            p->entryWeight = Float(n, u"EntryWeight");
            p->Weight = Float(n, u"Weight");
            p->Weight2 = Float(n, u"Weight2");
        });
    }

    void ReadPayments()
    {
        const TIDIndex<TPlayer> players(*T.Players);
        const TIDIndex<TClub> clubs(*T.Clubs);
        ForEachChild(Group("Payments"), [&](TXMLNode *n) {
            TPayment *p = T.Payments->Add();
            p->ID = Int(n, u"ID");
            p->SetPlayer(Ref(players, n, u"PlayerID"));
            p->SetClub(Ref(clubs, n, u"ClubID"));
            p->Amount = Money(n, u"Amount");
            p->PaymentDate = Date(n, u"PaymentDate");
            p->PaymentType = Int(n, u"PaymentType");
            p->Code = Str(n, u"Code");
        });
    }

    void ReadEntries()
    {
        const TIDIndex<TEvent> events(*T.Events);
        const TIDIndex<TPlayer> players(*T.Players);
        ForEachChild(Group("Entries"), [&](TXMLNode *n) {
            TEntry *e = T.Entries->Add();
            e->ID = Int(n, u"ID");
            e->SetEvent(Ref(events, n, u"EventID"));
            e->SetPlayer1(Ref(players, n, u"Player1ID"));
            e->SetPlayer2(Ref(players, n, u"Player2ID"));
        });
    }

    void ReadStageEntries()
    {
        const TIDIndex<TEntry> entries(*T.Entries);
        const TIDIndex<TStage> stages(*T.Stages);
        ForEachChild(Group("StageEntries"), [&](TXMLNode *n) {
            TStageEntry *s = T.StageEntries->Add();
            s->ID = Int(n, u"ID");
            s->SetEntry(Ref(entries, n, u"EntryID"));
            s->SetStage(Ref(stages, n, u"StageID"));
            s->Seed1 = Int(n, u"Seed1");
            s->Seed2 = Int(n, u"Seed2");
            s->SeedTB = Int(n, u"SeedTB");
            s->Status = Int(n, u"Status");
        });
    }

    void ReadLinks()
    {
        const TIDIndex<TDraw> draws(*T.Draws);
        ForEachChild(Group("Links"), [&](TXMLNode *n) {
            TLink *l = T.Links->Add();
            l->ID = Int(n, u"ID");
            l->Name = Str(n, u"Name");
            l->SetSourceDraw(Ref(draws, n, u"DrawID"));
            l->SourceRanking = Int(n, u"Position");
        });
    }

    void ReadMatches()
    {
        TXMLNode *group = Group("Matches");
        const TIDIndex<TDraw> draws(*T.Draws);
        const TIDIndex<TEntry> entries(*T.Entries);
        const TIDIndex<TLink> links(*T.Links);
        const TIDIndex<TCourt> courts(*T.Courts);
        const TIDIndex<TLocation> locations(*T.Locations);
        const TIDIndex<TOfficial> officials(*T.Officials);
        // What the second pass needs of each record, read while its items
        // are at hand.
        struct TLinks {
            int ID, From1, From2, WinnerTo, LoserTo;
        };
        std::vector<TLinks> secondPass;
        secondPass.reserve(size_t(group ? group->Nodes().Count() : 0));
        ForEachChild(group, [&](TXMLNode *n) {
            const int id = Int(n, u"ID");
            secondPass.push_back({id, Int(n, u"From1"), Int(n, u"From2"), Int(n, u"WinnerTo"), Int(n, u"LoserTo")});
            TDraw *draw = Ref(draws, n, u"DrawID");
            if (!draw) {
                // The match's entry, link, winner and score all need its draw.
                Log(QStringLiteral("Import: match %1 skipped, its draw %2 does not exist")
                        .arg(id)
                        .arg(Int(n, u"DrawID")));
                return;
            }
            TMatch *m = T.Matches->Add();
            m->ID = id;
            m->SetDraw(draw);
            m->Planning = Int(n, u"PlanningID");
            m->SetEntry(Ref(entries, n, u"EntryID"));
            m->SetLink(Ref(links, n, u"LinkID"));
            m->matchOrder = Int(n, u"DisplayOrder");
            m->FixtureMatchNr = m->matchNr = Int(n, u"MatchNr");
            m->RoundNr = Int(n, u"Round");
            m->RoundName = Str(n, u"RoundName");
            m->SetPlayTime(Date(n, u"PlannedTime"));
            m->SetCourt(Ref(courts, n, u"CourtID"));
            m->SetLocation(Ref(locations, n, u"LocationID"));
            m->SetWinner(Int(n, u"Winner"));
            m->ScoreSheetPrinted = Bool(n, u"ScoreSheetPrinted");
            m->SetOfficial1(Ref(officials, n, u"Official1ID"));
            m->SetOfficial2(Ref(officials, n, u"Official2ID"));
            m->SetDuration(Int(n, u"Duration"));
            m->Shuttles = Int(n, u"Shuttles");
            m->SetScoreStatus(Int(n, u"ScoreStatus"));
            m->Status = Int(n, u"Status");
            m->Note = Str(n, u"Note");
            m->Highlight = Int(n, u"Highlight");
            m->StartTime = Date(n, u"StartTime");
            m->ForwardLoser = Bool(n, u"ForwardLoser");
            if (draw->IsRoundRobin() && m->Planning % 1000 == 0) {
                m->AddRankingStats();
                m->EntryStats()->ManualRanking = Int(n, u"Ranking");
            }
            int set = 0;
            ForEachChild(FDoc.GetGroup(n, QStringLiteral("Sets")), [&](TXMLNode *s) {
                if (++set > MaxSets)
                    return;
                m->SetScores(set, 1, Int(s, u"T1"));
                m->SetScores(set, 2, Int(s, u"T2"));
                m->SetScores(set, 3, Int(s, u"TB", -1));
            });
        });

        // Second pass: the links between the draw's matches by planning.
        const TIDIndex<TMatch> matches(*T.Matches);
        const TPlanningIndex plannings(*T.Draws);
        for (const TLinks &r : secondPass) {
            TMatch *m = matches.Find(r.ID);
            if (!m || !m->Draw())
                continue;
            TDraw *draw = m->Draw();
            auto inDraw = [&](int planning) { return plannings.Find(draw, planning); };
            LinkSource(m, m->Source1, inDraw(r.From1), "From1");
            LinkSource(m, m->Source2, inDraw(r.From2), "From2");
            LinkForward(m, m->WinnerTo, inDraw(r.WinnerTo), "WinnerTo");
            LinkForward(m, m->LoserTo, inDraw(r.LoserTo), "LoserTo");
        }
    }

    void CutLog(const TMatch *m, const char *item, const TMatch *target) const
    {
        Log(QStringLiteral("Import: %1 of match %2 to match %3 left out, it would close a cycle")
                .arg(QString::fromLatin1(item))
                .arg(m->ID)
                .arg(target->ID));
    }

    void LinkSource(TMatch *m, TMatch *&slot, TMatch *target, const char *item)
    {
        slot = nullptr;
        if (target && ClosesCycle(m, target, SourceLinks, FWalk, FSeen)) {
            CutLog(m, item, target);
            return;
        }
        slot = target;
    }

    void LinkForward(TMatch *m, TMatch *&slot, TMatch *target, const char *item)
    {
        slot = nullptr;
        if (target && ClosesCycle(m, target, ForwardLinks, FWalk, FSeen)) {
            CutLog(m, item, target);
            return;
        }
        slot = target;
    }

    void ReadCourtMatches()
    {
        const TIDIndex<TCourt> courts(*T.Courts);
        const TIDIndex<TMatch> matches(*T.Matches);
        ForEachChild(Group("Courts"), [&](TXMLNode *n) {
            if (TCourt *c = courts.Find(Int(n, u"ID")))
                c->Match = Ref(matches, n, u"MatchID");
        });
    }

    void ReadMatchWarnings()
    {
        const TIDIndex<TMatch> matches(*T.Matches);
        const TIDIndex<TPlayer> players(*T.Players);
        ForEachChild(Group("MatchWarnings"), [&](TXMLNode *n) {
            TMatchWarning *w = T.MatchWarnings->Add();
            w->ID = Int(n, u"ID");
            const QString guid = Str(n, u"GUID");
            if (!guid.isEmpty())
                w->GUID = guid;
            w->SetMatch(Ref(matches, n, u"MatchID"));
            w->SetPlayer(Ref(players, n, u"PlayerID"));
            w->PlayTime = Date(n, u"PlayTime");
            w->TimeStamp = Date(n, u"TimeStamp");
            w->Status = Int(n, u"Status");
        });
    }

    void ReadOrderOfPlays()
    {
        const TIDIndex<TTournamentDay> days(*T.TournamentDays);
        const TIDIndex<TCourt> courts(*T.Courts);
        ForEachChild(Group("OrderOfPlays"), [&](TXMLNode *n) {
            TOrderOfPlay *o = T.OrderOfPlays->Add();
            o->ID = Int(n, u"ID");
            o->TournamentDay = Ref(days, n, u"TournamentDayID");
            o->NumRounds = Int(n, u"NumRounds");
            ForEachChild(FDoc.GetGroup(n, QStringLiteral("OrderOfPlayCourts")), [&](TXMLNode *c) {
                TCourt *court = Ref(courts, c, u"CourtID");
                if (court && !o->Courts.Contains(court))
                    o->Courts.Add(court);
            });
            o->Courts.Sort();
            o->ReportUnplaceableCourts();
        });
    }

    void ReadOrderOfPlayItems()
    {
        const TIDIndex<TOrderOfPlay> orders(*T.OrderOfPlays);
        const TIDIndex<TMatch> matches(*T.Matches);
        ForEachChild(Group("OrderOfPlayItems"), [&](TXMLNode *n) {
            TOrderOfPlayItem *i = T.OrderOfPlayItems->Add();
            i->ID = Int(n, u"ID");
            i->SetOrderOfPlay(Ref(orders, n, u"OrderOfPlayID"));
            i->Planning = Int(n, u"Planning");
            i->SetMatch(Ref(matches, n, u"MatchID"));
            i->Text = Str(n, u"Text");
            i->Time = Date(n, u"Time");
            i->OrderOfPlayType = Int(n, u"OrderOfPlayType");
            i->ToFinish = Bool(n, u"ToFinish");
        });
    }

    const TDravoXml &FDoc;
    TXMLNode *FNode;
    TTournament &T;
    const std::function<void(const QString &)> &FLog;
    mutable TDravoItemIndex FItems;
    std::vector<TMatch *> FWalk;
    TSeenMatches FSeen;
};

} // namespace

void TTournamentImport::ReadRecordGroups(const TDravoXml &doc, TXMLNode *tournamentNode)
{
    TGroupReader(doc, tournamentNode, FTournament, Hooks.Log).ReadAll();
}
