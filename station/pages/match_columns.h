#pragma once
// The columns of the main window's three match lists. Each column carries
// a tag that says what is painted in it; the first twelve are the same for
// every sport, a thirteenth names the second official for the sports that
// have one, and the finished list adds the score and the duration.

#include <QString>
#include <Qt>

#include <vector>

// What a column shows.
enum TMatchColumnTag : int {
    mcDraw = 2,
    mcMatchNr = 3,
    mcSide1 = 4,
    mcSide2 = 5,
    mcTime = 6,
    mcCourt = 7,
    mcLocation = 8,
    mcRound = 9,
    mcScore = 10,
    mcDuration = 11,
    mcOfficial1 = 13,
    mcOfficial2 = 14,
    mcIcon = 101,
    mcNote = 102,
    mcPrinted = 103,
};

struct TMatchColumn {
    QString Caption;
    int Width = 0;
    int Tag = 0;
    Qt::Alignment Alignment = Qt::AlignLeft;
    // 0: no limit.
    int MinWidth = 0;
    int MaxWidth = 0;
};

// The columns of one list for the sport; courtWord is the sport's court
// word (capitalised singular; empty before a sport is applied).
std::vector<TMatchColumn> MatchColumns(int sport, const QString &courtWord, bool finishedList);
// The caption of the second official's column for the sport; empty when
// the sport has none.
QString SecondOfficialCaption(int sport);
