#pragma once
// TScoringFormat: how a match is scored (sets, the set type of every set
// and of the last one, the winning score of each set), and the tournament's
// collection TScoringFormats.

#include "model/base/lists.h"
#include "model/base/record_base.h"
#include "model/competition/league_scoring_format_item.h"
#include "model/competition/stage_lists.h"

#include <QString>

class TScoringFormat : public TRecord {
public:
    explicit TScoringFormat(TTournament *tournament = nullptr);
    TScoringFormat(const TScoringFormat &) = delete;
    TScoringFormat &operator=(const TScoringFormat &) = delete;

    int ID = -1;
    // Winning score of a set of set type 999.
    int Score = 0;
    // Number of sets of a match (best of).
    int NumSets = 0;
    QString Name;
    bool IsDefault = false;
    // Set type of every set but the last.
    int SetType = 0;
    // Set type of the last set.
    int LastSetType = 0;

    // League scoring format lines that use this format (kept by the lines).
    TLeagueScoringFormatItemList LeagueScoringFormatItems;
    // Stages that use this format for their matches / consolation matches
    // (kept by the stages).
    TStageList Stages;
    TStageList ConsStages;

    void Save();
    // Detaches the format from every line and stage that uses it, fires
    // OnDeleteScoringFormat and frees the format.
    void Delete();
    bool CanDelete() const { return true; }
    // Makes this the one default format of the tournament.
    void MakeDefault();

    // 1 for one set, otherwise NumSets div 2 + 1.
    int NumSetsToWin() const;
    // LastSetType for the last set, SetType for the others.
    int SetTypeForSet(int setNum) const;
    // The winning score of the set by its set type.
    int SetScore(int setNum) const;

private:
};

// The set type of set setNum under the format; the usual set without one.
int SetTypeOf(const TScoringFormat *format, int setNum);

class TScoringFormats : public TRecordCollection<TScoringFormat> {
public:
    using TRecordCollection<TScoringFormat>::TRecordCollection;

    // A new format with the tournament's number of sets and usual score.
    TScoringFormat *Add();
    // The first format with the name (ignoring case); null when none.
    TScoringFormat *ItemByName(const QString &name) const;
    // The first format with exactly these three values; null when none.
    TScoringFormat *ItemByType(int numSets, int setType, int lastSetType) const;
    // The first default format, else the first format; on an empty
    // collection a new default format named "Default", saved.
    TScoringFormat *DefaultScoring();
};

// Winning score of a set with this set type: the format's Score for 999,
// the tournament's DefaultScore for a type without a score of its own.
int SetTypeScore(int setType, int formatScore, int defaultScore);
