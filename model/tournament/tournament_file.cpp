/*
 * Saves and deletes a stored file's record through the tournament's events.
 */
#include "model/tournament/tournament_file.h"

#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

#include <QBuffer>

TTournamentFile::TTournamentFile() = default;
// Defined here, where QBuffer is complete, as unique_ptr needs that to destroy Stream.
TTournamentFile::~TTournamentFile() = default;

void TTournamentFile::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveTournamentFile);
}

void TTournamentFile::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // The event comes first, because Remove frees this record.
    DeleteRecord(this, &TTournamentEvents::OnDeleteTournamentFile);
    t->TournamentFiles->Remove(this);
}
