/*
 * Builds a complete bracket of four players inside its own TTournament and points the global
 * CurrentTournament at it until the destructor runs. Records are added so that whatever a record
 * refers to exists first: league before event, event before draw, then for each player the
 * country, district and club, the player and the entry. Line stamps each match with Draw, so the
 * draw has to be there before the first match. Feed then ties the seven matches together.
 */
#pragma once
// A small judo tournament for pictures and benchmarks (no test framework):
// one event of a 4-minute league, a semi-final between two players with
// countries and clubs in districts, and the other semi-final after it.
//
//   TDemoContest demo;            // the tournament is the current one
//   judo.Init(demo.Semi1);

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/club.h"
#include "model/people/country.h"
#include "model/people/district.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"

struct TDemoContest {
    TDemoContest()
    {
        CurrentTournament = &T;
        TLeague *league = T.Leagues->Add();
        league->ID = 1;
        league->Name = QStringLiteral("Seniors");
        league->ContestTime = 4;
        TEvent *event = T.Events->Add();
        event->ID = 1;
        event->Name = QStringLiteral("-73 kg");
        event->SetLeague(league);
        Draw = T.Draws->Add();
        Draw->ID = 1;
        Draw->Name = QStringLiteral("Main");
        Draw->Event = event;
        Draw->DrawType = 1;

        const struct {
            const char *name, *first, *country, *club, *district;
        } people[] = {
            {"Jansen", "Piet", "NED", "Kenamju Haarlem", "NH"},
            {"Tanaka", "Hiroshi", "JPN", "Kodokan Tokyo", "TK"},
            {"Dupont", "Luc", "FRA", "Judo Club Lyon", "RA"},
            {"Rossi", "Marco", "ITA", "Judo Roma", "LZ"},
        };
        // One counter numbers all records of a person: Tanaka is 2 as country, district, club,
        // player and entry, and his entry sits in Lines[1], match 102 with planning 3002.
        int id = 0;
        for (const auto &p : people) {
            ++id;
            TCountry *country = T.Countries->Add();
            country->ID = id;
            country->Code = QString::fromLatin1(p.country);
            TDistrict *district = T.Districts->Add();
            district->ID = id;
            district->Abbreviation = QString::fromLatin1(p.district);
            TClub *club = T.Clubs->Add();
            club->ID = id;
            club->Name = QString::fromLatin1(p.club);
            club->SetDistrict(district);
            TPlayer *player = T.Players->Add();
            player->ID = id;
            player->Name = QString::fromLatin1(p.name);
            player->FirstName = QString::fromLatin1(p.first);
            player->Country = country;
            player->SetClub(club);
            TEntry *entry = T.Entries->Add();
            entry->ID = id;
            entry->SetPlayer1(player);
            Lines[id - 1] = Line(100 + id, 3000 + id);
            Lines[id - 1]->SetEntry(entry);
        }
        Semi1 = Line(201, 2001);
        Semi2 = Line(202, 2002);
        Final = Line(301, 1001);
        Feed(Lines[0], Semi1, 1);
        Feed(Lines[1], Semi1, 2);
        Feed(Lines[2], Semi2, 1);
        Feed(Lines[3], Semi2, 2);
        Feed(Semi1, Final, 1);
        Feed(Semi2, Final, 2);
        Semi1->RoundName = Semi2->RoundName = QStringLiteral("Semi-final");
        T.FilteredScheduledMatches.Add(Semi1);
        T.FilteredScheduledMatches.Add(Semi2);
    }
    // The global ends as null whatever it held before, so two demos must not overlap in time.
    ~TDemoContest() { CurrentTournament = nullptr; }
    // A copy would keep match pointers into the other object's T, and its destructor would clear
    // the global while the original is still in use.
    TDemoContest(const TDemoContest &) = delete;
    TDemoContest &operator=(const TDemoContest &) = delete;

    TTournament T;
    TDraw *Draw = nullptr;
    TMatch *Lines[4] = {};
    TMatch *Semi1 = nullptr, *Semi2 = nullptr, *Final = nullptr;

private:
    TMatch *Line(int id, int planning)
    {
        TMatch *m = T.Matches->Add();
        m->ID = id;
        m->Planning = planning;
        m->SetDraw(Draw);
        return m;
    }
    // Links both ways: the source names the target in WinnerTo, and the target takes the source as
    // Source1 for side 1 and as Source2 for any other value.
    static void Feed(TMatch *source, TMatch *target, int side)
    {
        source->WinnerTo = target;
        (side == 1 ? target->Source1 : target->Source2) = source;
    }
};
