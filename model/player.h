#pragma once
// TPlayer: a player (PlayerType 1) or a team (PlayerType 2), and the
// collection TPlayers that holds either kind.

#include "model/lists.h"
#include "model/record_base.h"

#include <QString>

class TCountry;
class TClub;
class TEvent;

class TPlayer {
public:
    int ID = -1;
    int PlayerType = 1;
    QString Name;
    QString FirstName;
    QString MiddleName;
    int Gender = 0;
    TCountry *Country = nullptr;
    TClub *Club = nullptr;
    bool IsPlaying = false;
    bool PlaysPreviousWeek = false;
    // The weigh-in approved the weight.
    bool WeightChecked = false;
    int RandomTag = 0;
    TEntryList Entries;

    // Family name, ", ", then first and middle names, trimmed.
    QString LFName() const;
    // The name in the tournament's name format.
    QString GetFormatName() const;
    // The rating of a rating type for a match type; 0 when none.
    double FindPlayerRating(int ratingType, int matchType) const;
    // The ranking in the event; 0 when unranked.
    int EventRanking(const TEvent *event) const;
};

class TPlayers : public TRecordCollection<TPlayer> {
public:
    using TRecordCollection<TPlayer>::TRecordCollection;
};
