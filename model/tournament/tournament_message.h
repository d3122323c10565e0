#pragma once
// TTournamentMessage: an e-mail or a text message to a player, and
// TTournamentMessages, the tournament's collection that owns every message.
//
// A message is in its player's TournamentMessages exactly when its Player
// is that player (written only through SetPlayer). The links to the
// matches a message concerns (TMessageMatch) stand in its MessageMatches;
// the links belong to their own collection.

#include "common/datetime.h"
#include "model/base/lists.h"
#include "model/base/record_base.h"

#include <QString>

class TPlayer;

enum TMessageType { mtEmail = 0, mtSMS = 1 };
enum TEmailType { emailMatch = 0, emailOther = 1 };

class TTournamentMessage : public TRecord {
public:
    // A fresh GUID, an e-mail about something other than matches;
    // everything else zero, empty or none.
    TTournamentMessage();

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", made at creation.
    QString GUID;
    // When it was sent; 0 while not sent.
    TDateTime Sent = 0;
    // A state code of the host (0, 1, 2, 3 and 100 have icons of their own).
    int Status = 0;
    // The host's ID.
    int ID = 0;
    TDateTime Created = 0;
    QString Subject;
    // Kept by TMessageMatch::SetTournamentMessage; read only for others.
    TMessageMatchList MessageMatches;
    TMessageType MessageType = mtEmail;
    // The HTML text of an e-mail.
    QString HTML;
    // The plain text of a text message or an e-mail.
    QString PlainText;
    // The address used.
    QString Email;
    TEmailType EmailType = emailOther;

    TPlayer *Player() const { return FPlayer; }
    // Leaves the old player's TournamentMessages and joins the end of the
    // new one's.
    void SetPlayer(TPlayer *value);

    // The table part of HTML: the lines from the first one that holds
    // "<table" to the last one that holds "</table" (both found without
    // regard to case), each ended by CR LF; empty when either is missing
    // or the closing line comes first. The lines are returned as stored:
    // HTML is markup already, and whoever writes names into it escapes
    // them there.
    QString HTMLBody() const;

    // Into the open batch (TournamentMessageListSave, again when saved
    // again), else OnSaveTournamentMessage.
    void Save();
    // Leaves its player, deletes its links (each announcing itself), leaves
    // the batch, fires OnDeleteTournamentMessage (never batched) and is
    // freed: the pointer is invalid afterwards.
    void Delete();

private:
    TPlayer *FPlayer = nullptr;
};

class TTournamentMessages : public TRecordCollection<TTournamentMessage> {
public:
    using TRecordCollection<TTournamentMessage>::TRecordCollection;
    // The first message whose GUID is the whole given GUID, letter case
    // counting; the braces around either may be left out. Null for a text
    // that is empty without its braces, for part of a GUID, or when none.
    TTournamentMessage *FindGUID(const QString &guid) const;
};
