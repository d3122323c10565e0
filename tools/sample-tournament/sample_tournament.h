#pragma once
// Sample tournaments for the test host, built with the model and its draw
// generator: a judo tournament (clubs in districts, four leagues by age
// and gender, twenty weight classes with pools and knock-out brackets with
// repechage, four mats, two days with a day plan, the first day's early
// rounds decided)
// and a badminton tournament (singles and doubles in one or more age
// categories, ten courts, an order of play for the first day whose first
// slots are decided, and one for the second day with the matches the first
// day's winners play next). Every record gets an ID, so the tournament can be
// written as the host's document (tournament_document.h) and read back.
//
// Everything comes from the options: one seed gives the same tournament,
// and the same document byte for byte, on every run and machine.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class TTournament;

enum class TSampleSport { Judo, Badminton };

struct TSampleOptions {
    // Players (judoka, badminton players); 0 takes the sport's usual size.
    int Players = 0;
    quint64 Seed = 1;
};

constexpr int SampleMinPlayers = 16;
constexpr int SampleMaxPlayers = 2000;
constexpr int SampleJudoPlayers = 400;
constexpr int SampleBadmintonPlayers = 300;

// The number of players a sample of these options has: the option, or the
// sport's usual size, kept within SampleMinPlayers .. SampleMaxPlayers.
int SamplePlayerCount(TSampleSport sport, const TSampleOptions &options);

// Fill an empty tournament (one that belongs to no station: its events
// are left empty, so nothing is saved anywhere).
void BuildJudoSample(TTournament &tournament, const TSampleOptions &options);
void BuildBadmintonSample(TTournament &tournament, const TSampleOptions &options);
void BuildSample(TSampleSport sport, TTournament &tournament, const TSampleOptions &options);

// The code the host knows the sample by ("SAMPLE-JUDO-7").
QString SampleTournamentCode(TSampleSport sport, const TSampleOptions &options);

// The sample as the host sends it (UTF-8 with byte-order mark and
// declaration line).
QByteArray WriteSampleDocument(TSampleSport sport, const TSampleOptions &options);
