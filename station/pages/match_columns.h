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

// How a column's width follows what its rows show (the list lays the
// columns out by it: TMatchListView::FitColumns).
enum class TColumnFit {
    // Its width, never another: the icons.
    Fixed,
    // Its width, at least its caption: the round, the duration.
    Design,
    // At least as wide as its widest text, so that every text is read
    // whole: a time, a match number, a court, a score (a cut one could be
    // read as another). It never gives way to a narrow window (the list
    // scrolls); cut by hand, a text ends in "…".
    Whole,
    // No wider than its widest text (as painted: a side's flags and marks
    // included), at least its caption: the sides, the officials, the
    // location. These give way first when the window is narrow (the
    // officials and the location before the sides).
    UpToText,
    // What the others leave: the draw. It gives way, after the officials,
    // the location and the sides, no further than its widest event's own
    // name.
    Rest,
};

struct TMatchColumn {
    QString Caption;
    // The design width.
    int Width = 0;
    int Tag = 0;
    Qt::Alignment Alignment = Qt::AlignLeft;
    // 0: no limit.
    int MinWidth = 0;
    int MaxWidth = 0;
    TColumnFit Fit = TColumnFit::Design;
};

// The columns of one list for the sport; courtWord is the sport's court
// word (capitalised singular; empty before a sport is applied).
std::vector<TMatchColumn> MatchColumns(int sport, const QString &courtWord, bool finishedList);
// The caption of the second official's column for the sport; empty when
// the sport has none.
QString SecondOfficialCaption(int sport);
