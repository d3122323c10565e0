#include "station/pages/match_columns.h"

#include "model/tournament/sport_rules.h"

QString SecondOfficialCaption(int sport)
{
    const char *caption = SportRules(sport).SecondOfficialListCaption;
    return caption ? QString::fromLatin1(caption) : QString();
}

std::vector<TMatchColumn> MatchColumns(int sport, const QString &courtWord, bool finishedList)
{
    const bool judo = SportRules(sport).SidesArePlayers;
    std::vector<TMatchColumn> columns = {
        {QString(), 20, mcIcon, Qt::AlignLeft, 20, 20},
        {QString(), 20, mcNote, Qt::AlignLeft, 20, 20},
        {QString(), 20, mcPrinted, Qt::AlignLeft, 20, 20},
        {QStringLiteral("Time"), 130, mcTime, Qt::AlignLeft},
        {QStringLiteral("Draw"), 100, mcDraw, Qt::AlignLeft},
        {QStringLiteral("Round"), 50, mcRound, Qt::AlignLeft},
        {QStringLiteral("Nr"), 30, mcMatchNr, Qt::AlignLeft},
        {judo ? QStringLiteral("Player 1") : QStringLiteral("Team 1"), 200, mcSide1, Qt::AlignRight},
        {judo ? QStringLiteral("Player 2") : QStringLiteral("Team 2"), 200, mcSide2, Qt::AlignLeft},
        {courtWord, 60, mcCourt, Qt::AlignLeft},
        {QStringLiteral("Location"), 100, mcLocation, Qt::AlignLeft},
        {QStringLiteral("Umpire"), 120, mcOfficial1, Qt::AlignLeft},
    };
    const QString second = SecondOfficialCaption(sport);
    if (!second.isEmpty())
        columns.push_back({second, 120, mcOfficial2, Qt::AlignLeft});
    if (finishedList) {
        columns.push_back({QStringLiteral("Score"), 100, mcScore, Qt::AlignLeft});
        columns.push_back({QStringLiteral("Duration"), 50, mcDuration, Qt::AlignLeft});
    }
    return columns;
}
