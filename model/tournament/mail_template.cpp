/*
 * Announces a mail text's saves and its deletion through its tournament's events.
 */
#include "model/tournament/mail_template.h"

#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"

void TMailTemplate::Save()
{
    SaveRecord(this, &TTournamentEvents::OnSaveMailTemplate);
}

void TMailTemplate::Delete()
{
    TTournament *t = Tournament();
    if (!t)
        return;
    // The event comes first, since the removal frees the record.
    DeleteRecord(this, &TTournamentEvents::OnDeleteMailTemplate);
    t->MailTemplates->Remove(this);
}
