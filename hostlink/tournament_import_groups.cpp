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

#include <unordered_set>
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

// True when a link from origin to target would close a cycle: target
// reaches origin (or is origin) along next.
template <typename Next>
bool ClosesCycle(const TMatch *origin, TMatch *target, Next next)
{
    std::vector<TMatch *> stack{target};
    std::unordered_set<const TMatch *> seen;
    while (!stack.empty()) {
        TMatch *m = stack.back();
        stack.pop_back();
        if (!m || !seen.insert(m).second)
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
    QString Str(TXMLNode *n, const char *id) const { return FDoc.GetItemAsString(n, QString::fromLatin1(id)); }
    int Int(TXMLNode *n, const char *id) const { return FDoc.GetItemAsInteger(n, QString::fromLatin1(id)); }
    int Int(TXMLNode *n, const char *id, int def) const
    {
        return FDoc.GetItemAsInteger(n, QString::fromLatin1(id), def);
    }
    bool Bool(TXMLNode *n, const char *id) const { return FDoc.GetItemAsBoolean(n, QString::fromLatin1(id)); }
    double Float(TXMLNode *n, const char *id) const { return FDoc.GetItemAsFloat(n, QString::fromLatin1(id)); }
    Currency Money(TXMLNode *n, const char *id) const { return Currency::FromDouble(Float(n, id)); }
    TDateTime Date(TXMLNode *n, const char *id) const { return FDoc.GetItemAsDateTime(n, QString::fromLatin1(id)); }
    template <typename T>
    T *Ref(const TIDIndex<T> &index, TXMLNode *n, const char *id) const
    {
        return index.Find(Int(n, id));
    }
    TCountry *CountryRef(TXMLNode *n) const { return T.Countries->FindDravoCode(Str(n, "Country")); }
    void Log(const QString &text) const
    {
        if (FLog)
            FLog(text);
    }

    void ReadTournamentDays()
    {
        ForEachChild(Group("Tournamentdays"), [&](TXMLNode *n) {
            TTournamentDay *d = T.TournamentDays->Add();
            d->ID = Int(n, "ID");
            d->Date = Date(n, "Date");
        });
    }

    void ReadScoringFormats()
    {
        ForEachChild(Group("ScoringFormats"), [&](TXMLNode *n) {
            TScoringFormat *f = T.ScoringFormats->Add();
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
        const TIDIndex<TTournamentDay> days(*T.TournamentDays);
        ForEachChild(Group("EventSchedules"), [&](TXMLNode *n) {
            TEventSchedule *s = T.EventSchedules->Add();
            s->ID = Int(n, "ID");
            s->TournamentDay = Ref(days, n, "TournamentDayID");
            s->NumCourts = Int(n, "NumCourts");
        });
    }

    void ReadEventScheduleBlocks()
    {
        const TIDIndex<TEventSchedule> schedules(*T.EventSchedules);
        ForEachChild(Group("EventScheduleBlocks"), [&](TXMLNode *n) {
            TEventScheduleBlock *b = T.EventScheduleBlocks->Add();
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
        ForEachChild(Group("Districts"), [&](TXMLNode *n) {
            TDistrict *d = T.Districts->Add();
            d->ID = Int(n, "ID");
            d->Name = Str(n, "Name");
            d->Abbreviation = Str(n, "Abbreviation");
        });
    }

    void ReadClubs()
    {
        const TIDIndex<TDistrict> districts(*T.Districts);
        ForEachChild(Group("Clubs"), [&](TXMLNode *n) {
            TClub *c = T.Clubs->Add();
            c->ID = Int(n, "ID");
            c->Name = Str(n, "Name");
            c->Abbreviation = Str(n, "Abbreviation");
            c->SetDistrict(Ref(districts, n, "DistrictID"));
        });
    }

    void ReadLocations()
    {
        ForEachChild(Group("Locations"), [&](TXMLNode *n) {
            TLocation *l = T.Locations->Add();
            l->ID = Int(n, "ID");
            l->Name = Str(n, "Name");
        });
    }

    void ReadCourts()
    {
        const TIDIndex<TLocation> locations(*T.Locations);
        ForEachChild(Group("Courts"), [&](TXMLNode *n) {
            TCourt *c = T.Courts->Add();
            c->ID = Int(n, "ID");
            c->Name = Str(n, "Name");
            c->SetLocation(Ref(locations, n, "LocationID"));
            c->SortOrder = Int(n, "SortOrder");
        });
    }

    void ReadOfficials()
    {
        ForEachChild(Group("Officials"), [&](TXMLNode *n) {
            TOfficial *o = T.Officials->Add();
            o->ID = Int(n, "ID");
            o->Name = Str(n, "Name");
            o->FirstName = Str(n, "FirstName");
            o->Country = CountryRef(n);
        });
    }

    void ReadLeagues()
    {
        ForEachChild(Group("Leagues"), [&](TXMLNode *n) {
            TLeague *l = T.Leagues->Add();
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
        const TIDIndex<TLeague> leagues(*T.Leagues);
        const TIDIndex<TEventScheduleBlock> blocks(*T.EventScheduleBlocks);
        ForEachChild(Group("Events"), [&](TXMLNode *n) {
            TEvent *e = T.Events->Add();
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
        const TIDIndex<TEvent> events(*T.Events);
        const TIDIndex<TScoringFormat> formats(*T.ScoringFormats);
        ForEachChild(Group("Stages"), [&](TXMLNode *n) {
            TStage *s = T.Stages->Add();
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
        const TIDIndex<TEvent> events(*T.Events);
        const TIDIndex<TStage> stages(*T.Stages);
        const TIDIndex<TLocation> locations(*T.Locations);
        const TIDIndex<TCourt> courts(*T.Courts);
        ForEachChild(Group("Draws"), [&](TXMLNode *n) {
            TDraw *d = T.Draws->Add();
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
        const TIDIndex<TClub> clubs(*T.Clubs);
        ForEachChild(Group("Players"), [&](TXMLNode *n) {
            TPlayer *p = T.Players->Add();
            p->ID = Int(n, "ID");
            p->SetMemberID(Str(n, "MemberID"));
            p->SetName(Str(n, "Lastname"));
            p->SetFirstName(Str(n, "Firstname"));
            p->SetMiddleName(Str(n, "Middlename"));
            p->Gender = Int(n, "GenderID");
            p->SetDateOfBirth(Date(n, "DateOfBirth"));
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
        const TIDIndex<TPlayer> players(*T.Players);
        const TIDIndex<TClub> clubs(*T.Clubs);
        ForEachChild(Group("Payments"), [&](TXMLNode *n) {
            TPayment *p = T.Payments->Add();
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
        const TIDIndex<TEvent> events(*T.Events);
        const TIDIndex<TPlayer> players(*T.Players);
        ForEachChild(Group("Entries"), [&](TXMLNode *n) {
            TEntry *e = T.Entries->Add();
            e->ID = Int(n, "ID");
            e->SetEvent(Ref(events, n, "EventID"));
            e->SetPlayer1(Ref(players, n, "Player1ID"));
            e->SetPlayer2(Ref(players, n, "Player2ID"));
        });
    }

    void ReadStageEntries()
    {
        const TIDIndex<TEntry> entries(*T.Entries);
        const TIDIndex<TStage> stages(*T.Stages);
        ForEachChild(Group("StageEntries"), [&](TXMLNode *n) {
            TStageEntry *s = T.StageEntries->Add();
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
        const TIDIndex<TDraw> draws(*T.Draws);
        ForEachChild(Group("Links"), [&](TXMLNode *n) {
            TLink *l = T.Links->Add();
            l->ID = Int(n, "ID");
            l->Name = Str(n, "Name");
            l->SetSourceDraw(Ref(draws, n, "DrawID"));
            l->SourceRanking = Int(n, "Position");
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
        ForEachChild(group, [&](TXMLNode *n) {
            const int id = Int(n, "ID");
            TDraw *draw = Ref(draws, n, "DrawID");
            if (!draw) {
                // The match's entry, link, winner and score all need its draw.
                Log(QStringLiteral("Import: match %1 skipped, its draw %2 does not exist")
                        .arg(id)
                        .arg(Int(n, "DrawID")));
                return;
            }
            TMatch *m = T.Matches->Add();
            m->ID = id;
            m->SetDraw(draw);
            m->Planning = Int(n, "PlanningID");
            m->SetEntry(Ref(entries, n, "EntryID"));
            m->SetLink(Ref(links, n, "LinkID"));
            m->matchOrder = Int(n, "DisplayOrder");
            m->FixtureMatchNr = m->matchNr = Int(n, "MatchNr");
            m->RoundNr = Int(n, "Round");
            m->RoundName = Str(n, "RoundName");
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
            ForEachChild(FDoc.GetGroup(n, QStringLiteral("Sets")), [&](TXMLNode *s) {
                if (++set > MaxSets)
                    return;
                m->SetScores(set, 1, Int(s, "T1"));
                m->SetScores(set, 2, Int(s, "T2"));
                m->SetScores(set, 3, Int(s, "TB", -1));
            });
        });

        // Second pass: the links between the draw's matches by planning.
        const TIDIndex<TMatch> matches(*T.Matches);
        ForEachChild(group, [&](TXMLNode *n) {
            TMatch *m = matches.Find(Int(n, "ID"));
            if (!m || !m->Draw())
                return;
            TDraw *draw = m->Draw();
            auto inDraw = [&](const char *item) { return draw->Matches.ItemByDrawPlanning(draw->ID, Int(n, item)); };
            LinkSource(m, m->Source1, inDraw("From1"), "From1");
            LinkSource(m, m->Source2, inDraw("From2"), "From2");
            LinkForward(m, m->WinnerTo, inDraw("WinnerTo"), "WinnerTo");
            LinkForward(m, m->LoserTo, inDraw("LoserTo"), "LoserTo");
        });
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
        if (target && ClosesCycle(m, target, SourceLinks)) {
            CutLog(m, item, target);
            return;
        }
        slot = target;
    }

    void LinkForward(TMatch *m, TMatch *&slot, TMatch *target, const char *item)
    {
        slot = nullptr;
        if (target && ClosesCycle(m, target, ForwardLinks)) {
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
            if (TCourt *c = courts.Find(Int(n, "ID")))
                c->Match = Ref(matches, n, "MatchID");
        });
    }

    void ReadMatchWarnings()
    {
        const TIDIndex<TMatch> matches(*T.Matches);
        const TIDIndex<TPlayer> players(*T.Players);
        ForEachChild(Group("MatchWarnings"), [&](TXMLNode *n) {
            TMatchWarning *w = T.MatchWarnings->Add();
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
        const TIDIndex<TTournamentDay> days(*T.TournamentDays);
        const TIDIndex<TCourt> courts(*T.Courts);
        ForEachChild(Group("OrderOfPlays"), [&](TXMLNode *n) {
            TOrderOfPlay *o = T.OrderOfPlays->Add();
            o->ID = Int(n, "ID");
            o->TournamentDay = Ref(days, n, "TournamentDayID");
            o->NumRounds = Int(n, "NumRounds");
            ForEachChild(FDoc.GetGroup(n, QStringLiteral("OrderOfPlayCourts")), [&](TXMLNode *c) {
                TCourt *court = Ref(courts, c, "CourtID");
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

    const TDravoXml &FDoc;
    TXMLNode *FNode;
    TTournament &T;
    const std::function<void(const QString &)> &FLog;
};

} // namespace

void TTournamentImport::ReadRecordGroups(const TDravoXml &doc, TXMLNode *tournamentNode)
{
    TGroupReader(doc, tournamentNode, FTournament, Hooks.Log).ReadAll();
}
