#include "sample_tournament.h"

#include "sample_names.h"
#include "sample_random.h"
#include "tournament_document.h"

#include "common/datetime.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/competition/link.h"
#include "model/competition/scoring_format.h"
#include "model/competition/stage.h"
#include "model/competition/stage_entry.h"
#include "model/draws/draw.h"
#include "model/draws/draw_generator.h"
#include "model/draws/match.h"
#include "model/draws/match_warning.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/official.h"
#include "model/people/payment.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/event_schedule.h"
#include "model/schedule/event_schedule_block.h"
#include "model/schedule/location.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/classify_batch.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"
#include "model/vocabulary/consolation_types.h"
#include "model/vocabulary/draw_types.h"
#include "model/vocabulary/sports.h"
#include "model/vocabulary/winners.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int GenderMale = 1;
constexpr int GenderFemale = 2;
constexpr int GenderMixed = 3;
// A league's genders for the young (the weigh-in counts them as men and
// women).
constexpr int GenderBoys = 4;
constexpr int GenderGirls = 5;
constexpr int EventTypeSingles = 1;
constexpr int EventTypeDoubles = 2;
// The year the samples are played in; birth dates count back from it.
constexpr int SampleYear = 2027;
// A judo pool has at most this many judoka.
constexpr int JudoPoolLimit = 5;

// While a sample is built it is the model's open tournament (the score
// rules of a match without a scoring format read it); the station's own
// is put back afterwards.
class TCurrentTournamentGuard {
public:
    explicit TCurrentTournamentGuard(TTournament &t) : FPrevious(CurrentTournament) { CurrentTournament = &t; }
    ~TCurrentTournamentGuard() { CurrentTournament = FPrevious; }
    TCurrentTournamentGuard(const TCurrentTournamentGuard &) = delete;
    TCurrentTournamentGuard &operator=(const TCurrentTournamentGuard &) = delete;

private:
    TTournament *FPrevious;
};

// Host IDs 1, 2 ... in collection order for every record the document
// carries.
template <typename Collection>
void Number(Collection &items)
{
    int id = 0;
    for (auto *item : items)
        item->ID = ++id;
}

void NumberRecords(TTournament &t)
{
    Number(*t.TournamentDays);
    Number(*t.ScoringFormats);
    Number(*t.EventSchedules);
    Number(*t.EventScheduleBlocks);
    Number(*t.Districts);
    Number(*t.Clubs);
    Number(*t.Locations);
    Number(*t.Courts);
    Number(*t.Officials);
    Number(*t.Leagues);
    Number(*t.Events);
    Number(*t.Stages);
    Number(*t.Draws);
    Number(*t.Players);
    Number(*t.Payments);
    Number(*t.Entries);
    Number(*t.StageEntries);
    Number(*t.Links);
    Number(*t.Matches);
    Number(*t.MatchWarnings);
    Number(*t.OrderOfPlays);
    Number(*t.OrderOfPlayItems);
}

// What both sports share: the tournament's settings, districts, clubs,
// people, days, places and the playing of results.
class TSampleBuilder {
public:
    TSampleBuilder(TTournament &t, const TSampleOptions &options, int sport)
        : T(t), R(options.Seed ^ (static_cast<quint64>(sport) << 56)), Guard(t)
    {
        T.InitSport(sport, ttRacquet);
        T.TournamentInformations->Init();
        InitCountries(T);
        Home = T.Countries->FindDravoCode(QStringLiteral("NED"));
    }

    void Settings(const QString &name, const QString &city, const QString &host)
    {
        if (T.TournamentInformation)
            T.TournamentInformation->TournamentName = name;
        T.City = city;
        T.Country = QStringLiteral("Netherlands");
        T.ClubName = host;
        T.WeekOf = EncodeDate(SampleYear, 3, 8);
        T.Website = QStringLiteral("https://tournament.example.org");
    }

    void Districts()
    {
        for (int i = 0; i < SampleDistrictCount; ++i) {
            TDistrict *d = T.Districts->Add();
            d->Name = QString::fromLatin1(SampleDistricts[i].Name);
            d->Abbreviation = QString::fromLatin1(SampleDistricts[i].Abbreviation);
        }
    }

