/*
 * Turns a tournament held in the model into the XML reply a host sends, returned as bytes. The
 * entry point at the end builds the reply's frame, then hands its Tournament node to a writer that
 * adds the settings first and the record groups after them. Each group walks one collection of the
 * tournament, and records point to each other by ID, or by planning number between matches of one
 * draw. IDs therefore have to be assigned before the writing starts, and the collections have to
 * exist. The document is built up in full as a tree and is only turned into bytes at the end.
 */
#include "tournament_document.h"

#include "hostlink/wire/fxmc_xml.h"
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
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/rule.h"

#include <QBuffer>

namespace {

// The highest set number looked at when a match's scores are written. Scores stored beyond it
// would not reach the document.
constexpr int MaxSets = 7;

// The standing rules the tournament's pools are ranked by: its active
// rules in the order they apply. Sent after the sport, this list makes the
// reader rank by the same rules; the stored text alone would not (a
// tournament whose rules were never set holds an empty one, which turns
// every rule off on the other side).
QString ActiveStandingRules(const TTournament &t)
{
    // The order of RuleList is kept and null slots are skipped. With rules 4, 2 and 7 in the list
    // and 2 inactive, the result is "4,7". With no active rule it is an empty string.
    QStringList ids;
    for (const TRule *r : t.RuleList)
        if (r && r->Active)
            ids << QString::number(r->RuleID);
    return ids.join(u',');
}

// Writes the groups of one tournament under Result > Tournament, every
// item of every record as the host does; only a zero date and time and a
// tie-break of -1 are left out, which read back the same when absent.
class TDocumentWriter {
public:
    // Only references and a node pointer are kept, so the document, the node and the tournament
    // must all outlive the writer.
    TDocumentWriter(TFXMCXml &doc, TXMLNode *tournamentNode, TTournament &t) : D(doc), N(tournamentNode), T(t) {}

    // Writes the tournament's own values as Setting records, each a numeric ID with one Value. The
    // ID alone tells a reader which value it is and of what type, so an ID has to stay with the
    // same field and the same helper. The code comes from the caller, not from the tournament.
    void WriteSettings(const QString &code)
    {
        TXMLNode *settings = D.AddGroup(N, QStringLiteral("Settings"));
        // Opens a Setting record and returns it for the helpers below to add the Value to. It runs
        // as an argument of their Add call, so the ID is in place before the Value.
        auto setting = [&](int id) {
            TXMLNode *s = D.AddGroup(settings, QStringLiteral("Setting"));
            D.AddIntegerItem(s, QStringLiteral("ID"), id);
            return s;
        };
        auto str = [&](int id, const QString &v) { D.AddStringItem(setting(id), QStringLiteral("Value"), v, false); };
        auto num = [&](int id, int v) { D.AddIntegerItem(setting(id), QStringLiteral("Value"), v); };
        auto flag = [&](int id, bool v) { D.AddBooleanItem(setting(id), QStringLiteral("Value"), v); };
        // Currency goes out as a floating-point item, the same way as the amounts in the record
        // groups.
        auto money = [&](int id, Currency v) { D.AddFloatItem(setting(id), QStringLiteral("Value"), v.ToDouble()); };

        str(1000, code);
        // Without an information object the setting is left out altogether, which is not the same
        // as sending an empty name.
        if (T.TournamentInformation)
            str(1001, T.TournamentInformation->TournamentName);
        num(1002, T.TournamentType);
        num(1003, T.CheckInType);
        // Sport and organisation before everything the sport's set-up resets.
        num(1004, T.Sport);
        str(1007, T.ClubName);
        str(1008, T.Website);
        num(1009, T.Organization);
        flag(1010, T.ShowFirstCheckIn);
        flag(1011, T.CheckNextMatchWarned);
        str(1091, T.TournamentWebsite);
        str(1092, T.City);
        str(1093, T.Country);
        // The test covers the call to setting() too, so a zero date leaves no Setting record with
        // an ID but no Value.
        if (T.WeekOf != 0)
            D.AddDateTimeItem(setting(1094), QStringLiteral("Value"), T.WeekOf);
        num(1101, T.PointsType);
        str(1102, ActiveStandingRules(T));
        flag(1103, T.NoLoserPointsWalkover);
        num(1111, T.PointsMatchWon);
        num(1112, T.PointsMatchLost);
        num(1113, T.PointsMatchDraw);
        num(1121, T.PointsSetWon1);
        num(1122, T.PointsSetWon2);
        num(1123, T.PointsSetWon3);
        num(1131, T.PointsSetLost1);
        num(1132, T.PointsSetLost2);
        num(1133, T.PointsSetLost3);
        num(1141, T.PointsSetDraw);
        num(1201, T.FeeType);
        num(1202, T.FeeCalculation);
        money(1211, T.Fee1);
        money(1212, T.Fee2);
        money(1213, T.Fee3);
        num(1301, T.ShowWomenFirst());
        flag(1302, T.OfficialNeutrality);
        num(1303, T.PlayerBreakTime);
        num(1304, T.ScoreSheetInfo);
    }

