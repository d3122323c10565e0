#pragma once
// TDrawSetting: one draw to be made for an event (type, size, stage,
// consolation, first place), and TDrawSettings, the set of them that an
// event's settings plan. The fields mean what the draw fields of the same
// names mean.

#include "model/base/collections.h"

#include <QString>

class TTournament;

class TDrawSetting {
public:
    int Consolation = 0;
    unsigned char DrawType = 0;
    int DrawSize = 0;
    QString Name;
    int LastFeedInRound = 0;
    int DrawGroup = 0;
    int ConsolationPlayOffSize = 0;
    int PlayOffSize = 0;
    // A qualifying draw.
    bool Qualification = false;
    int DrawEndSize = 0;
    // First place the draw hands out.
    int Position = 1;
    int StageType = 0;
};

class TDrawSettings : public TOwnedCollection<TDrawSetting> {
public:
    explicit TDrawSettings(TTournament *tournament = nullptr) : FTournament(tournament) {}
    TTournament *Tournament() const { return FTournament; }

    // A new setting with each argument in the field of its name.
    TDrawSetting *AddDrawSetting(const QString &name, int drawType, int drawSize, int drawEndSize, int drawGroup,
                                 bool qualification, int stageType, int playOffSize, int consolation,
                                 int consolationPlayOffSize, int lastFeedInRound, int position);

private:
    TTournament *FTournament;
};