    // One club per town and pattern as long as clubs are wanted, each in
    // its town's district.
    void Clubs(int count, const char *const *patterns, int patternCount)
    {
        for (int i = 0; i < count; ++i) {
            const TSampleTown &town = SampleTowns[i % SampleTownCount];
            const QString townName = QString::fromLatin1(town.Name);
            TClub *c = T.Clubs->Add();
            c->Name = QString::fromLatin1(patterns[(i / SampleTownCount + i) % patternCount]).arg(townName);
            c->Abbreviation = townName.left(3).toUpper() + QString::number(i / SampleTownCount + 1);
            c->City = townName;
            c->Country = Home;
            c->SetDistrict(T.Districts->Items(town.District));
        }
    }

    TPlayer *Person(int gender, int oldest, int youngest)
    {
        TPlayer *p = T.Players->Add();
        const TSampleLastName &last = SampleLastNames[R.Below(SampleLastNameCount)];
        const char *first = gender == GenderMale ? SampleMenFirstNames[R.Below(SampleMenFirstNameCount)]
                                                 : SampleWomenFirstNames[R.Below(SampleWomenFirstNameCount)];
        p->SetName(QString::fromLatin1(last.Name));
        p->SetFirstName(QString::fromLatin1(first));
        p->SetMiddleName(QString::fromLatin1(last.Prefix));
        p->Gender = gender;
        p->SetDateOfBirth(
            EncodeDate(R.Between(SampleYear - oldest, SampleYear - youngest), R.Between(1, 12), R.Between(1, 28)));
        p->Country = Home;
        p->SetMemberID(QStringLiteral("%1").arg(100000 + T.Players->Count() * 7 + R.Below(7), 7, 10, QLatin1Char('0')));
        p->SetClub(T.Clubs->Items(R.Below(T.Clubs->Count())));
        p->Mobile = QStringLiteral("06-%1").arg(R.Between(10000000, 99999999));
        return p;
    }

    TTournamentDay *Day(int month, int day)
    {
        TTournamentDay *d = T.TournamentDays->Add();
        d->Date = EncodeDate(SampleYear, month, day);
        return d;
    }

    TLocation *Hall(const QString &name, const QString &court, int courts)
    {
        TLocation *l = T.Locations->Add();
        l->Name = name;
        for (int i = 1; i <= courts; ++i) {
            TCourt *c = T.Courts->Add();
            c->Name = QStringLiteral("%1 %2").arg(court).arg(i);
            c->SortOrder = i;
            c->SetLocation(l);
        }
        return l;
    }

    void Officials(int count)
    {
        for (int i = 0; i < count; ++i) {
            TOfficial *o = T.Officials->Add();
            const bool man = R.Chance(60);
            o->Name = QString::fromLatin1(SampleLastNames[R.Below(SampleLastNameCount)].Name);
            o->FirstName = QString::fromLatin1(man ? SampleMenFirstNames[R.Below(SampleMenFirstNameCount)]
                                                   : SampleWomenFirstNames[R.Below(SampleWomenFirstNameCount)]);
            o->Country = Home;
        }
    }

    TEntry *Enter(TEvent *event, TPlayer *p1, TPlayer *p2 = nullptr)
    {
        TEntry *e = T.Entries->Add();
        e->SetEvent(event);
        e->SetPlayer1(p1);
        e->SetPlayer2(p2);
        return e;
    }

    // Every stage plays the format.
    void ScoreStages(TScoringFormat *format)
    {
        for (TStage *s : *T.Stages) {
            s->SetScoringFormat(format);
            s->SetScoringFormatCons(format);
        }
    }

    // The real matches of the event whose two sides are known and that
    // are not decided yet, earliest rounds first.
    static std::vector<TMatch *> ReadyMatches(TEvent *event)
    {
        std::vector<TMatch *> ready;
        for (TDraw *d : event->Draws)
            for (TMatch *m : d->Matches)
                if (m->IsMatch() && m->Winner() == WinnerNone && m->Entry1() && m->Entry2())
                    ready.push_back(m);
        std::stable_sort(ready.begin(), ready.end(), [](const TMatch *a, const TMatch *b) {
            return a->IsConsolation() != b->IsConsolation() ? !a->IsConsolation() : a->Planning > b->Planning;
        });
        return ready;
    }

    // Plays the byes of the event's brackets through.
    static void ForwardByes(TEvent *event)
    {
        for (TDraw *d : event->Draws)
            if (d->IsElimination())
                for (TMatch *m : TMatchList(d->Matches))
                    m->ForwardBye();
    }