    // Groups are ordered so that a record comes after the records of other groups it refers to:
    // days before schedules, schedules before blocks, blocks before events, events before stages
    // and draws, and matches near the end. The one forward reference between these groups is a
    // court's current match. Keep this order when adding a group, placing it after everything it
    // points to.
    void WriteGroups()
    {
        WriteTournamentDays();
        WriteScoringFormats();
        WriteEventSchedules();
        WriteEventScheduleBlocks();
        WriteDistricts();
        WriteClubs();
        WriteLocations();
        WriteCourts();
        WriteOfficials();
        WriteLeagues();
        WriteEvents();
        WriteStages();
        WriteDraws();
        WritePlayers();
        WritePayments();
        WriteEntries();
        WriteStageEntries();
        WriteLinks();
        WriteMatches();
        WriteMatchWarnings();
        WriteOrderOfPlays();
        WriteOrderOfPlayItems();
    }

private:
    // Writes one collection as a group with a record for each item; fn adds the items that follow
    // the ID. The group node is made before the loop, so an empty collection still gives an empty
    // group. Items are dereferenced without a test, so a collection must hold no null pointers. fn
    // is called at once and not stored, which is why the callers can capture by reference.
    template <typename Collection, typename Fn>
    void Group(const char *group, const char *record, Collection &items, Fn fn)
    {
        TXMLNode *g = D.AddGroup(N, QString::fromLatin1(group));
        for (auto *item : items) {
            TXMLNode *n = D.AddGroup(g, QString::fromLatin1(record));
            // This is the number Ref() writes wherever another record points to this one.
            D.AddIntegerItem(n, QStringLiteral("ID"), item->ID);
            fn(item, n);
        }
    }
    // These helpers take item names as plain literals and convert them as Latin-1, so names have
    // to stay within that character set.
    void Str(TXMLNode *n, const char *id, const QString &v) { D.AddStringItem(n, QString::fromLatin1(id), v, false); }
    void Int(TXMLNode *n, const char *id, int v) { D.AddIntegerItem(n, QString::fromLatin1(id), v); }
    void Bool(TXMLNode *n, const char *id, bool v) { D.AddBooleanItem(n, QString::fromLatin1(id), v); }
    void Float(TXMLNode *n, const char *id, double v) { D.AddFloatItem(n, QString::fromLatin1(id), v); }
    void Money(TXMLNode *n, const char *id, Currency v) { Float(n, id, v.ToDouble()); }
    void Date(TXMLNode *n, const char *id, TDateTime v) { D.AddDateTimeItem(n, QString::fromLatin1(id), v); }
    // A reference: the record's ID, 0 for none.
    template <typename R>
    void Ref(TXMLNode *n, const char *id, const R *record)
    {
        // Since 0 means no record, a real record whose ID is still 0 would read as a missing
        // reference.
        Int(n, id, record ? record->ID : 0);
    }
    // A country is given by its code and not by an ID, as no group of countries is written. No
    // country gives an empty string, so the item is still there.
    void CountryItem(TXMLNode *n, const TCountry *c) { Str(n, "Country", c ? c->DravoCode : QString()); }

