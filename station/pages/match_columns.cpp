/*
 * Builds a match list's columns as plain values from the sport's rules, the court word and the
 * kind of list. The vector's order is the column order. Optional columns go after the fixed
 * twelve, so those twelve keep their positions.
 */
#include "station/pages/match_columns.h"

#include "model/tournament/sport_rules.h"

QString SecondOfficialCaption(int sport)
{
    const char *caption = SportRules(sport).SecondOfficialListCaption;
    // A sport without a second official has a null caption here; the empty string tells
    // MatchColumns to leave the column out.
    return caption ? QString::fromLatin1(caption) : QString();
}

std::vector<TMatchColumn> MatchColumns(int sport, const QString &courtWord, bool finishedList)
{
    // Despite its name, true for any sport whose sides are players.
    const bool judo = SportRules(sport).SidesArePlayers;
    using enum TColumnFit;
    std::vector<TMatchColumn> columns = {
        {QString(), 20, mcIcon, Qt::AlignLeft, 20, 20, Fixed},
        {QString(), 20, mcNote, Qt::AlignLeft, 20, 20, Fixed},
        {QString(), 20, mcPrinted, Qt::AlignLeft, 20, 20, Fixed},
        {QStringLiteral("Time"), 130, mcTime, Qt::AlignLeft, 0, 0, Whole},
        {QStringLiteral("Draw"), 100, mcDraw, Qt::AlignLeft, 0, 0, Rest},
        {QStringLiteral("Round"), 50, mcRound, Qt::AlignLeft, 0, 0, Design},
        {QStringLiteral("Nr"), 30, mcMatchNr, Qt::AlignLeft, 0, 0, Whole},
        {judo ? QStringLiteral("Player 1") : QStringLiteral("Team 1"), 200, mcSide1, Qt::AlignRight, 0, 0, UpToText},
        {judo ? QStringLiteral("Player 2") : QStringLiteral("Team 2"), 200, mcSide2, Qt::AlignLeft, 0, 0, UpToText},
        {courtWord, 60, mcCourt, Qt::AlignLeft, 0, 0, Whole},
        {QStringLiteral("Location"), 100, mcLocation, Qt::AlignLeft, 0, 0, UpToText},
        {QStringLiteral("Umpire"), 120, mcOfficial1, Qt::AlignLeft, 0, 0, UpToText},
    };
    const QString second = SecondOfficialCaption(sport);
    if (!second.isEmpty())
        columns.push_back({second, 120, mcOfficial2, Qt::AlignLeft, 0, 0, UpToText});
    // With a second official the score is at index 13, without one at 12, so look it up by tag.
    if (finishedList) {
        columns.push_back({QStringLiteral("Score"), 100, mcScore, Qt::AlignLeft, 0, 0, Whole});
        columns.push_back({QStringLiteral("Duration"), 50, mcDuration, Qt::AlignLeft, 0, 0, Design});
    }
    return columns;
}