    // The side that wins a result: the favourite (side 1) a little more
    // often.
    int Side() { return R.Chance(55) ? WinnerSide1 : WinnerSide2; }

    TTournament &T;
    TSampleRandom R;
    TCountry *Home = nullptr;

private:
    TCurrentTournamentGuard Guard;
};

// ---------------------------------------------------------------------------
// Judo

struct TWeightClass {
    int League; // 0 seniors, 1 juniors
    int Gender;
    int MinWeight;
    int MaxWeight; // at most MinWeight: open upwards
};

// Twenty classes: seven for senior men and for senior women, three for
// junior boys and for junior girls.
constexpr TWeightClass JudoClasses[] = {
    {0, GenderMale, 0, 60},    {0, GenderMale, 60, 66},   {0, GenderMale, 66, 73},   {0, GenderMale, 73, 81},
    {0, GenderMale, 81, 90},   {0, GenderMale, 90, 100},  {0, GenderMale, 100, 0},   {0, GenderFemale, 0, 48},
    {0, GenderFemale, 48, 52}, {0, GenderFemale, 52, 57}, {0, GenderFemale, 57, 63}, {0, GenderFemale, 63, 70},
    {0, GenderFemale, 70, 78}, {0, GenderFemale, 78, 0},  {1, GenderMale, 0, 60},    {1, GenderMale, 60, 73},
    {1, GenderMale, 73, 0},    {1, GenderFemale, 0, 52},  {1, GenderFemale, 52, 63}, {1, GenderFemale, 63, 0},
};
constexpr int JudoClassCount = static_cast<int>(std::size(JudoClasses));

// The weight alone: the event's full name puts its league's before it
// ("Seniors Men -60 kg", "U18 Girls +63 kg").
QString WeightClassName(const TWeightClass &c)
{
    return c.MaxWeight > c.MinWeight ? QStringLiteral("-%1 kg").arg(c.MaxWeight)
                                     : QStringLiteral("+%1 kg").arg(c.MinWeight);
}

class TJudoBuilder : public TSampleBuilder {
public:
    TJudoBuilder(TTournament &t, const TSampleOptions &options)
        : TSampleBuilder(t, options, SportJudo), FPlayers(SamplePlayerCount(TSampleSport::Judo, options))
    {
    }

    void Build()
    {
        Settings(QStringLiteral("Lowlands Judo Open"), QStringLiteral("Grevenhaar"),
                 QStringLiteral("Judo Club Grevenhaar"));
        Districts();
        Clubs(std::clamp(FPlayers / 10, 12, 120), SampleJudoClubPatterns, SampleJudoClubPatternCount);
        TTournamentDay *saturday = Day(3, 13);
        TTournamentDay *sunday = Day(3, 14);
        Hall(QStringLiteral("Sporthal De Vlonder"), QStringLiteral("Mat"), 4);
        Officials(12);
        TScoringFormat *format = T.ScoringFormats->Add();
        format->Name = QStringLiteral("Judo contest");
        format->NumSets = 1;
        format->IsDefault = true;

        Leagues();
        Events();
        DayPlan(saturday, sunday);
        Judoka();
        Draws();
        ScoreStages(format);
        Results();
    }

private:
    // A league for each age and gender, as the weigh-in finds a judoka's
    // (by gender and age, then the weight class by weight alone).
    void Leagues()
    {
        struct TLeagueRow {
            const char *Name;
            int Gender;
            int MinAge, MaxAge;
            // Minutes, as the host sends a league's contest time.
            int ContestTime;
        };
        constexpr TLeagueRow rows[] = {{"Seniors Men", GenderMale, 18, 0, 4},
                                       {"Seniors Women", GenderFemale, 18, 0, 4},
                                       {"U18 Boys", GenderBoys, 15, 17, 3},
                                       {"U18 Girls", GenderGirls, 15, 17, 3}};
        for (const TLeagueRow &row : rows) {
            TLeague *league = T.Leagues->Add();
            league->Name = QString::fromLatin1(row.Name);
            league->Gender = row.Gender;
            league->MinAge = row.MinAge;
            league->MaxAge = row.MaxAge;
            league->ContestTime = row.ContestTime;
            FLeagues.push_back(league);
        }
    }