    void WriteTournamentDays()
    {
        Group("Tournamentdays", "Tournamentday", *T.TournamentDays,
              [&](TTournamentDay *d, TXMLNode *n) { Date(n, "Date", d->Date); });
    }

    void WriteScoringFormats()
    {
        Group("ScoringFormats", "ScoringFormat", *T.ScoringFormats, [&](TScoringFormat *f, TXMLNode *n) {
            Str(n, "Name", f->Name);
            Int(n, "NumSets", f->NumSets);
            Int(n, "SetType", f->SetType);
            Int(n, "LastSetType", f->LastSetType);
            Int(n, "Score", f->Score);
            Bool(n, "IsDefault", f->IsDefault);
        });
    }

    void WriteEventSchedules()
    {
        Group("EventSchedules", "EventSchedule", *T.EventSchedules, [&](TEventSchedule *s, TXMLNode *n) {
            // The day is not repeated in the blocks: a block reaches it through its
            // EventScheduleID.
            Ref(n, "TournamentDayID", s->TournamentDay);
            Int(n, "NumCourts", s->NumCourts);
        });
    }

    void WriteEventScheduleBlocks()
    {
        Group("EventScheduleBlocks", "EventScheduleBlock", *T.EventScheduleBlocks,
              [&](TEventScheduleBlock *b, TXMLNode *n) {
                  Ref(n, "EventScheduleID", b->EventSchedule());
                  Date(n, "StartTime", b->StartTime);
                  Date(n, "WeighStart", b->WeighStart);
                  Date(n, "WeighFinish", b->WeighFinish);
                  Int(n, "MaxDuration", b->MaxDuration);
              });
    }

    void WriteDistricts()
    {
        Group("Districts", "District", *T.Districts, [&](TDistrict *d, TXMLNode *n) {
            Str(n, "Name", d->Name);
            Str(n, "Abbreviation", d->Abbreviation);
        });
    }

    void WriteClubs()
    {
        Group("Clubs", "Club", *T.Clubs, [&](TClub *c, TXMLNode *n) {
            Str(n, "Name", c->Name);
            Str(n, "Abbreviation", c->Abbreviation);
            Ref(n, "DistrictID", c->District());
        });
    }

    void WriteLocations()
    {
        Group("Locations", "Location", *T.Locations, [&](TLocation *l, TXMLNode *n) { Str(n, "Name", l->Name); });
    }

    void WriteCourts()
    {
        Group("Courts", "Court", *T.Courts, [&](TCourt *c, TXMLNode *n) {
            Str(n, "Name", c->Name);
            Ref(n, "LocationID", c->Location());
            Int(n, "SortOrder", c->SortOrder);
            // The court's current match, read in a second pass.
            Ref(n, "MatchID", c->Match);
        });
    }

    void WriteOfficials()
    {
        Group("Officials", "Official", *T.Officials, [&](TOfficial *o, TXMLNode *n) {
            Str(n, "Name", o->Name);
            Str(n, "FirstName", o->FirstName);
            CountryItem(n, o->Country);
        });
    }

    void WriteLeagues()
    {
        Group("Leagues", "League", *T.Leagues, [&](TLeague *l, TXMLNode *n) {
            Str(n, "Name", l->Name);
            Int(n, "EventTypeID", l->EventType());
            Int(n, "GenderID", l->Gender);
            Int(n, "MinAge", l->MinAge);
            Int(n, "MaxAge", l->MaxAge);
            Ref(n, "MinLevel", l->MinLevel);
            Ref(n, "MaxLevel", l->MaxLevel);
            Int(n, "ContestTime", l->ContestTime);
        });
    }

