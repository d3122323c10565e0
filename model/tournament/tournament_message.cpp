/*
 * Keeps messages, players and matches linked from both sides, and saves, deletes, finds and sorts
 * messages. A setter takes the object out of the old owner's list, stores the new pointer and then
 * joins the new owner's list, so that pointer and list agree. Saving and deleting pass the record
 * on together with the batch list and the event that belong to it. The two Delete methods first
 * undo the links, then report the deletion, and take the record out of the tournament's collection
 * last, because the record must still exist while it is reported.
 */
#include "model/tournament/tournament_message.h"

#include "common/text_compare.h"
#include "model/base/list_sort.h"
#include "model/base/utils.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/message_match.h"
#include "model/tournament/record_protocol.h"
#include "model/tournament/tournament.h"
#include "model/tournament/transaction.h"

#include <QStringList>

TTournamentMessage::TTournamentMessage() : GUID(NewGUIDString()) {}

void TTournamentMessage::SetPlayer(TPlayer *value)
{
    // Setting the player it already has takes the message out and adds it again, so it moves to
    // the end of that player's list. Null only leaves the old player.
    if (FPlayer)
        FPlayer->TournamentMessages.Remove(this);
    FPlayer = value;
    if (FPlayer)
        FPlayer->TournamentMessages.Add(this);
}

namespace {

// The lines of a text as a string list splits it: at CR LF, LF or CR; a
// break at the very end opens no further line.
QStringList TextLines(const QString &text)
{
    QStringList lines;
    // Start of the line being read. "a\r\n\nb" gives "a", an empty line and "b": start goes from 0
    // to 3, then to 4.
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            // CR LF is one break; without this step the LF would add an empty line after it.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // Text after the last break is a line of its own. For "a\n" start equals n, so nothing is
    // added, and an empty text gives an empty list.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

} // namespace

QString TTournamentMessage::HTMLBody() const
{
    const QStringList lines = TextLines(HTML);
    const QString open = QStringLiteral("<table");
    const QString close = QStringLiteral("</table");
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size() && first < 0; ++i)
        if (AsciiLowerCase(lines.at(i)).contains(open))
            first = i;
    // Searching from the end makes the result span several or nested tables, up to the last
    // closing tag.
    qsizetype last = -1;
    for (qsizetype i = lines.size() - 1; i >= 0 && last < 0; --i)
        if (AsciiLowerCase(lines.at(i)).contains(close))
            last = i;
    // Equal indexes pass, so a table written on one line is returned. Whole lines are kept, with
    // anything that stands beside the tags.
    if (first < 0 || last < 0 || last < first)
        return QString();
    QString body;
    for (qsizetype i = first; i <= last; ++i)
        body += lines.at(i) + QStringLiteral("\r\n");
    return body;
}

void TTournamentMessage::Save()
{
    SaveRecord(this, &TDravoTransaction::TournamentMessageListSave, &TTournamentEvents::OnSaveTournamentMessage);
}

void TTournamentMessage::Delete()
{
    // Every occurrence goes, also one that was added past the setter.
    if (FPlayer)
        FPlayer->TournamentMessages.RemoveAll(this);
    SetPlayer(nullptr);
    TTournament *t = Tournament();
    // Each link by its own Delete, which takes it off this message and its
    // match and announces it.
    while (TMessageMatch *link = MessageMatches.First()) {
        // Taken out here first, so the loop ends even if the link's own pointer names another
        // message.
        MessageMatches.RemoveAll(link);
        // Without a tournament the link lives on, and it must not keep a pointer to this message.
        if (link->TournamentMessage() == this)
            link->SetTournamentMessage(nullptr);
        if (t)
            link->Delete();
    }
    // Outside a tournament the message is only detached: nothing is announced, and it is not freed
    // here.
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::TournamentMessageListSave, &TTournamentEvents::OnDeleteTournamentMessage);
    t->TournamentMessages->Remove(this);
}