    // The league of a weight class: its age's, of its gender.
    TLeague *LeagueOf(const TWeightClass &c) const
    {
        return FLeagues[static_cast<size_t>(2 * c.League + (c.Gender == GenderMale ? 0 : 1))];
    }

    void Events()
    {
        for (const TWeightClass &c : JudoClasses) {
            TEvent *e = T.Events->Add();
            e->Name = WeightClassName(c);
            e->EventType = EventTypeSingles;
            e->Gender = c.Gender;
            e->MinWeight = c.MinWeight;
            e->MaxWeight = c.MaxWeight;
            e->MinAge = LeagueOf(c)->MinAge;
            e->MaxAge = LeagueOf(c)->MaxAge;
            e->Fee = Currency::FromInt(c.League == 0 ? 25 : 15);
            e->SetLeague(LeagueOf(c));
            FEvents.push_back(e);
        }
    }

    // Saturday: the juniors in the morning, the senior women in the
    // afternoon; Sunday: the senior men. Each block has its weigh-in.
    void DayPlan(TTournamentDay *saturday, TTournamentDay *sunday)
    {
        auto schedule = [&](TTournamentDay *day) {
            TEventSchedule *s = T.EventSchedules->Add();
            s->TournamentDay = day;
            s->NumCourts = 4;
            return s;
        };
        auto block = [&](TEventSchedule *s, int hour) {
            TEventScheduleBlock *b = T.EventScheduleBlocks->Add();
            b->SetEventSchedule(s);
            b->StartTime = EncodeTime(hour, 0);
            b->WeighStart = EncodeTime(hour - 2, 0);
            b->WeighFinish = EncodeTime(hour - 1, 0);
            b->MaxDuration = 180;
            return b;
        };
        TEventSchedule *first = schedule(saturday);
        TEventSchedule *second = schedule(sunday);
        TEventScheduleBlock *juniors = block(first, 9);
        TEventScheduleBlock *women = block(first, 13);
        TEventScheduleBlock *men = block(second, 10);
        for (int i = 0; i < JudoClassCount; ++i) {
            const TWeightClass &c = JudoClasses[i];
            FEvents[static_cast<size_t>(i)]->SetBlock(c.League == 1 ? juniors : c.Gender == GenderFemale ? women : men);
        }
        FFirstDay = {juniors, women};
    }

    // Each judoka in one weight class of his or her league, weighed in on
    // the first day.
    void Judoka()
    {
        FEntries.assign(FEvents.size(), {});
        for (int i = 0; i < FPlayers; ++i) {
            const int gender = R.Chance(50) ? GenderMale : GenderFemale;
            const int league = R.Chance(70) ? 0 : 1;
            std::vector<int> classes;
            for (int k = 0; k < JudoClassCount; ++k)
                if (JudoClasses[k].League == league && JudoClasses[k].Gender == gender)
                    classes.push_back(k);
            const int k = classes[static_cast<size_t>(R.Below(static_cast<int>(classes.size())))];
            const TWeightClass &c = JudoClasses[k];
            TPlayer *p = league == 0 ? Person(gender, 34, 18) : Person(gender, 17, 15);
            const int low = c.MinWeight > 0 ? c.MinWeight : c.MaxWeight - 8;
            const int high = c.MaxWeight > c.MinWeight ? c.MaxWeight : c.MinWeight + 25;
            // Tenths of a kilogram above the lower bound, at most the upper one.
            const double weight = (low * 10 + R.Between(1, (high - low) * 10)) / 10.0;
            p->entryWeight = weight;
            TEvent *event = FEvents[static_cast<size_t>(k)];
            if (FFirstDay[0] == event->Block() || FFirstDay[1] == event->Block()) {
                p->Weight = weight - R.Between(0, 4) / 10.0;
                p->WeightChecked = true;
                p->CheckedIn = true;
            }
            p->BackNr = i + 1;
            FEntries[static_cast<size_t>(k)].push_back(Enter(event, p));
        }
    }

