/*
 * Builds tournament messages and the links that tie a message to a match, and checks how they are
 * found, saved, sorted and deleted. A message stands in the list of its player, a link in the
 * lists of its message and its match, and the setters keep these lists right on both ends. Save
 * raises the save event at once, or puts the record in the transaction's list while a batch is
 * open. Deleting a message takes its links along first, and deleting a match takes its links but
 * leaves the messages.
 */
#include "model/tournament/message_match.h"
#include "model/tournament/tournament_message.h"
#include "model/tournament/transaction.h"

#include "model/model_fixture.h"

#include <QRegularExpression>
#include <QStringList>

class TournamentMessageTest : public ModelTest {
protected:
    TTournamentMessage *Message(TPlayer *player = nullptr)
    {
        TTournamentMessage *m = T.TournamentMessages->Add();
        m->SetPlayer(player);
        return m;
    }
    TMessageMatch *Link(TTournamentMessage *message, TMatch *match)
    {
        TMessageMatch *l = T.MessageMatches->Add();
        // Each setter enters the link in the list of its target, so after both calls it can be
        // reached from the message and from the match.
        l->SetTournamentMessage(message);
        l->SetMatch(match);
        return l;
    }
};

TEST_F(TournamentMessageTest, ANewMessageIsAnEmailAboutSomethingElse)
{
    TTournamentMessage *a = Message();
    TTournamentMessage *b = Message();
    // Braces, capitals and groups of 8, 4, 4, 4 and 12 hex digits. FindGUID is strict about case,
    // so the form in which GUIDs are made matters.
    const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    EXPECT_TRUE(form.match(a->GUID).hasMatch()) << a->GUID.toStdString();
    EXPECT_NE(a->GUID, b->GUID);
    EXPECT_EQ(a->MessageType, mtEmail);
    EXPECT_EQ(a->EmailType, emailOther);
    EXPECT_EQ(a->ID, 0);
    EXPECT_EQ(a->Status, 0);
    EXPECT_EQ(a->Sent, 0.0);
    EXPECT_EQ(a->Player(), nullptr);
    EXPECT_EQ(a->MessageMatches.Count(), 0);
}