    void WriteEvents()
    {
        Group("Events", "Event", *T.Events, [&](TEvent *e, TXMLNode *n) {
            Str(n, "Name", e->Name);
            // The event type goes out as GameTypeID here but as EventTypeID in a league. Item
            // names belong to the document format and often differ from the member names, so
            // renaming a member must not change them.
            Int(n, "GameTypeID", e->EventType);
            Int(n, "GenderID", e->Gender);
            Money(n, "Fee", e->Fee);
            Ref(n, "LeagueID", e->League());
            Bool(n, "SeparateSeeding", e->SeparateSeeding);
            Ref(n, "MinLevel", e->MinLevel);
            Ref(n, "MaxLevel", e->MaxLevel);
            Int(n, "MinAge", e->MinAge);
            Int(n, "MaxAge", e->MaxAge);
            Int(n, "MinWeight", e->MinWeight);
            Int(n, "MaxWeight", e->MaxWeight);
            // An event carries no day of its own. A reader finds it by following BlockID to the
            // block, EventScheduleID to the schedule and TournamentDayID to the day; an event
            // without a block has 0 here.
            Ref(n, "BlockID", e->Block());
        });
    }

    void WriteStages()
    {
        Group("Stages", "Stage", *T.Stages, [&](TStage *s, TXMLNode *n) {
            Str(n, "Name", s->Name);
            Ref(n, "EventID", s->Event());
            Int(n, "StageType", s->StageType);
            Int(n, "DisplayOrder", s->DisplayOrder());
            // This item and the next hold the ID of a scoring format, although their names lack
            // the usual ID ending.
            Ref(n, "ScoringFormat", s->ScoringFormat());
            Ref(n, "ScoringFormatCons", s->ScoringFormatCons());
        });
    }

    void WriteDraws()
    {
        Group("Draws", "Draw", *T.Draws, [&](TDraw *d, TXMLNode *n) {
            Str(n, "Name", d->Name);
            // The event is written directly and not only through the stage, so a draw whose
            // StageID is 0 still names its event.
            Ref(n, "EventID", d->Event);
            Int(n, "DrawTypeID", d->DrawType);
            Int(n, "DrawSize", d->DrawSize);
            Int(n, "DrawEndSize", d->DrawEndSize);
            Int(n, "DrawRounds", d->DrawRounds);
            Ref(n, "StageID", d->Stage);
            Int(n, "ConsolationTypeID", d->Consolation);
            Int(n, "LastFeedInRound", d->LastFeedInRound());
            Int(n, "PlayOffSize", d->PlayOffSize);
            Int(n, "Position", d->Position);
            Int(n, "ConsolationPlayOffSize", d->ConsolationPlayOffSize);
            Int(n, "DisplayOrder", d->DisplayOrder);
            Ref(n, "LocationID", d->Location);
            Ref(n, "CourtID", d->Court);
            Int(n, "Columns", d->Columns);
        });
    }

    void WritePlayers()
    {
        Group("Players", "Player", *T.Players, [&](TPlayer *p, TXMLNode *n) {
            Str(n, "MemberID", p->MemberID);
            // The model's Name holds the last name only; the other parts of the name are separate
            // items.
            Str(n, "Lastname", p->Name);
            Str(n, "Firstname", p->FirstName);
            Str(n, "Middlename", p->MiddleName);
            Int(n, "GenderID", p->Gender);
            Date(n, "DateOfBirth", p->DateOfBirth);
            Bool(n, "Asianname", p->HasAsianName);
            CountryItem(n, p->Country);
            Ref(n, "ClubID", p->Club());
            Str(n, "PhoneHome", p->PhoneHome);
            Str(n, "PhoneOffice", p->PhoneOffice);
            Str(n, "Mobile", p->Mobile);
            Money(n, "Discount", p->Discount);
            Bool(n, "CheckedIn", p->CheckedIn);
            Bool(n, "FirstCheckIn", p->FirstCheckIn);
            Int(n, "BackNr", p->BackNr);
            Date(n, "LastTimeOnCourt", p->LastTimeOnCourt);
            Bool(n, "WeightChecked", p->WeightChecked);
            Float(n, "EntryWeight", p->entryWeight);
            Float(n, "Weight", p->Weight);
            Float(n, "Weight2", p->Weight2);
        });
    }

    void WritePayments()
    {
        Group("Payments", "Payment", *T.Payments, [&](TPayment *p, TXMLNode *n) {
            // The player and the club are both written for each payment, and whichever is not set
            // appears as 0.
            Ref(n, "PlayerID", p->Player());
            Ref(n, "ClubID", p->Club());
            Money(n, "Amount", p->Amount);
            Date(n, "PaymentDate", p->PaymentDate);
            Int(n, "PaymentType", p->PaymentType);
            Str(n, "Code", p->Code);
        });
    }