namespace {

// A GUID text without one pair of surrounding braces.
QStringView BareGUID(QStringView guid)
{
    // The size test comes first because front() and back() need a character, and a lone brace is
    // no pair. The result is a view into the caller's text, which must outlive it.
    if (guid.size() >= 2 && guid.front() == QLatin1Char('{') && guid.back() == QLatin1Char('}'))
        return guid.mid(1, guid.size() - 2);
    return guid;
}

} // namespace

TTournamentMessage *TTournamentMessages::FindGUID(const QString &guid) const
{
    const QStringView wanted = BareGUID(guid);
    // Otherwise an empty text or "{}" would match a message whose GUID is empty.
    if (wanted.isEmpty())
        return nullptr;
    for (TTournamentMessage *m : *this)
        if (BareGUID(m->GUID) == wanted)
            return m;
    return nullptr;
}

// ---------------------------------------------------------------------------
// TTournamentMessageList

void TTournamentMessageList::SortCreated_Desc()
{
    ListExchangeSort(*this, [](const TTournamentMessage *m1, const TTournamentMessage *m2) {
        // The arguments are swapped to put the newest first.
        return CompareDateTime(m2->Created, m1->Created);
    });
}

int TTournamentMessageList::CompareCreated(const TTournamentMessage *message1, const TTournamentMessage *message2)
{
    return CompareDateTime(message1->Created, message2->Created);
}

int TTournamentMessageList::CompareSent(const TTournamentMessage *message1, const TTournamentMessage *message2)
{
    return CompareDateTime(message1->Sent, message2->Sent);
}

int TTournamentMessageList::CompareStatus(const TTournamentMessage *message1, const TTournamentMessage *message2)
{
    // Gives 1, 0 or -1 without a subtraction that could overflow: for 3 and 1 it is 1 - 0 = 1.
    return (message1->Status > message2->Status) - (message1->Status < message2->Status);
}

int TTournamentMessageList::ComparePlayer(const TTournamentMessage *message1, const TTournamentMessage *message2)
{
    const TPlayer *p1 = message1->Player();
    const TPlayer *p2 = message2->Player();
    // A message without a player compares as an empty name, ahead of the named ones.
    return CompareText(p1 ? p1->LFName() : QString(), p2 ? p2->LFName() : QString());
}

int TTournamentMessageList::CompareSubject(const TTournamentMessage *message1, const TTournamentMessage *message2)
{
    return CompareText(message1->Subject, message2->Subject);
}

// ---------------------------------------------------------------------------
// TMessageMatch

void TMessageMatch::SetTournamentMessage(TTournamentMessage *value)
{
    if (FTournamentMessage)
        FTournamentMessage->MessageMatches.Remove(this);
    FTournamentMessage = value;
    if (FTournamentMessage)
        FTournamentMessage->MessageMatches.Add(this);
}

void TMessageMatch::SetMatch(TMatch *value)
{
    if (FMatch)
        FMatch->MessageMatches.Remove(this);
    FMatch = value;
    if (FMatch)
        FMatch->MessageMatches.Add(this);
}

void TMessageMatch::Save()
{
    SaveRecord(this, &TDravoTransaction::MessageMatchListSave, &TTournamentEvents::OnSaveMessageMatch, TBatchAdd::Once);
}

void TMessageMatch::Delete()
{
    if (FTournamentMessage)
        FTournamentMessage->MessageMatches.RemoveAll(this);
    SetTournamentMessage(nullptr);
    if (FMatch)
        FMatch->MessageMatches.RemoveAll(this);
    SetMatch(nullptr);
    TTournament *t = Tournament();
    // Both ends are already detached here, so a link outside a tournament simply stays alive on
    // its own.
    if (!t)
        return;
    DeleteRecord(this, &TDravoTransaction::MessageMatchListSave, &TTournamentEvents::OnDeleteMessageMatch);
    t->MessageMatches->Remove(this);
}