    // Up to five judoka meet in a pool; the juniors' middle-sized classes
    // play pools of four whose first two go on to a bracket with
    // repechage; every other class is a bracket with repechage.
    void Draws()
    {
        for (size_t i = 0; i < FEvents.size(); ++i) {
            const std::vector<TEntry *> &entries = FEntries[i];
            if (entries.size() < 2)
                continue;
            TEventDrawPlan plan;
            if (entries.size() <= static_cast<size_t>(JudoPoolLimit)) {
                plan.DrawType = DrawTypeRoundRobin;
            } else {
                plan.DrawType = DrawTypeKnockOut;
                plan.Consolation = ConsolationTypeRepechageSemiFinalists;
                if (JudoClasses[i].League == 1 && entries.size() >= 12 && entries.size() <= 32) {
                    plan.PoolSize = 4;
                    plan.Qualifiers = 2;
                }
            }
            GenerateEventDraw(FEvents[i], entries, plan);
            ForwardByes(FEvents[i]);
        }
    }

    // The first day's classes have played their first two rounds (their
    // pools when they have some); each mat has the next contest on it.
    void Results()
    {
        std::vector<TCourt *> mats;
        for (TCourt *c : *T.Courts)
            mats.push_back(c);
        const TDateTime saturday = T.TournamentDays->Items(0)->Date;
        // Contests of each first-day block so far: the block's mats take
        // them in turn, one every six minutes.
        int contests[2] = {0, 0};
        for (TEvent *event : FEvents) {
            if (event->Block() != FFirstDay[0] && event->Block() != FFirstDay[1])
                continue;
            int &contest = contests[event->Block() == FFirstDay[0] ? 0 : 1];
            for (int pass = 0; pass < 2; ++pass)
                for (TMatch *m : ReadyMatches(event)) {
                    const int mat = contest % static_cast<int>(mats.size());
                    m->SetCourt(mats[static_cast<size_t>(mat)]);
                    m->SetPlayTime(saturday + event->Block()->StartTime +
                                   (contest / static_cast<int>(mats.size())) * EncodeTime(0, 6));
                    const int side = Side();
                    const int points = R.Chance(45) ? 10 : 1;
                    m->SetScores(1, side, points);
                    m->SetScores(1, 3 - side, R.Chance(30) && points == 10 ? 1 : 0);
                    m->SetDuration(R.Between(1, 4));
                    m->SetWinner(side);
                    m->ProcessWinner();
                    ++contest;
                }
        }
        // The next contest of each mat.
        int mat = 0;
        for (TEvent *event : FEvents) {
            if (mat >= static_cast<int>(mats.size()))
                break;
            if (event->Block() != FFirstDay[0] && event->Block() != FFirstDay[1])
                continue;
            const std::vector<TMatch *> ready = ReadyMatches(event);
            if (ready.empty())
                continue;
            TCourt *court = mats[static_cast<size_t>(mat++)];
            ready.front()->SetCourt(court);
            court->Match = ready.front();
        }
        // The rest of the day is called as a judo day is run: every contest
        // of the first day whose judoka are known is scheduled, the ones on
        // a mat first, then the others on the mats in turn, six minutes
        // apart after what was played.
        const int played = std::max(contests[0], contests[1]);
        const TDateTime start = saturday + FFirstDay[0]->StartTime;
        int called = 0;
        auto call = [&](TMatch *m, TCourt *on) {
            m->SetCourt(on);
            m->SetPlayTime(start + ((played + called) / static_cast<int>(mats.size())) * EncodeTime(0, 6));
            ++called;
        };
        for (TCourt *c : mats)
            if (c->Match)
                call(c->Match, c);
        for (TEvent *event : FEvents) {
            if (event->Block() != FFirstDay[0] && event->Block() != FFirstDay[1])
                continue;
            for (TMatch *m : ReadyMatches(event))
                if (m->PlayTime() == 0)
                    call(m, mats[static_cast<size_t>(called % static_cast<int>(mats.size()))]);
        }
    }

    int FPlayers;
    std::vector<TLeague *> FLeagues;
    std::vector<TEvent *> FEvents;
    std::vector<std::vector<TEntry *>> FEntries;
    std::vector<TEventScheduleBlock *> FFirstDay;
};

// ---------------------------------------------------------------------------
// Badminton

struct TCategory {
    const char *Name;
    int Oldest;
    int Youngest;
};

// One category per 300 players, in this order.
constexpr TCategory BadmintonCategories[] = {
    {"", 34, 18}, {"U19", 18, 17}, {"U17", 16, 15}, {"U15", 14, 13}, {"35+", 44, 35}, {"45+", 54, 45}, {"55+", 64, 55},
};
constexpr int BadmintonCategoryCount = static_cast<int>(std::size(BadmintonCategories));
constexpr int BadmintonCourts = 10;
// Minutes between two slots of the order of play.
constexpr int BadmintonSlotMinutes = 30;
// The first slots of the first day are played.
constexpr int BadmintonSlotsPlayed = 3;