    void WriteEntries()
    {
        Group("Entries", "Entry", *T.Entries, [&](TEntry *e, TXMLNode *n) {
            Ref(n, "EventID", e->Event());
            Ref(n, "Player1ID", e->Player1());
            // An entry of one player, as in singles, has 0 here; the item is not left out.
            Ref(n, "Player2ID", e->Player2());
        });
    }

    void WriteStageEntries()
    {
        Group("StageEntries", "StageEntry", *T.StageEntries, [&](TStageEntry *s, TXMLNode *n) {
            Ref(n, "EntryID", s->Entry());
            Ref(n, "StageID", s->Stage());
            Int(n, "Seed1", s->Seed1);
            Int(n, "Seed2", s->Seed2);
            Int(n, "SeedTB", s->SeedTB);
            Int(n, "Status", s->Status);
        });
    }

    void WriteLinks()
    {
        Group("Links", "Link", *T.Links, [&](TLink *l, TXMLNode *n) {
            Str(n, "Name", l->Name);
            // A link stands for a place in another draw's ranking: with SourceRanking 2 it is the
            // second place of the draw in DrawID. A match takes it up through its LinkID.
            Ref(n, "DrawID", l->SourceDraw());
            Int(n, "Position", l->SourceRanking);
        });
    }

    void WriteMatches()
    {
        Group("Matches", "Match", *T.Matches, [&](TMatch *m, TXMLNode *n) {
            Ref(n, "DrawID", m->Draw());
            // The number other matches of the same draw use to point to this one. It is meaningful
            // only together with DrawID, while court and order of play refer to the match by its
            // ID.
            Int(n, "PlanningID", m->Planning);
            Ref(n, "EntryID", m->Entry());
            Ref(n, "LinkID", m->Link());
            // Links within the draw by planning number.
            auto planning = [&](const char *id, const TMatch *other) { Int(n, id, other ? other->Planning : 0); };
            // If the first source match has ID 57 and planning number 12, From1 is 12, not 57. A
            // match with no source or no onward match on that side gets 0.
            planning("From1", m->Source1);
            planning("From2", m->Source2);
            planning("WinnerTo", m->WinnerTo);
            planning("LoserTo", m->LoserTo);
            Int(n, "DisplayOrder", m->matchOrder);
            Int(n, "MatchNr", m->matchNr);
            Int(n, "Round", m->RoundNr);
            Str(n, "RoundName", m->RoundName);
            // The scheduled time, taken from PlayTime(); the StartTime item further down is a
            // separate field.
            Date(n, "PlannedTime", m->PlayTime());
            Ref(n, "CourtID", m->Court());
            Ref(n, "LocationID", m->Location());
            Int(n, "Winner", m->Winner());
            Bool(n, "ScoreSheetPrinted", m->ScoreSheetPrinted);
            Ref(n, "Official1ID", m->Official1());
            Ref(n, "Official2ID", m->Official2());
            Int(n, "Duration", m->Duration());
            Int(n, "Shuttles", m->Shuttles);
            Int(n, "ScoreStatus", m->ScoreStatus());
            Int(n, "Status", m->Status);
            Str(n, "Note", m->Note);
            Int(n, "Highlight", m->Highlight);
            Date(n, "StartTime", m->StartTime);
            Bool(n, "ForwardLoser", m->ForwardLoser);
            // Entry stats may be missing, and then Ranking is absent instead of 0. Of the stats,
            // only the ranking set by hand is written.
            if (m->EntryStats())
                Int(n, "Ranking", m->EntryStats()->ManualRanking);
            WriteSets(m, n);
        });
    }

