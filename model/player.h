#pragma once
// TPlayer: a player (PlayerType 1) or a team (PlayerType 2), and the
// collection TPlayers that holds either kind.

#include "model/datetime.h"
#include "model/lists.h"
#include "model/record_base.h"

#include <QString>

class TCountry;
class TClub;
class TEvent;
class TLeague;
class TPlayerLevel;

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
    int RandomTag = 0;
    TEntryList Entries;
    // Date of birth; 0 when not given.
    TDateTime DateOfBirth = 0;
    // Weights in kilograms: given with the entry, at the first and at the
    // second weigh-in; exactly 0 means not recorded.
    double entryWeight = 0;
    double Weight = 0;
    double Weight2 = 0;
    // The weigh-in approved the weight.
    bool WeightChecked = false;

    // Family name, ", ", then first and middle names, trimmed.
    QString LFName() const;
    // The name in the tournament's name format.
    QString GetFormatName() const;
    // The rating of a rating type for a match type; 0 when none.
    double FindPlayerRating(int ratingType, int matchType) const;
    // The ranking in the event; 0 when unranked.
    int EventRanking(const TEvent *event) const;
    // The rating and the level that count in the event; 0 / null when none.
    double EventRating(const TEvent *event) const;
    TPlayerLevel *EventLevel(const TEvent *event) const;

    // Judo weigh-in (model/judo_weights.cpp); none of these changes the model.
    // Weight2, else Weight, else entryWeight: only an exact 0 falls through.
    double CurrentWeight() const;
    // The league whose gender and age window fit; null when none.
    TLeague *CalculateJudoLeague() const;
    // The tightest weight class of the league that holds the current weight;
    // null for no league or when none fits.
    TEvent *CalculateJudoEvent(const TLeague *league) const;
    // The weight class in the player's own league; null without gender,
    // date of birth, weight or league.
    TEvent *CalculateJudoEvent() const;
};

class TPlayers : public TRecordCollection<TPlayer> {
public:
    using TRecordCollection<TPlayer>::TRecordCollection;
};