class TBadmintonBuilder : public TSampleBuilder {
public:
    TBadmintonBuilder(TTournament &t, const TSampleOptions &options)
        : TSampleBuilder(t, options, SportBadminton), FPlayers(SamplePlayerCount(TSampleSport::Badminton, options))
    {
    }

    void Build()
    {
        Settings(QStringLiteral("Kustermeer Badminton Championships"), QStringLiteral("Kustermeer"),
                 QStringLiteral("BC Kustermeer"));
        Districts();
        Clubs(std::clamp(FPlayers / 12, 10, 100), SampleBadmintonClubPatterns, SampleBadmintonClubPatternCount);
        TTournamentDay *first = Day(5, 22);
        TTournamentDay *second = Day(5, 23);
        Hall(QStringLiteral("Sportcentrum De Kust"), QStringLiteral("Court"), BadmintonCourts);
        Officials(10);
        TScoringFormat *format = T.ScoringFormats->Add();
        format->Name = QStringLiteral("Best of three games to 21");
        format->NumSets = 3;
        format->Score = 21;
        format->IsDefault = true;

        const int categories = std::clamp((FPlayers + 299) / 300, 1, BadmintonCategoryCount);
        for (int c = 0; c < categories; ++c)
            Category(BadmintonCategories[c], FPlayers / categories + (c < FPlayers % categories ? 1 : 0));
        ScoreStages(format);
        OrderOfPlay(first);
        NextRound(second);
    }

private:
    // The five events of a category and its players: most play singles,
    // many a doubles and some the mixed.
    void Category(const TCategory &category, int players)
    {
        const QString prefix = category.Name[0] ? QString::fromLatin1(category.Name) + u' ' : QString();
        TEvent *ms = NewEvent(prefix + QStringLiteral("Men's Singles"), EventTypeSingles, GenderMale, category);
        TEvent *ws = NewEvent(prefix + QStringLiteral("Women's Singles"), EventTypeSingles, GenderFemale, category);
        TEvent *md = NewEvent(prefix + QStringLiteral("Men's Doubles"), EventTypeDoubles, GenderMale, category);
        TEvent *wd = NewEvent(prefix + QStringLiteral("Women's Doubles"), EventTypeDoubles, GenderFemale, category);
        TEvent *xd = NewEvent(prefix + QStringLiteral("Mixed Doubles"), EventTypeDoubles, GenderMixed, category);

        std::vector<TPlayer *> men, women;
        for (int i = 0; i < players; ++i) {
            const int gender = R.Chance(55) ? GenderMale : GenderFemale;
            (gender == GenderMale ? men : women).push_back(Person(gender, category.Oldest, category.Youngest));
        }
        auto singles = [&](TEvent *e, const std::vector<TPlayer *> &people) {
            std::vector<TEntry *> entries;
            for (TPlayer *p : people)
                if (R.Chance(75))
                    entries.push_back(Enter(e, p));
            Draw(e, entries);
        };
        // Partners in the order the players came; some stay without one.
        auto pairs = [&](TEvent *e, const std::vector<TPlayer *> &a, const std::vector<TPlayer *> &b, int percent) {
            std::vector<TEntry *> entries;
            const bool same = &a == &b;
            const size_t step = same ? 2 : 1;
            for (size_t i = 0; i + (same ? 1 : 0) < a.size() && (same || i < b.size()); i += step) {
                if (!R.Chance(percent))
                    continue;
                entries.push_back(Enter(e, a[i], same ? a[i + 1] : b[i]));
            }
            Draw(e, entries);
        };
        singles(ms, men);
        singles(ws, women);
        pairs(md, men, men, 70);
        pairs(wd, women, women, 70);
        pairs(xd, men, women, 45);
    }

    TEvent *NewEvent(const QString &name, int eventType, int gender, const TCategory &category)
    {
        TEvent *e = T.Events->Add();
        e->Name = name;
        e->EventType = eventType;
        e->Gender = gender;
        e->MinAge = category.Youngest;
        e->MaxAge = category.Oldest;
        e->Fee = Currency::FromDouble(eventType == EventTypeSingles ? 12.5 : 9.0);
        FEvents.push_back(e);
        return e;
    }