    // The sets up to the last one that holds anything.
    void WriteSets(TMatch *m, TXMLNode *n)
    {
        // Finds the highest set with content first, because Set records carry no number and a
        // reader can only go by their position. For 21-15, 0-0, 5-3 the last is 3, and the empty
        // second set is written as well; leaving it out would turn the third set into the second.
        int last = 0;
        // Score index 3 is the tie-break, where -1 means none. A tie-break of 0 therefore counts
        // as content even when both scores are 0.
        for (int set = 1; set <= MaxSets; ++set)
            if (m->GetScores(set, 1) != 0 || m->GetScores(set, 2) != 0 || m->GetScores(set, 3) != -1)
                last = set;
        // A match without any score gets no Sets group at all, unlike the record groups, which are
        // written even when empty.
        if (last == 0)
            return;
        TXMLNode *sets = D.AddGroup(n, QStringLiteral("Sets"));
        for (int set = 1; set <= last; ++set) {
            TXMLNode *s = D.AddGroup(sets, QStringLiteral("Set"));
            D.AddIntegerItem(s, QStringLiteral("T1"), m->GetScores(set, 1));
            D.AddIntegerItem(s, QStringLiteral("T2"), m->GetScores(set, 2));
            if (m->GetScores(set, 3) != -1)
                Int(s, "TB", m->GetScores(set, 3));
        }
    }

    void WriteMatchWarnings()
    {
        Group("MatchWarnings", "MatchWarning", *T.MatchWarnings, [&](TMatchWarning *w, TXMLNode *n) {
            Str(n, "GUID", w->GUID);
            Ref(n, "MatchID", w->Match());
            Ref(n, "PlayerID", w->Player());
            Date(n, "PlayTime", w->PlayTime);
            Date(n, "TimeStamp", w->TimeStamp);
            Int(n, "Status", w->Status);
        });
    }

    void WriteOrderOfPlays()
    {
        Group("OrderOfPlays", "OrderOfPlay", *T.OrderOfPlays, [&](TOrderOfPlay *o, TXMLNode *n) {
            Ref(n, "TournamentDayID", o->TournamentDay);
            TXMLNode *courts = D.AddGroup(n, QStringLiteral("OrderOfPlayCourts"));
            // Courts are written in list order and have no position item, so the order of the
            // records is the order of the courts.
            for (int i = 0; i < o->Courts.Count(); ++i) {
                TXMLNode *c = D.AddGroup(courts, QStringLiteral("OrderOfPlayCourt"));
                // The ID of the enclosing order of play is repeated in each court record, which
                // has no ID of its own.
                Int(c, "OrderOfPlayID", o->ID);
                Ref(c, "CourtID", o->Courts.Items(i));
            }
        });
    }

    void WriteOrderOfPlayItems()
    {
        Group("OrderOfPlayItems", "OrderOfPlayItem", *T.OrderOfPlayItems, [&](TOrderOfPlayItem *i, TXMLNode *n) {
            Ref(n, "OrderOfPlayID", i->OrderOfPlay);
            // This is the item's own number within the order of play, not the planning number of
            // its match. A slot without a match has MatchID 0.
            Int(n, "Planning", i->Planning);
            Ref(n, "MatchID", i->Match);
        });
    }

    // Shared by all the write methods: D creates the nodes and items, N is the Tournament node the
    // groups are added to, and T is the source of the values.
    TFXMCXml &D;
    TXMLNode *N;
    TTournament &T;
};

} // namespace

// The tournament is taken by non-const reference because the writer holds it that way; the code
// here assigns nothing to it.
QByteArray WriteTournamentDocument(TTournament &tournament, const TTournamentDocumentOptions &options)
{
    TFXMCXml doc(QStringLiteral("REPLY"), QString(), QString());
    // The action result is added to the reply before the Result group and is set to OK
    // unconditionally, before any record has been written.
    doc.AddActionResult(QStringLiteral("SENDTOURNAMENTINFO"), FXMC_RESULT_OK);
    TXMLNode *result = doc.AddGroup(doc.XmlRoot(), QStringLiteral("Result"));
    TXMLNode *node = doc.AddGroup(result, QStringLiteral("Tournament"));
    TDocumentWriter writer(doc, node, tournament);
    // Settings go in ahead of the groups, so a reader working from top to bottom knows the sport
    // and its rules before it meets the first record.
    writer.WriteSettings(options.TournamentCode);
    writer.WriteGroups();
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first and so outlives it. It has to
    // be open for writing before the document is saved to it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    doc.SaveToStream(buffer);
    return bytes;
}