TEST_F(TournamentMessageTest, FindGUIDComparesWholeGUIDs)
{
    TTournamentMessage *a = Message();
    TTournamentMessage *b = Message();
    a->GUID = QStringLiteral("{0A1B2C3D-0000-1111-2222-333344445555}");
    // Two digits shorter than the GUID of a and otherwise its beginning: a search that compared
    // beginnings could return the wrong message.
    b->GUID = QStringLiteral("{0A1B2C3D-0000-1111-2222-3333444455}");
    struct Case {
        QString Text;
        TTournamentMessage *Expected;
    };
    // The braces may be missing from the text searched for, but the case has to match, and a part
    // of a GUID, empty braces or an empty text finds nothing.
    const Case cases[] = {
        {QStringLiteral("{0A1B2C3D-0000-1111-2222-333344445555}"), a},
        {QStringLiteral("0A1B2C3D-0000-1111-2222-333344445555"), a},
        {QStringLiteral("{0A1B2C3D-0000-1111-2222-3333444455}"), b},
        {QStringLiteral("{0a1b2c3d-0000-1111-2222-333344445555}"), nullptr},
        {QStringLiteral("0A1B2C3D"), nullptr},
        {QStringLiteral("{0A1B2C3D-0000-1111-2222-33334444"), nullptr},
        {QStringLiteral("5555}"), nullptr},
        {QStringLiteral("{}"), nullptr},
        {QString(), nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(T.TournamentMessages->FindGUID(c.Text), c.Expected) << c.Text.toStdString();

    // A stored GUID without braces is found by the braced form too.
    b->GUID = QStringLiteral("FFFF0000-0000-1111-2222-333344445555");
    EXPECT_EQ(T.TournamentMessages->FindGUID(QStringLiteral("{FFFF0000-0000-1111-2222-333344445555}")), b);
}

TEST_F(TournamentMessageTest, ItemByIDFindsTheFirstWithTheID)
{
    TTournamentMessage *a = Message();
    TTournamentMessage *b = Message();
    // IDs are not forced to be unique; with 7 on both, the message added first is found.
    a->ID = 7;
    b->ID = 7;
    EXPECT_EQ(T.TournamentMessages->ItemByID(7), a);
    EXPECT_EQ(T.TournamentMessages->ItemByID(0), nullptr);
    EXPECT_EQ(T.TournamentMessages->ItemByID(8), nullptr);
}

TEST_F(TournamentMessageTest, HTMLBodyIsTheTablePart)
{
    struct Case {
        const char *Name;
        QString HTML;
        QString Expected;
    };
    const QString table = QStringLiteral("<html>\r\n<body>\r\n<TABLE border=1>\r\n<tr>\r\n<td>1</td>\r\n</tr>\r\n"
                                         "</Table>\r\n<p>bye</p>\r\n</body></html>");
    // The body runs from the first line with an opening table tag to the last line with a closing
    // one, whatever their case. Whole lines are taken, so the a and b around a table on one line
    // stay. A carriage return, a line feed or both end a line, and each line taken gets a CRLF,
    // the last one too. Without both tags in that order the body is empty.
    const Case cases[] = {
        {"lines 3 to 7", table, QStringLiteral("<TABLE border=1>\r\n<tr>\r\n<td>1</td>\r\n</tr>\r\n</Table>\r\n")},
        {"closing before opening", QStringLiteral("<p>\n</table>\n<TABLE>\n</p>"), QString()},
        {"no closing line", QStringLiteral("<table>\n<tr>"), QString()},
        {"no opening line", QStringLiteral("<tr>\n</table>"), QString()},
        {"one line", QStringLiteral("a<table><tr><td>x</td></tr></table>b"),
         QStringLiteral("a<table><tr><td>x</td></tr></table>b\r\n")},
        {"line feeds and lone carriage returns", QStringLiteral("x\n<table>\r<tr>\n</table>\ny"),
         QStringLiteral("<table>\r\n<tr>\r\n</table>\r\n")},
        {"outermost of two tables", QStringLiteral("<table>\n</table>\n<p>\n<table>\n</table>"),
         QStringLiteral("<table>\r\n</table>\r\n<p>\r\n<table>\r\n</table>\r\n")},
        {"empty", QString(), QString()},
    };
    TTournamentMessage *m = Message();
    // The same message takes each HTML in turn, so the body has to follow the current HTML.
    for (const Case &c : cases) {
        m->HTML = c.HTML;
        EXPECT_EQ(m->HTMLBody(), c.Expected) << c.Name;
    }
}

TEST_F(TournamentMessageTest, HTMLBodyKeepsEscapedNamesAsTheyAre)
{
    // The markup was written with the names escaped: the body neither
    // escapes them again nor takes an escaped "<table" for a table.
    TTournamentMessage *m = Message();
    // The escaped table tags stand before and after the real table; if they counted, the body
    // would start at the first line and end at the last.
    m->HTML = QStringLiteral("<p>Dear Smith &amp; Jones &lt;table&gt;,</p>\n"
                             "<table>\n"
                             "<tr><td>Smith &amp; Jones &lt;b&gt;</td></tr>\n"
                             "</table>\n"
                             "<p>&lt;/table&gt; &amp; more</p>");
    EXPECT_EQ(m->HTMLBody(), QStringLiteral("<table>\r\n"
                                            "<tr><td>Smith &amp; Jones &lt;b&gt;</td></tr>\r\n"
                                            "</table>\r\n"));
}

TEST_F(TournamentMessageTest, SetPlayerMovesTheMessageBetweenPlayers)
{
    TPlayer *ann = NewPlayer(1, "Ann");
    TPlayer *bea = NewPlayer(2, "Bea");
    TTournamentMessage *m = Message(ann);
    EXPECT_EQ(ann->TournamentMessages.Raw(), std::vector<TTournamentMessage *>{m});
    // Moving takes the message out of the old list as well; otherwise it would show under both
    // players.
    m->SetPlayer(bea);
    EXPECT_EQ(ann->TournamentMessages.Count(), 0);
    EXPECT_EQ(bea->TournamentMessages.Raw(), std::vector<TTournamentMessage *>{m});
    m->SetPlayer(nullptr);
    EXPECT_EQ(bea->TournamentMessages.Count(), 0);
}

TEST_F(TournamentMessageTest, LinksStandInTheirMessageAndMatch)
{
    TTournamentMessage *m1 = Message();
    TTournamentMessage *m2 = Message();
    TMatch *match = NewMatch(10, nullptr);
    TMatch *other = NewMatch(11, nullptr);
    TMessageMatch *link = Link(m1, match);
    EXPECT_EQ(m1->MessageMatches.Raw(), std::vector<TMessageMatch *>{link});
    EXPECT_EQ(match->MessageMatches.Raw(), std::vector<TMessageMatch *>{link});
    link->SetTournamentMessage(m2);
    link->SetMatch(other);
    EXPECT_EQ(m1->MessageMatches.Count(), 0);
    EXPECT_EQ(match->MessageMatches.Count(), 0);
    EXPECT_EQ(m2->MessageMatches.Raw(), std::vector<TMessageMatch *>{link});
    EXPECT_EQ(other->MessageMatches.Raw(), std::vector<TMessageMatch *>{link});
}

TEST_F(TournamentMessageTest, SavingInABatch)
{
    int firedMessages = 0, firedLinks = 0;
    T.OnSaveTournamentMessage = [&](TTournamentMessage *) { ++firedMessages; };
    T.OnSaveMessageMatch = [&](TMessageMatch *) { ++firedLinks; };
    TTournamentMessage *m = Message();
    TMessageMatch *link = Link(m, NewMatch(10, nullptr));

    T.Transaction->BeginTransaction();
    m->Save();
    m->Save();
    link->Save();
    link->Save();
    // The message is listed once for each Save, so twice, while the link list takes the same link
    // just once.
    EXPECT_EQ(T.Transaction->TournamentMessageListSave.Count(), 2);
    EXPECT_EQ(T.Transaction->MessageMatchListSave.Count(), 1);
    EXPECT_EQ(firedMessages, 0);
    EXPECT_EQ(firedLinks, 0);
    // Emptied before Commit, so the counts below come from the two saves after it.
    T.Transaction->TournamentMessageListSave.Clear();
    T.Transaction->MessageMatchListSave.Clear();
    T.Transaction->Commit();

    m->Save();
    link->Save();
    EXPECT_EQ(firedMessages, 1);
    EXPECT_EQ(firedLinks, 1);
}

TEST_F(TournamentMessageTest, DeletingAMessageDeletesItsLinksFirst)
{
    TPlayer *ann = NewPlayer(1, "Ann");
    TTournamentMessage *m = Message(ann);
    TMatch *match = NewMatch(10, nullptr);
    TMessageMatch *first = Link(m, match);
    TMessageMatch *second = Link(m, NewMatch(11, nullptr));
    // Same player and same match as the message to be deleted: the delete must pick out its own
    // links and leave these alone.
    TTournamentMessage *kept = Message(ann);
    TMessageMatch *keptLink = Link(kept, match);
    QStringList events;
    T.OnDeleteMessageMatch = [&](TMessageMatch *l) {
        // By the time the event is raised the link is detached from both ends, so a handler cannot
        // ask it for its message or match.
        EXPECT_EQ(l->TournamentMessage(), nullptr);
        EXPECT_EQ(l->Match(), nullptr);
        events << (l == first ? "first" : l == second ? "second" : "other");
    };
    T.OnDeleteTournamentMessage = [&](TTournamentMessage *x) {
        EXPECT_EQ(x->Player(), nullptr);
        EXPECT_EQ(x->MessageMatches.Count(), 0);
        events << "message";
    };
    // Saved in a batch that is still open: the batch lets go of them too.
    T.Transaction->BeginTransaction();
    m->Save();
    first->Save();

    m->Delete();

    EXPECT_EQ(events, (QStringList{"first", "second", "message"}));
    ASSERT_EQ(T.TournamentMessages->Count(), 1);
    EXPECT_EQ(T.TournamentMessages->Items(0), kept);
    EXPECT_EQ(T.MessageMatches->Count(), 1);
    EXPECT_EQ(ann->TournamentMessages.Raw(), std::vector<TTournamentMessage *>{kept});
    EXPECT_EQ(match->MessageMatches.Raw(), std::vector<TMessageMatch *>{keptLink});
    // An entry left in the open batch would point at a deleted record when Commit runs.
    EXPECT_EQ(T.Transaction->TournamentMessageListSave.Count(), 0);
    EXPECT_EQ(T.Transaction->MessageMatchListSave.Count(), 0);
    T.Transaction->Commit();
}

TEST_F(TournamentMessageTest, DeletingAMatchDeletesItsLinksButNotTheMessages)
{
    TTournamentMessage *m = Message();
    TMatch *match = NewMatch(10, nullptr);
    TMessageMatch *link = Link(m, match);
    // A second link of the message, to another match, which has to survive.
    Link(m, NewMatch(11, nullptr));
    std::vector<TMessageMatch *> deleted;
    T.OnDeleteMessageMatch = [&](TMessageMatch *l) { deleted.push_back(l); };
    match->Delete();
    EXPECT_EQ(deleted, std::vector<TMessageMatch *>{link});
    EXPECT_EQ(m->MessageMatches.Count(), 1);
    EXPECT_EQ(T.TournamentMessages->Count(), 1);
}

TEST_F(TournamentMessageTest, SortCreatedNewestFirst)
{
    TTournamentMessageList list;
    TTournamentMessage *eleven = Message();
    eleven->Created = EncodeDateTime(2026, 5, 1, 11, 0);
    TTournamentMessage *twelve = Message();
    twelve->Created = EncodeDateTime(2026, 5, 1, 12, 0);
    TTournamentMessage *yesterday = Message();
    // Its clock time is the latest of the three but its date is earlier, so the date must count.
    yesterday->Created = EncodeDateTime(2026, 4, 30, 23, 0);
    list.Add(eleven);
    list.Add(yesterday);
    list.Add(twelve);
    list.SortCreated_Desc();
    EXPECT_EQ(list.Raw(), (std::vector<TTournamentMessage *>{twelve, eleven, yesterday}));
}

TEST_F(TournamentMessageTest, Comparers)
{
    // In plain character order a small a comes after a capital B, and Ann comes before Zoe; adams
    // is first only if the last name decides and case is ignored.
    TPlayer *adams = NewPlayer(1, "adams", "Zoe");
    TPlayer *brown = NewPlayer(2, "Brown", "Ann");
    TTournamentMessage *a = Message(adams);
    TTournamentMessage *b = Message(brown);
    TTournamentMessage *nobody = Message();
    a->Created = EncodeDateTime(2026, 5, 1, 10, 0);
    // Times are counted in days, so 0.4 milliseconds is 0.4 / MSecsPerDay; a difference that small
    // compares as equal.
    b->Created = a->Created + 0.4 / MSecsPerDay; // within a millisecond
    a->Sent = EncodeDateTime(2026, 5, 1, 9, 0);
    b->Sent = EncodeDateTime(2026, 5, 1, 9, 1);
    // As text 100 would come before 3; the statuses are compared as numbers.
    a->Status = 100;
    b->Status = 3;
    a->Subject = QStringLiteral("draw");
    b->Subject = QStringLiteral("Draw");
    nobody->Subject = QStringLiteral("Entry");

    EXPECT_EQ(TTournamentMessageList::CompareCreated(a, b), 0);
    EXPECT_LT(TTournamentMessageList::CompareSent(a, b), 0);
    EXPECT_GT(TTournamentMessageList::CompareSent(b, a), 0);
    EXPECT_GT(TTournamentMessageList::CompareStatus(a, b), 0);
    EXPECT_EQ(TTournamentMessageList::CompareStatus(a, a), 0);
    EXPECT_LT(TTournamentMessageList::ComparePlayer(a, b), 0);
    // A message without a player comes before one that has a player.
    EXPECT_LT(TTournamentMessageList::ComparePlayer(nobody, a), 0);
    EXPECT_EQ(TTournamentMessageList::CompareSubject(a, b), 0);
    EXPECT_LT(TTournamentMessageList::CompareSubject(b, nobody), 0);
}