    void Draw(TEvent *event, const std::vector<TEntry *> &entries)
    {
        if (entries.size() < 2)
            return;
        TEventDrawPlan plan;
        plan.DrawType = entries.size() <= 4 ? DrawTypeRoundRobin : DrawTypeKnockOut;
        GenerateEventDraw(event, entries, plan);
        ForwardByes(event);
    }

    // A result in two or three games to 21.
    void Play(TMatch *m)
    {
        const int side = Side();
        const int games = R.Chance(35) ? 3 : 2;
        for (int g = 1; g <= games; ++g) {
            const bool lost = games == 3 && g == 2;
            const int loser = R.Between(8, 19);
            m->SetScores(g, lost ? 3 - side : side, 21);
            m->SetScores(g, lost ? side : 3 - side, loser);
        }
        m->Shuttles = R.Between(1, 4);
        m->SetDuration(R.Between(25, 60));
        m->SetWinner(side);
        m->ProcessWinner();
    }

    // The first day's order of play on every court: the matches whose
    // sides are known, a slot every half hour from nine, the first slots
    // played; the slot after them is on court. The item's planning is
    // slot x 1000 + the court's place.
    void OrderOfPlay(TTournamentDay *day)
    {
        TOrderOfPlay *oop = T.OrderOfPlays->Add();
        oop->TournamentDay = day;
        for (TCourt *c : *T.Courts)
            oop->Courts.Add(c);
        std::vector<TMatch *> ready;
        for (TEvent *e : FEvents)
            for (TMatch *m : ReadyMatches(e))
                ready.push_back(m);
        const int slotCount = BadmintonSlotsPlayed + 1 + static_cast<int>(ready.size()) / BadmintonCourts / 2;
        for (int slot = 0; slot < slotCount; ++slot) {
            for (int c = 0; c < BadmintonCourts; ++c) {
                const size_t k = static_cast<size_t>(slot * BadmintonCourts + c);
                if (k >= ready.size())
                    return;
                TMatch *m = ready[k];
                TCourt *court = T.Courts->Items(c);
                FileItem(oop, slot, c, m);
                m->SetPlayTime(SlotTime(day, slot));
                if (slot < BadmintonSlotsPlayed) {
                    m->SetCourt(court);
                    Play(m);
                } else if (slot == BadmintonSlotsPlayed) {
                    m->SetCourt(court);
                    court->Match = m;
                }
            }
        }
    }

    // The second day's order of play, as a host files it once the first
    // day's is out: the match each of the first day's matches sends its
    // winner to (the time and the court the match cards name on their
    // winner line), earlier rounds first, each in the first slot after
    // those of its feeders with a court free; a feeder that is ready but
    // was not filed on the first day goes before it. Ten courts, a slot
    // every half hour from nine. A first day that runs past its midnight
    // (the largest samples' does) leaves the second day to itself: nothing
    // is filed then.
    void NextRound(TTournamentDay *day)
    {
        const TOrderOfPlay *first = T.OrderOfPlays->Count() > 0 ? T.OrderOfPlays->Items(0) : nullptr;
        if (!first || !first->TournamentDay)
            return;
        std::vector<TMatch *> next;
        for (const TOrderOfPlayItem *item : *T.OrderOfPlayItems) {
            if (item->OrderOfPlay != first)
                continue;
            if (!item->Match || item->Match->PlayTime() >= first->TournamentDay->Date + 1)
                return;
            TMatch *w = item->Match->WinnerTo;
            if (w && w->IsMatch() && w->PlayTime() == 0 && w->Winner() == WinnerNone &&
                std::find(next.begin(), next.end(), w) == next.end())
                next.push_back(w);
        }
        if (next.empty())
            return;
        std::stable_sort(next.begin(), next.end(),
                         [](const TMatch *a, const TMatch *b) { return a->RoundNr < b->RoundNr; });

        struct TPlaced {
            TMatch *Match;
            int Slot;
            int Court;
        };
        std::vector<TPlaced> placed;
        std::vector<int> used; // courts taken in each slot
        auto slotOf = [&](const TMatch *m) {
            for (const TPlaced &p : placed)
                if (p.Match == m)
                    return p.Slot;
            return -1;
        };
        auto place = [&](TMatch *m) {
            int slot = 0;
            for (const TMatch *source : {m->Source1, m->Source2})
                if (source)
                    slot = std::max(slot, slotOf(source) + 1);
            while (slot < static_cast<int>(used.size()) && used[static_cast<size_t>(slot)] >= BadmintonCourts)
                ++slot;
            if (slot >= static_cast<int>(used.size()))
                used.resize(static_cast<size_t>(slot) + 1, 0);
            placed.push_back({m, slot, used[static_cast<size_t>(slot)]++});
        };
        for (TMatch *w : next) {
            for (TMatch *source : {w->Source1, w->Source2})
                if (source && source->IsMatch() && source->PlayTime() == 0 && source->Winner() == WinnerNone &&
                    source->Entry1() && source->Entry2() && slotOf(source) < 0)
                    place(source);
            place(w);
        }
        std::stable_sort(placed.begin(), placed.end(), [](const TPlaced &a, const TPlaced &b) {
            return a.Slot != b.Slot ? a.Slot < b.Slot : a.Court < b.Court;
        });

        TOrderOfPlay *oop = T.OrderOfPlays->Add();
        oop->TournamentDay = day;
        for (TCourt *c : *T.Courts)
            oop->Courts.Add(c);
        for (const TPlaced &p : placed) {
            FileItem(oop, p.Slot, p.Court, p.Match);
            p.Match->SetPlayTime(SlotTime(day, p.Slot));
            p.Match->SetCourt(T.Courts->Items(p.Court));
        }
    }

