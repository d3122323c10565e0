#pragma once
// What the desk is told of changes the host refused one by one, whether
// the live sender sent them (send_thread.h) or a refresh sent them again
// from a send journal (tournament_refresh.h): both take their words from
// here.

#include <QString>
#include <QStringList>

struct TJournalEntry;

// The question when the host refused changes, one by one (that an earlier
// run left in the journal, or sent now): each record and the host's word
// ("Match 12: ..."). Yes keeps them for the next login, No gives up just
// these. Where no journal can keep them (ask false), only what was refused
// is told.
QString RefusedChangesQuestion(const QStringList &records, bool fromLastRun = true, bool ask = true);
// A journal entry's record as the desk reads it: "Match 12", or a record
// made at the station by its GUID.
QString CarriedRecordLabel(const TJournalEntry &entry);
