#pragma once
// TRankingCategory: a ranking list, and its collection TRankingCategories.
// The ranking entries of a list are kept in its RankingEntries by
// TRankingEntry::SetRankingCategory.

#include "model/base/lists.h"
#include "model/base/record_base.h"

#include <QString>

class TParaClass;
class TPlayerLevel;

class TRankingCategory : public TRecord {
public:
    TRankingCategory() = default;
    TRankingCategory(const TRankingCategory &) = delete;
    TRankingCategory &operator=(const TRankingCategory &) = delete;

    int ID = -1;
    // The ranking entries of this list (they are not owned).
    TRankingEntryList RankingEntries;
    QString Name;
    // Upper age limit of a junior list / lower one of a seniors list; 0 none.
    int MaxAge = 0;
    int MinAge = 0;
    int Gender = 0;
    // 1 singles, 2 doubles.
    int GameType = 0;
    int RankingEdition = 0;
    int RankingType = 0;
    // The level / para class the list is restricted to; null for none.
    TPlayerLevel *Level = nullptr;
    TParaClass *ParaClass = nullptr;

    bool IsDoubles() const { return GameType == 2; }

    // OnSaveRankingCategory.
    void Save();
    // Its ranking entries and the players' and events' lists no longer
    // refer to it; OnDeleteRankingCategory, then freed.
    void Delete();
};

class TRankingCategories : public TRecordCollection<TRankingCategory> {
public:
    using TRecordCollection<TRankingCategory>::TRecordCollection;

    // Null for an empty name; else the first list of that name, ignoring case.
    TRankingCategory *ItemByName(const QString &name) const;
    // The ranking list that fits an event. The ages are adjusted first (a
    // minimum of 21 or less and a maximum of 30 or more mean none;
    // organisation 88 folds senior and junior ages into 99; except for the
    // organisations 57, 59 and 88 a junior or senior age counts only while
    // the tournament uses junior or senior rankings); then the first list
    // of that ranking type and edition, gender (4 and 5 read as 1 and 2),
    // game type and ages, without a level and with this para class. The
    // level takes no part. Null when none fits.
    TRankingCategory *FindCategory(int gender, int gameType, int minAge, int maxAge, int rankingType,
                                   int rankingEdition, const TPlayerLevel *level, const TParaClass *paraClass) const;
    // The same search without adjusting the ages.
    TRankingCategory *FindCategoryExact(int gender, int gameType, int minAge, int maxAge, int rankingType,
                                        int rankingEdition, const TPlayerLevel *level,
                                        const TParaClass *paraClass) const;
};