    // The item of slot ASlot (from 0) on the court of place ACourt (from
    // 0): its planning is slot x 1000 + the court's place, both from 1.
    void FileItem(TOrderOfPlay *AOrderOfPlay, int ASlot, int ACourt, TMatch *AMatch)
    {
        TOrderOfPlayItem *item = T.OrderOfPlayItems->Add();
        item->OrderOfPlay = AOrderOfPlay;
        item->Planning = (ASlot + 1) * 1000 + ACourt + 1;
        item->Match = AMatch;
        // Text, Time, OrderOfPlayType and ToFinish of the item, and the
        // rounds of the order of play, are filled here once their records
        // carry them.
    }

    static TDateTime SlotTime(const TTournamentDay *ADay, int ASlot)
    {
        return ADay->Date + EncodeTime(9, 0) + ASlot * EncodeTime(0, BadmintonSlotMinutes);
    }

    int FPlayers;
    std::vector<TEvent *> FEvents;
};

} // namespace

int SamplePlayerCount(TSampleSport sport, const TSampleOptions &options)
{
    const int usual = sport == TSampleSport::Judo ? SampleJudoPlayers : SampleBadmintonPlayers;
    return std::clamp(options.Players > 0 ? options.Players : usual, SampleMinPlayers, SampleMaxPlayers);
}

void BuildJudoSample(TTournament &tournament, const TSampleOptions &options)
{
    {
        // The results reclassify their matches once, at the end.
        const TClassifyBatchGuard batch(*tournament.ClassifyBatch);
        TJudoBuilder(tournament, options).Build();
    }
    NumberRecords(tournament);
}

void BuildBadmintonSample(TTournament &tournament, const TSampleOptions &options)
{
    {
        const TClassifyBatchGuard batch(*tournament.ClassifyBatch);
        TBadmintonBuilder(tournament, options).Build();
    }
    NumberRecords(tournament);
}

void BuildSample(TSampleSport sport, TTournament &tournament, const TSampleOptions &options)
{
    if (sport == TSampleSport::Judo)
        BuildJudoSample(tournament, options);
    else
        BuildBadmintonSample(tournament, options);
}

QString SampleTournamentCode(TSampleSport sport, const TSampleOptions &options)
{
    return QStringLiteral("SAMPLE-%1-%2")
        .arg(sport == TSampleSport::Judo ? QStringLiteral("JUDO") : QStringLiteral("BADMINTON"))
        .arg(options.Seed);
}

QByteArray WriteSampleDocument(TSampleSport sport, const TSampleOptions &options)
{
    TTournament tournament;
    BuildSample(sport, tournament, options);
    const TCurrentTournamentGuard guard(tournament);
    return WriteTournamentDocument(tournament, {SampleTournamentCode(sport, options)});
}
