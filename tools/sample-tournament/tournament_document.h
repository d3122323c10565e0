#pragma once
// Writes a tournament as the host sends it in its reply to
// SENDTOURNAMENTINFO: DRAVOXML > Header, Action (REPLY, result 1), Result >
// Tournament with the numbered settings and the record groups in the order
// the station reads them. Records are linked by their IDs, so every record
// written must have one (the sample builder numbers them).
//
// Reading the document back into an empty tournament gives the tournament
// that was written: what the document can hold, it holds.

#include <QByteArray>
#include <QString>

class TTournament;

struct TTournamentDocumentOptions {
    // Setting 1000, the code the host knows the tournament by.
    QString TournamentCode;
};

// The document as UTF-8 text: byte-order mark, declaration line, the
// DRAVOXML element.
QByteArray WriteTournamentDocument(TTournament &tournament, const TTournamentDocumentOptions &options);
