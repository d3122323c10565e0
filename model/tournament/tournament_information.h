#pragma once
// TTournamentInformation: information records of the tournament (type 1
// the tournament, 2 men, 3 women), and TTournamentInformations.

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"

#include <QString>

class TTournamentInformation : public TRecord {
public:
    int ID = -1;
    QString TournamentID;
    QString TournamentName;
    int TournamentInformationType = 0;
    int PrizeMoney = 0;
    // Kept by TEvent::SetTournamentInformation.
    TEventList Events;
    TDateTime MainDrawStart = 0;
};

class TTournamentInformations : public TRecordCollection<TTournamentInformation> {
public:
    using TRecordCollection<TTournamentInformation>::TRecordCollection;
};
