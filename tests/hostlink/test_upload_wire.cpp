// The bytes of the uploads: a SENDUPDATE of every kind that has a host ID
// and an ADDRECORD of the records made at the station, as the sender sends
// them live and as a journal sends them again, are those of the fixture
// files (the station's address aside, which is the machine's).
#include "sender_fixture.h"

#include "hostlink/send_journal.h"
#include "hostlink/wire/fxmc_frame.h"
#include "state/host_reach.h"

#include <QBuffer>
#include <QRegularExpression>

using namespace hostlink_test;
using namespace sender_test;

namespace {

QByteArray UploadFixture(const char *name)
{
    QFile file(QStringLiteral(FX_TEST_DATA_DIR "/uploads/") + QLatin1StringView(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message's text with the station's address item emptied.
QByteArray WithoutAddress(QByteArray text)
{
    static const QRegularExpression address(QStringLiteral("(<ITEM ID=\"IP\"[^>]*>)[^<]*(</ITEM>)"));
    return QString::fromUtf8(text).replace(address, QStringLiteral("\\1\\2")).toUtf8();
}

QByteArray TextOfMessage(const TFXMCXml &message)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    message.SaveToStream(buffer);
    return WithoutAddress(text);
}

QByteArray Accepted(const QString &action)
{
    TFXMCXml reply(QStringLiteral("REPLY"), QString(), QString());
    reply.AddActionResult(action, FXMC_RESULT_OK);
    return PackMessage(reply);
}

class UploadWireTest : public SenderTest {
protected:
    // One record of each kind, with texts that need escaping.
    void MakeRecords()
    {
        Link.SetPassword(QStringLiteral("pw"));
        Link.SetTournamentCode(QStringLiteral("T1"));
        TPlayer *player = NewPlayer(9);
        player->Weight = 61.5;
        player->CheckedIn = true;
        player->LastTimeOnCourt = 46000.5;
        TCourt *court = NewCourt(4);
        Match = NewMatch(31);
        Match->SetScores(1, 1, 21);
        Match->SetScores(1, 2, 17);
        Match->Note = QStringLiteral("a<b & \"c\" \u00fc\u20ac");
        Match->StartTime = 46000.25;
        court->Match = Match;
        Court = court;
        Player = player;
        Warning = T.MatchWarnings->Add();
        Warning->ID = 5;
        Warning->GUID = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
        Warning->SetPlayer(player);
        Warning->Status = 100;
        Warning->TimeStamp = 46000.75;
        Payment = T.Payments->Add();
        Payment->ID = 57;
        Payment->GUID = QStringLiteral("{66666666-7777-8888-9999-000000000000}");
        Payment->SetPlayer(player);
        Payment->Amount = Currency::FromInt(12);
        Payment->Code = QStringLiteral("desk & 1");
        Payment->PaymentDate = 46000.125;
        NewWarning = T.MatchWarnings->Add();
        NewWarning->GUID = QStringLiteral("{aaaaaaaa-2222-3333-4444-555555555555}");
        NewWarning->SetPlayer(player);
        NewWarning->TimeStamp = 46001.75;
        NewPayment = T.Payments->Add();
        NewPayment->GUID = QStringLiteral("{bbbbbbbb-7777-8888-9999-000000000000}");
        NewPayment->SetPlayer(player);
        NewPayment->Amount = Currency::FromInt(3);
        NewPayment->PaymentDate = 46001.125;
    }
    TMatch *Match = nullptr;
    TCourt *Court = nullptr;
    TPlayer *Player = nullptr;
    TMatchWarning *Warning = nullptr;
    TPayment *Payment = nullptr;
    TMatchWarning *NewWarning = nullptr;
    TPayment *NewPayment = nullptr;
};

} // namespace

TEST_F(UploadWireTest, TheSenderSendsTheBytesOfTheFixture)
{
    MakeRecords();
    StartSender();
    const auto capture = [&](const QString &action) {
        TRawPeer peer([action](QTcpSocket &socket, const QByteArray &) { socket.write(Accepted(action)); });
        Link.SetServerPort(peer.Port);
        EXPECT_TRUE(Wake->RunLoop());
        peer.Join();
        return peer.Received.size() > 4 ? WithoutAddress(UnpackFrameBody(peer.Received.mid(4))) : QByteArray();
    };
    // The records with a host ID first, then those made here.
    Payment->Save();
    Player->Save();
    Warning->Save();
    Match->Save();
    Court->Save();
    EXPECT_EQ(capture(QStringLiteral("SENDUPDATE")), UploadFixture("sendupdate.xml"));
    NewPayment->Save();
    NewWarning->Save();
    EXPECT_EQ(capture(QStringLiteral("ADDRECORD")), UploadFixture("addrecord.xml"));
}

TEST_F(UploadWireTest, AJournalSendsTheSameBytesAsTheSender)
{
    MakeRecords();
    std::vector<TJournalEntry> entries = {
        JournalEntryOf(*NewPayment), JournalEntryOf(*Payment), JournalEntryOf(*Player), JournalEntryOf(*NewWarning),
        JournalEntryOf(*Warning),    JournalEntryOf(*Match),   JournalEntryOf(*Court)};
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].Seq = qint64(i) + 1;
    const TJournalMessages messages = BuildJournalMessages(entries, QStringLiteral("pw"), QStringLiteral("T1"));
    ASSERT_TRUE(messages.Update);
    ASSERT_TRUE(messages.NewRecords);
    EXPECT_EQ(TextOfMessage(*messages.Update), UploadFixture("sendupdate.xml"));
    EXPECT_EQ(TextOfMessage(*messages.NewRecords), UploadFixture("addrecord.xml"));
}

// Each row of the uploaded kinds' table: its saves reach the host, its
// records are journaled under its number and key letter and go up in its
// group of its message.
TEST_F(UploadWireTest, EveryUploadedKindIsJournaledAndSentByItsRow)
{
    MakeRecords();
    const std::vector<std::pair<TUploadKind, TJournalEntry>> cases = {
        {TUploadKind::Match, JournalEntryOf(*Match)},
        {TUploadKind::Court, JournalEntryOf(*Court)},
        {TUploadKind::Player, JournalEntryOf(*Player)},
        {TUploadKind::MatchWarning, JournalEntryOf(*Warning)},
        {TUploadKind::Payment, JournalEntryOf(*Payment)},
        {TUploadKind::NewMatchWarning, JournalEntryOf(*NewWarning)},
        {TUploadKind::NewPayment, JournalEntryOf(*NewPayment)},
    };
    ASSERT_EQ(cases.size(), UploadKinds().size());
    for (const auto &[kind, entry] : cases) {
        const TUploadKindInfo &info = UploadKindInfo(kind);
        SCOPED_TRACE(info.Group.toStdString() + (info.MadeAtStation ? " made here" : ""));
        EXPECT_TRUE(SaveReachesHost(info.RecordKind));
        EXPECT_TRUE(IsUploadKindNumber(int(kind)));
        EXPECT_EQ(entry.Kind, kind);
        EXPECT_TRUE(entry.Key.startsWith(QLatin1Char(info.KeyLetter)));
        const TJournalMessages messages = BuildJournalMessages({entry}, QStringLiteral("pw"), QStringLiteral("T1"));
        const auto &message = info.MadeAtStation ? messages.NewRecords : messages.Update;
        ASSERT_TRUE(message);
        EXPECT_FALSE(info.MadeAtStation ? messages.Update : messages.NewRecords);
        EXPECT_EQ(message->GetItemAsString(message->ActionNode(), QStringLiteral("ID")),
                  info.MadeAtStation ? "ADDRECORD" : "SENDUPDATE");
        TXMLNode *tournament = message->GetGroup(message->GetGroup(message->XmlRoot(), QStringLiteral("Update")),
                                                 QStringLiteral("Tournament"));
        EXPECT_EQ(Layout(tournament), QStringList{QStringLiteral("GROUP ") + info.Group});
    }
    // Numbers outside the table are no kind: a journal line with one is
    // unreadable.
    EXPECT_FALSE(IsUploadKindNumber(0));
    EXPECT_FALSE(IsUploadKindNumber(8));
}
