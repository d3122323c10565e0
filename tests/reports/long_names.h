#pragma once
// A tournament's names made long: every player's last name, every club,
// location and court name and the tournament's name become texts of a
// given length (words of letters joined by hyphens, so that a reader
// finds each as one word), and every match gets a six-digit ID. The
// reports' fitting tests use 60 characters; the benchmarks 10,000.

#include "model/draws/match.h"
#include "model/people/club.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/tournament/tournament.h"
#include "model/tournament/tournament_information.h"

#include <QString>

// A name of ALength characters that starts with APrefix.
inline QString LongName(const QString &APrefix, int ALength)
{
    static const char *const parts[] = {"Vandenberghe", "Wolfeschlegel", "Oosterhuizen",
                                        "Kraaienhorst", "Steenbergen",   "Zwanenburg"};
    QString name = APrefix;
    for (int i = 0; name.size() < ALength; ++i)
        name += (name.isEmpty() ? QString() : QStringLiteral("-")) + QString::fromLatin1(parts[i % 6]);
    return name.left(ALength);
}

// The first match ID the fixture gives (IDs follow in collection order).
constexpr int LongNamesFirstMatchID = 100001;

inline void LengthenNames(TTournament &ATournament, int ALength)
{
    int n = 0;
    for (TPlayer *p : *ATournament.Players)
        p->Name = LongName(QStringLiteral("P%1").arg(++n), ALength - static_cast<int>(p->FirstName.size()) - 2);
    for (TClub *c : *ATournament.Clubs)
        c->Name = LongName(QStringLiteral("Club"), ALength);
    for (TLocation *l : *ATournament.Locations)
        l->Name = LongName(QStringLiteral("Sportcentrum"), ALength);
    for (TCourt *c : *ATournament.Courts)
        c->Name = LongName(QStringLiteral("Court%1").arg(c->ID), ALength);
    if (ATournament.TournamentInformation)
        ATournament.TournamentInformation->TournamentName = LongName(QStringLiteral("Open"), ALength);
    int id = LongNamesFirstMatchID;
    for (TMatch *m : *ATournament.Matches)
        m->ID = id++;
}
