// The send journal: what the save hooks queue is on the disk before the
// save returns, a record written twice keeps its last state, what the host
// took leaves it, a torn last line is skipped with a log line; a station
// killed with changes queued sends them at the next login, each once and in
// its last state; another tournament's journal is kept and named.

#include "sender_fixture.h"

#include "hostlink/send_journal.h"
#include "hostlink/tournament_import.h"
#include "hostlink/tournament_refresh.h"
#include "model/base/date_texts.h"
#include "model/base/message_service.h"
#include "state/configuration.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <functional>

#include <map>

namespace {

QString FixturePath()
{
    return QStringLiteral(FX_TEST_DATA_DIR "/tournament_document.xml");
}

const QString FixtureCode = QStringLiteral("FXT-2026-017");

TJournalEntry MatchEntry(int id, const QString &note)
{
    TMatch match;
    match.ID = id;
    match.Note = note;
    return JournalEntryOf(match);
}

QByteArray FileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void AppendBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write(bytes);
}

// The Note item of a journaled match record.
QString NoteOf(const TJournalEntry &entry)
{
    TSimpleXML doc;
    doc.LoadFromString(entry.Record);
    TFXMCXml reader;
    return doc.Document()->Nodes().Count() == 1
               ? reader.GetItemAsString(doc.Document()->Nodes().Items(0), QStringLiteral("Note"))
               : QString();
}

TEST(SendJournal, ARecordWrittenTwiceKeepsItsLastStateAndLeavesOnceTaken)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("queue-T1.fxq"));
    {
        TSendJournal journal(file, QStringLiteral("T1"));
        journal.Put(MatchEntry(5, QStringLiteral("first")));
        journal.Put(MatchEntry(6, QStringLiteral("other")));
        journal.Put(MatchEntry(5, QStringLiteral("last")));
        EXPECT_EQ(journal.Count(), 2);
        EXPECT_TRUE(journal.Carried().empty());
    }
    // The next run finds both, match 5 in its last state, and the code.
    const TJournalReading reading = ReadSendJournal(FileBytes(file));
    EXPECT_TRUE(reading.HasHeader);
    EXPECT_EQ(reading.TournamentCode, "T1");
    ASSERT_EQ(reading.Entries.size(), 2u);
    EXPECT_EQ(reading.Entries[0].Key, "M6");
    EXPECT_EQ(reading.Entries[1].Key, "M5");
    EXPECT_EQ(NoteOf(reading.Entries[1]), "last");

    TSendJournal again(file, QStringLiteral("T1"));
    const std::vector<TJournalEntry> carried = again.Carried();
    ASSERT_EQ(carried.size(), 2u);
    // An older state taken leaves a newer one; the last one taken empties
    // the journal, and its file goes.
    again.Taken({{QStringLiteral("M5"), carried[1].Seq - 1}});
    EXPECT_EQ(again.Count(), 2);
    again.Taken({{QStringLiteral("M6"), carried[0].Seq}});
    EXPECT_EQ(again.Count(), 1);
    EXPECT_TRUE(QFile::exists(file));
    again.Taken({{QStringLiteral("M5"), carried[1].Seq}});
    EXPECT_EQ(again.Count(), 0);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(SendJournal, ATornLastLineIsSkippedWithALogLineAndTheRestIsKept)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("queue-T1.fxq"));
    {
        TSendJournal journal(file, QStringLiteral("T1"));
        for (int id = 1; id <= 3; ++id)
            journal.Put(MatchEntry(id, QStringLiteral("state %1").arg(id)));
    }
    // The crash came while the fourth record was written.
    const QByteArray whole = FileBytes(file);
    {
        TSendJournal journal(dir.filePath(QStringLiteral("scratch.fxq")), QStringLiteral("T1"));
        journal.Put(MatchEntry(4, QStringLiteral("state 4")));
    }
    const QByteArray fourth = FileBytes(dir.filePath(QStringLiteral("scratch.fxq"))).split('\n')[1];
    AppendBytes(file, fourth.left(fourth.size() / 2));

    QStringList log;
    TSendJournal journal(file, QStringLiteral("T1"), [&](const QString &line) { log << line; });
    const std::vector<TJournalEntry> carried = journal.Carried();
    ASSERT_EQ(carried.size(), 3u);
    EXPECT_EQ(NoteOf(carried[2]), "state 3");
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("queue-T1.fxq")));
    EXPECT_TRUE(log[0].contains(QStringLiteral("cut short")));
    // The file holds the rest without the torn line, so the next record
    // starts a line of its own.
    EXPECT_EQ(FileBytes(file), whole);
    journal.Put(MatchEntry(4, QStringLiteral("state 4")));
    EXPECT_EQ(ReadSendJournal(FileBytes(file)).Entries.size(), 4u);
}

TEST(SendJournal, TheReaderSkipsWhatIsNotAWholeLineOfItsOwn)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("queue-T1.fxq"));
    {
        TSendJournal journal(file, QStringLiteral("T1"));
        journal.Put(MatchEntry(1, QStringLiteral("a")));
        journal.Put(MatchEntry(2, QStringLiteral("b")));
        journal.Taken({{QStringLiteral("M1"), 1}});
    }
    const QList<QByteArray> lines = FileBytes(file).split('\n');
    ASSERT_EQ(lines.size(), 5); // header, P, P, D and the empty end
    struct TCase {
        const char *Name;
        QByteArray Bytes;
        int Entries;
        int BadLines;
        bool Torn;
    };
    QByteArray flipped = lines[2];
    flipped[flipped.size() - 8] = flipped[flipped.size() - 8] == 'A' ? 'B' : 'A';
    const TCase cases[] = {
        {"as written", FileBytes(file), 1, 0, false},
        {"a record taken later is not", lines[0] + '\n' + lines[1] + '\n' + lines[2] + '\n', 2, 0, false},
        {"a changed byte fails the check", lines[0] + '\n' + lines[1] + '\n' + flipped + '\n', 1, 1, false},
        {"no end of line", lines[0] + '\n' + lines[1] + '\n' + lines[2], 1, 0, true},
        {"not a journal", QByteArray("hello\nworld\n"), 0, 2, false},
        {"empty", QByteArray(), 0, 0, false},
        {"a line too long", QByteArray(MaxJournalLineBytes + 10, 'P') + '\n' + lines[1] + '\n', 1, 1, false},
    };
    for (const TCase &c : cases) {
        const TJournalReading reading = ReadSendJournal(c.Bytes);
        EXPECT_EQ(int(reading.Entries.size()), c.Entries) << c.Name;
        EXPECT_EQ(reading.BadLines, c.BadLines) << c.Name;
        EXPECT_EQ(reading.TornLastLine, c.Torn) << c.Name;
    }
}

// The fuzz target's seeds are journals as the station writes them.
TEST(SendJournal, TheFuzzSeedsReadAsWritten)
{
    const QString folder = QStringLiteral(FX_TEST_DATA_DIR "/../fuzz/corpus/fuzz_send_journal/");
    struct TCase {
        const char *File;
        int Entries;
        bool Torn;
    };
    const TCase cases[] = {{"killed_station.fxq", 7, false},
                           {"torn_tail.fxq", 1, true},
                           {"taken_and_dropped.fxq", 1, false},
                           {"no_header.fxq", 1, false}};
    for (const TCase &c : cases) {
        const TJournalReading reading = ReadSendJournal(FileBytes(folder + QLatin1StringView(c.File)));
        EXPECT_EQ(int(reading.Entries.size()), c.Entries) << c.File;
        EXPECT_EQ(reading.TornLastLine, c.Torn) << c.File;
        EXPECT_EQ(reading.BadLines, 0) << c.File;
        const TJournalMessages messages = BuildJournalMessages(reading.Entries, QString(), QString());
        EXPECT_EQ(messages.Skipped, 0) << c.File;
    }
}

TEST(SendJournal, EntriesAreSentAsTheSenderWouldSendThem)
{
    TTournament t;
    TPayment *known = t.Payments->Add();
    known->ID = 57;
    TPayment *made = t.Payments->Add();
    TMatchWarning warning;
    const std::vector<TJournalEntry> entries = {JournalEntryOf(*made), MatchEntry(3, QStringLiteral("x")),
                                                JournalEntryOf(*known), JournalEntryOf(warning)};
    EXPECT_EQ(entries[0].Kind, TJournalKind::NewPayment);
    EXPECT_EQ(entries[0].Key, QStringLiteral("Y{") + made->GUID + u'}');
    EXPECT_EQ(entries[2].Kind, TJournalKind::Payment);
    EXPECT_EQ(entries[3].Kind, TJournalKind::NewMatchWarning);

    const TJournalMessages messages = BuildJournalMessages(entries, QStringLiteral("pw"), QStringLiteral("T1"));
    ASSERT_TRUE(messages.Update);
    ASSERT_TRUE(messages.NewRecords);
    EXPECT_EQ(messages.Skipped, 0);
    const auto tournamentOf = [](TFXMCXml &xml) {
        return xml.GetGroup(xml.GetGroup(xml.XmlRoot(), QStringLiteral("Update")), QStringLiteral("Tournament"));
    };
    EXPECT_EQ(hostlink_test::Layout(tournamentOf(*messages.Update)), (QStringList{"GROUP Matches", "GROUP Payments"}));
    EXPECT_EQ(hostlink_test::Layout(tournamentOf(*messages.NewRecords)),
              (QStringList{"GROUP MatchWarnings", "GROUP Payments"}));
    TXMLNode *payments = messages.NewRecords->GetGroup(tournamentOf(*messages.NewRecords), QStringLiteral("Payments"));
    ASSERT_EQ(payments->Nodes().Count(), 1);
    EXPECT_EQ(messages.NewRecords->GetItemAsString(payments->Nodes().Items(0), QStringLiteral("GUID")), made->GUID);
    EXPECT_EQ(messages.Update->GetItemAsString(messages.Update->ActionNode(), QStringLiteral("Unicode")), "T1");
}

// The sender with its journals, against fixtra-host.
class JournalSenderTest : public SenderTest {
protected:
    JournalSenderTest()
    {
        TournamentFile = FixturePath();
        Link.SetTournamentCode(FixtureCode);
        Import.Hooks.EmptySendQueues = [this] { Sender->ClearQueues(); };
        Import.Hooks.SetTournamentCode = [this](const QString &code) { Link.SetTournamentCode(code); };
        Import.Hooks.TournamentReset = [this] { Journals.SetTournament(Link.TournamentCode()); };
        MessageService().AskYesNo = [this](const QString &text) {
            Questions << text;
            return false;
        };
    }
    ~JournalSenderTest() override
    {
        Sender.reset();
        MessageService().AskYesNo = nullptr;
    }

    void StartJournalSender(bool stepped)
    {
        TMCSendThread::TOptions options;
        if (stepped)
            options.WakeUp = Wake;
        options.HostName = [] { return QStringLiteral("127.0.0.1"); };
        options.Journals = &Journals;
        Sender = std::make_unique<TMCSendThread>(Link, T, options);
        Sender->OnProcess = [](TMCSendThread *, int) { sender_test::TMainWait::Instance().Poke(); };
        Sender->InstallQueueRelease(T);
        SaveHooks.SetSendThread(Sender.get());
        if (stepped) {
            ASSERT_TRUE(Wake->Started());
        }
    }

    TRefreshResult Refresh()
    {
        return RefreshTournament(Link, Sender.get(), Import, QStringLiteral("127.0.0.1"), 5000);
    }

    QString JournalFolder() const { return Dir.filePath(QStringLiteral("Queue")); }
    // What an earlier run of the station left in its journal for code.
    void LeaveEarlierJournal(const QString &code, const std::vector<TJournalEntry> &entries)
    {
        TSendJournals earlier(JournalFolder());
        earlier.SetTournament(code);
        for (const TJournalEntry &entry : entries)
            earlier.Current()->Put(entry);
    }

    TConfiguration Configuration;
    TTournamentImport Import{T, Configuration};
    TSendJournals Journals{JournalFolder()};
    QStringList Questions;
};

TEST_F(JournalSenderTest, ASaveIsInTheJournalWhenItReturnsAndLeavesItWhenTheHostTookIt)
{
    StartHost();
    StartJournalSender(true);
    Journals.SetTournament(FixtureCode);
    const QString file = Journals.FileNameFor(FixtureCode);
    TMatch *match = NewMatch(41);
    match->Note = QStringLiteral("one");
    match->Save();
    match->Note = QStringLiteral("two");
    match->Save();
    // On the disk before anything was sent.
    const TJournalReading reading = ReadSendJournal(FileBytes(file));
    ASSERT_EQ(reading.Entries.size(), 1u);
    EXPECT_EQ(NoteOf(reading.Entries[0]), "two");
    EXPECT_EQ(reading.TournamentCode, FixtureCode);

    ASSERT_TRUE(Wake->RunLoop());
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_EQ(JournalRecord(QStringLiteral("Matches"), 41).value(u"Note").toString(), "two");
    EXPECT_FALSE(QFile::exists(file));
}

// A document the import refuses (millions of empty records, no code of
// its own) leaves the journals as they were: none is opened or reserved
// for it.
TEST_F(JournalSenderTest, ARefusedDocumentLeavesTheJournalsAsTheyWere)
{
    TournamentFile = Dir.filePath(QStringLiteral("refused.xml"));
    {
        QFile file(TournamentFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><DRAVOXML VERSION=\"1.0\">"
                   "<GROUP ID=\"Result\"><GROUP ID=\"Tournament\"><GROUP ID=\"Players\">" +
                   QByteArray("<E/>").repeated(2'000'000) + "</GROUP></GROUP></GROUP></DRAVOXML>");
    }
    StartHost();
    StartJournalSender(false);
    Journals.SetTournament(FixtureCode);
    const QDir folder(JournalFolder());
    const QStringList before = folder.entryList(QDir::Files, QDir::Name);
    EXPECT_THROW(Refresh(), ETournamentImportError);
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name).join(u' ').toStdString(), before.join(u' ').toStdString());
    EXPECT_EQ(Link.TournamentCode(), FixtureCode);
}

TEST_F(JournalSenderTest, AChangeSavedWhileItsSendIsOnItsWayStaysInTheJournal)
{
    StartHost();
    StartJournalSender(false);
    Journals.SetTournament(FixtureCode);
    TMatch *match = NewMatch(42);
    // The second save comes while the first one's message is out: the host
    // takes the state sent, the journal keeps the later one.
    bool saved = false;
    Sender->OnProcess = [&](TMCSendThread *, int status) {
        if (status == TMCSendThread::StatusSending && !saved) {
            saved = true;
            match->Note = QStringLiteral("later");
            match->Save();
        }
        sender_test::TMainWait::Instance().Poke();
    };
    match->Note = QStringLiteral("sent");
    match->Save();
    ASSERT_TRUE(sender_test::TMainWait::Instance().Until([&] { return Sender->QueuedCount() == 0; }, 10000));
    EXPECT_EQ(JournalRecord(QStringLiteral("Matches"), 42).value(u"Note").toString(), "later");
    EXPECT_FALSE(QFile::exists(Journals.FileNameFor(FixtureCode)));
}

TEST_F(JournalSenderTest, APaymentSavedAgainWhileItsAddRecordIsOutKeepsItsLaterStateUntilThatIsSent)
{
    StartHost();
    StartJournalSender(true);
    Journals.SetTournament(FixtureCode);
    TPayment *payment = T.Payments->Add();
    payment->Code = QStringLiteral("first");
    bool saved = false;
    Sender->OnProcess = [&](TMCSendThread *, int status) {
        if (status == TMCSendThread::StatusSending && !saved) {
            saved = true;
            payment->Code = QStringLiteral("later");
            payment->Save();
        }
    };
    payment->Save();
    // ADDRECORD takes the first state and gives the payment its ID; the
    // later state waits in the journal for its SENDUPDATE.
    ASSERT_TRUE(Wake->RunLoop());
    ASSERT_GT(payment->ID, 0);
    ASSERT_EQ(Journals.Current()->Count(), 1);
    const TJournalReading reading = ReadSendJournal(FileBytes(Journals.FileNameFor(FixtureCode)));
    ASSERT_EQ(reading.Entries.size(), 1u);
    EXPECT_TRUE(reading.Entries[0].Record.contains(QStringLiteral("later")));
    ASSERT_TRUE(Wake->RunLoop());
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_EQ(Journals.Current()->Count(), 0);
    EXPECT_EQ(JournalRecord(QStringLiteral("Payments"), payment->ID).value(u"Code").toString(), "later");
}

TEST_F(JournalSenderTest, ClearingTheQueuesKeepsTheJournalAndDroppingThemEmptiesIt)
{
    StartJournalSender(true);
    Journals.SetTournament(FixtureCode);
    NewMatch(43)->Save();
    Sender->ClearQueues();
    EXPECT_EQ(ReadSendJournal(FileBytes(Journals.FileNameFor(FixtureCode))).Entries.size(), 1u);
    NewMatch(44)->Save();
    Sender->DropQueued();
    EXPECT_FALSE(QFile::exists(Journals.FileNameFor(FixtureCode)));
}

TEST_F(JournalSenderTest, ADeletedPaymentLeavesTheJournalWithItsQueue)
{
    StartJournalSender(true);
    Journals.SetTournament(FixtureCode);
    TPayment *payment = T.Payments->Add();
    payment->Save();
    ASSERT_EQ(Journals.Current()->Count(), 1);
    payment->Delete();
    EXPECT_EQ(Sender->QueuedCount(), 0);
    EXPECT_EQ(Journals.Current()->Count(), 0);
}

TEST_F(JournalSenderTest, AnotherTournamentsJournalIsKeptAndNamedNeverSent)
{
    LeaveEarlierJournal(QStringLiteral("OTHER-1"), {MatchEntry(7, QStringLiteral("other"))});
    StartHost();
    StartJournalSender(false);
    const TRefreshResult r = Refresh();
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.CarriedSent, 0);
    ASSERT_EQ(r.OtherJournals.size(), 1u);
    EXPECT_EQ(r.OtherJournals[0].first, "OTHER-1");
    EXPECT_EQ(r.OtherJournals[0].second, "queue-OTHER-1.fxq");
    EXPECT_TRUE(JournalLines().isEmpty());
    EXPECT_TRUE(QFile::exists(Journals.FileNameFor(QStringLiteral("OTHER-1"))));
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(OtherTournamentJournalNotice(QStringLiteral("OTHER-1"), QStringLiteral("queue-OTHER-1.fxq")),
              "Changes of tournament OTHER-1 from the last run are kept in queue-OTHER-1.fxq; "
              "they are sent at a login to that tournament");
}

TEST_F(JournalSenderTest, CarriedChangesThatCannotBeSentAreAskedAbout)
{
    LeaveEarlierJournal(FixtureCode, {MatchEntry(7, QStringLiteral("kept"))});
    // The host takes the fetch and never answers the upload (a refusal is
    // asked about record by record: see below).
    StartHost({QStringLiteral("--drop"), QStringLiteral("--every"), QStringLiteral("2")});
    StartJournalSender(false);
    TMatch *old = NewMatch(999);
    const TRefreshResult r = Refresh();
    // "No": nothing imported, the journal as it was.
    EXPECT_EQ(Questions, QStringList{DropQueuedChangesQuestion(1)});
    EXPECT_EQ(r.Queued, TQueuedChanges::Kept);
    EXPECT_FALSE(r.Imported);
    EXPECT_EQ(T.Matches->ItemByID(999), old);
    EXPECT_EQ(Journals.Journal(FixtureCode).Carried().size(), 1u);
}

// ---------------------------------------------------------------------------
// A station killed with changes queued

TEST(SendJournalCrash, TwentyChangesQueuedWhenTheStationIsKilledReachTheHostOnceInTheirLastState)
{
    QTemporaryDir dir;
    const QString hostJournal = dir.filePath(QStringLiteral("host.jsonl"));
    const QString folder = dir.filePath(QStringLiteral("Queue"));
    hostlink_test::THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"),
                                      QStringLiteral("--tournament"), FixturePath(), QStringLiteral("--journal"),
                                      hostJournal});
    ASSERT_GT(host.Port, 0);
    // A port where nothing listens: the station's host is away.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int deadPort = probe.serverPort();
    probe.close();

    QProcess station;
    child_lifetime::EndWithTest(station);
    station.setProgram(QStringLiteral(FX_JOURNAL_CRASH_HELPER));
    station.setArguments({folder, QString::number(host.Port), QString::number(deadPort)});
    station.start();
    ASSERT_TRUE(station.waitForStarted(10000));
    QByteArray out;
    while (!out.contains('\n') && station.waitForReadyRead(30000))
        out += station.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("READY")) << out.constData() << station.readAllStandardError().constData();
    // The matches stand twice in the queue: 11 x 2 + 6 + 3.
    EXPECT_EQ(out.trimmed(), "READY 31");
    station.kill();
    ASSERT_TRUE(station.waitForFinished(10000));
    EXPECT_EQ(station.exitStatus(), QProcess::CrashExit);
    {
        QFile file(hostJournal);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().isEmpty());
    }

    // The next run logs in to the same tournament.
    TTournament t;
    CurrentTournament = &t;
    TConfiguration configuration;
    TFXMCBase link;
    link.SetPassword(QStringLiteral("secret"));
    link.SetServerPort(host.Port);
    link.SetTimeout(5000);
    QStringList log;
    TSendJournals journals(folder, [&](const QString &line) { log << line; });
    TMCSendThread::TOptions options;
    options.HostName = [] { return QStringLiteral("127.0.0.1"); };
    options.Journals = &journals;
    auto sender = std::make_unique<TMCSendThread>(link, t, options);
    TTournamentImport import(t, configuration);
    import.Hooks.EmptySendQueues = [&] { sender->ClearQueues();
};
import.Hooks.SetTournamentCode = [&](const QString &code) { link.SetTournamentCode(code);
}; // namespace
import.Hooks.TournamentReset = [&] { journals.SetTournament(link.TournamentCode());
}
;
const TRefreshResult r = RefreshTournament(link, sender.get(), import, QStringLiteral("127.0.0.1"));
EXPECT_TRUE(r.Imported);
EXPECT_EQ(r.CarriedSent, 20);
EXPECT_EQ(CarriedChangesSentNotice(r.CarriedSent), "20 changes from the last run were sent");
sender.reset();
CurrentTournament = nullptr;

// What the host received: each of the twenty once, in its last state.
QFile file(hostJournal);
ASSERT_TRUE(file.open(QIODevice::ReadOnly));
std::map<QString, int> times;
QSet<QString> lastStates;
int records = 0;
for (const QByteArray &line : file.readAll().split('\n')) {
    if (line.isEmpty())
        continue;
    ++records;
    const QJsonObject json = QJsonDocument::fromJson(line).object();
    const QString group = json.value(u"group").toString();
    const QJsonObject record = json.value(u"record").toObject();
    const QString key =
        group == u"Payments" ? record.value(u"GUID").toString() : group + QString::number(record.value(u"ID").toInt());
    ++times[key];
    if (group == u"Matches" && record.value(u"Note").toString().startsWith(u"last "))
        lastStates << key;
    if (group == u"Payments") {
        EXPECT_EQ(json.value(u"action").toString(), "ADDRECORD");
    }
}
EXPECT_EQ(records, 20);
EXPECT_EQ(times.size(), 20u);
for (const auto &[key, count] : times)
    EXPECT_EQ(count, 1) << key.toStdString();
EXPECT_EQ(lastStates.size(), 11);
// Nothing is left for a later run.
EXPECT_FALSE(QFile::exists(journals.FileNameFor(FixtureCode)));
std::printf("[ figure ] %d of 20 changes reached the host after the restart, %zu distinct\n", records, times.size());
}

} // namespace

// ---------------------------------------------------------------------------
// Two stations on one data folder

namespace {

// A station process of journal_crash_helper.
struct TStationProcess {
    QProcess Process;
    QByteArray Output;

    bool Start(const QStringList &arguments)
    {
        child_lifetime::EndWithTest(Process);
        Process.setProgram(QStringLiteral(FX_JOURNAL_CRASH_HELPER));
        Process.setArguments(arguments);
        Process.start();
        return Process.waitForStarted(10000);
    }
    // Its next line of output; empty when none came.
    QByteArray NextLine()
    {
        while (!Output.contains('\n') && Process.waitForReadyRead(60000))
            Output += Process.readAllStandardOutput();
        const qsizetype end = Output.indexOf('\n');
        if (end < 0)
            return QByteArray();
        const QByteArray line = Output.left(end).trimmed();
        Output.remove(0, end + 1);
        return line;
    }
    void Go() { Process.write("go\n"); }
    void Kill()
    {
        Process.kill();
        Process.waitForFinished(10000);
    }
};

// Each record the host journaled: in how many requests (a record saved
// twice stands twice in one), and its last Note or Code.
std::map<QString, std::pair<int, QString>> HostRecords(const QString &hostJournal)
{
    std::map<QString, std::pair<int, QString>> records;
    std::map<QString, QSet<qint64>> requests;
    QFile file(hostJournal);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonObject json = QJsonDocument::fromJson(line).object();
        const QString group = json.value(u"group").toString();
        const QJsonObject record = json.value(u"record").toObject();
        const bool payment = group == u"Payments";
        const QString key =
            payment ? record.value(u"GUID").toString() : group + QString::number(record.value(u"ID").toInt());
        auto &entry = records[key];
        requests[key].insert(json.value(u"request").toInteger());
        entry.first = int(requests[key].size());
        entry.second = record.value(payment ? u"Code" : u"Note").toString();
    }
    return records;
}

} // namespace

TEST(SendJournalTwoStations, ChangesOfBothStationsReachTheHostOnceWhenOneDeliversAndTheOtherIsKilled)
{
    QTemporaryDir dir;
    const QString hostJournal = dir.filePath(QStringLiteral("host.jsonl"));
    const QString folder = dir.filePath(QStringLiteral("Queue"));
    hostlink_test::THostProcess host({QStringLiteral("--password"), QStringLiteral("secret"),
                                      QStringLiteral("--tournament"), FixturePath(), QStringLiteral("--journal"),
                                      hostJournal});
    ASSERT_GT(host.Port, 0);
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString deadPort = QString::number(probe.serverPort());
    probe.close();
    const QString port = QString::number(host.Port);

    // Two stations of one tournament on one folder, both logged in.
    TStationProcess a;
    TStationProcess b;
    ASSERT_TRUE(a.Start({folder, port, deadPort, QStringLiteral("0"), QStringLiteral("6")}));
    ASSERT_EQ(a.NextLine(), "LOGGED IN") << a.Process.readAllStandardError().constData();
    ASSERT_TRUE(b.Start({folder, port, deadPort, QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("deliver")}));
    ASSERT_EQ(b.NextLine(), "LOGGED IN") << b.Process.readAllStandardError().constData();
    // A queues six results and a payment while the host is away.
    a.Go();
    EXPECT_EQ(a.NextLine(), "READY 13");
    // B queues the five others and a payment, then finds the host and
    // delivers its own.
    b.Go();
    EXPECT_EQ(b.NextLine(), "DELIVERED 0");
    // A is killed with its changes queued.
    a.Kill();
    b.Kill();

    // The next run logs in to the tournament from the same folder.
    TTournament t;
    CurrentTournament = &t;
    TConfiguration configuration;
    TFXMCBase link;
    link.SetPassword(QStringLiteral("secret"));
    link.SetServerPort(host.Port);
    link.SetTimeout(5000);
    TSendJournals journals(folder);
    TMCSendThread::TOptions options;
    options.HostName = [] { return QStringLiteral("127.0.0.1"); };
    options.Journals = &journals;
    auto sender = std::make_unique<TMCSendThread>(link, t, options);
    TTournamentImport import(t, configuration);
    import.Hooks.EmptySendQueues = [&] { sender->ClearQueues();
};
import.Hooks.SetTournamentCode = [&](const QString &code) { link.SetTournamentCode(code);
}
;
import.Hooks.TournamentReset = [&] { journals.SetTournament(link.TournamentCode());
}
;
const TRefreshResult r = RefreshTournament(link, sender.get(), import, QStringLiteral("127.0.0.1"));
EXPECT_TRUE(r.Imported);
EXPECT_EQ(r.CarriedSent, 7);
sender.reset();
CurrentTournament = nullptr;

// Every change of both, once, in its last state.
const auto records = HostRecords(hostJournal);
int once = 0;
int last = 0;
for (const auto &[key, record] : records) {
    EXPECT_EQ(record.first, 1) << key.toStdString();
    once += record.first == 1 ? 1 : 0;
    last += record.second.startsWith(u"last ") || record.second.startsWith(u"desk ") ? 1 : 0;
}
EXPECT_EQ(records.size(), 13u);
EXPECT_EQ(last, 13);
// No file is left for a later run, nor the lock of one: the killed
// stations left theirs (B's beside a file long gone), and only this
// station's own file name stays locked while it runs.
EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.fxq")}, QDir::Files).isEmpty());
EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.lock")}, QDir::Files),
          QStringList{QFileInfo(journals.FileNameFor(FixtureCode)).fileName() + QStringLiteral(".lock")});
std::printf("[ figure ] two stations on one folder, one killed: %zu of 13 changes reached the host, %d once\n",
            records.size(), once);
}

// ---------------------------------------------------------------------------
// A damaged journal

namespace {

// Three lines of states: match 1 "a", match 2 "b", match 1 "c".
QByteArray ThreeStates(const QString &file, const QString &code = QStringLiteral("T1"))
{
    {
        TSendJournal journal(file, code);
        journal.Put(MatchEntry(1, QStringLiteral("a")));
        journal.Put(MatchEntry(2, QStringLiteral("b")));
        journal.Put(MatchEntry(1, QStringLiteral("c")));
    }
    return FileBytes(file);
}

void WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(SendJournalDamage, ADamagedFileIsToldAndKeptBesideIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("queue-T1.fxq"));
    const QByteArray whole = ThreeStates(file);
    const QList<QByteArray> lines = whole.split('\n');
    ASSERT_EQ(lines.size(), 5); // the header, three states, the end
    // One byte changed: the blank after the key of the last state (its
    // key cannot be read), and a byte of the record of the last state, of
    // the only state of match 2 and of the older state of match 1 (each
    // key can be read).
    const auto flip = [&](int line, qsizetype at) {
        QByteArray bytes = whole;
        const qsizetype start = whole.indexOf(lines[line]);
        const qsizetype place = at >= 0 ? start + at : start + lines[line].size() + at;
        bytes[place] = char(bytes[place] ^ 0x01);
        return bytes;
    };
    const QByteArray keyUnread = flip(3, 10);
    const QByteArray lastState = flip(3, -12);
    const QByteArray onlyState = flip(2, -12);
    const QByteArray olderState = flip(1, -12);
    QByteArray otherHeader;
    ThreeStates(dir.filePath(QStringLiteral("scratch.fxq")), QStringLiteral("T2"));
    otherHeader = FileBytes(dir.filePath(QStringLiteral("scratch.fxq")));
    QFile::remove(dir.filePath(QStringLiteral("scratch.fxq")));

    struct TCase {
        const char *Name;
        QByteArray Bytes;
        // The notes of the entries carried, in order.
        QStringList Carried;
        // The notice; empty: no damage is told and no copy is made.
        QString Notice;
    };
    const std::vector<TCase> cases = {
        // The key and the record run together: the record, which reads,
        // names the match, and the older state sent in its place is told.
        {"a flipped byte in a last state's key",
         keyUnread,
         {"a", "b"},
         "The result of match 1 could not be read from the send journal: it was not sent; the state before it is "
         "sent in its place. A copy of queue-T1.fxq is kept as queue-T1.fxq.damaged."},
        {"a flipped byte in a last state's record",
         lastState,
         {"a", "b"},
         "The result of match 1 could not be read from the send journal: it was not sent; the state before it is "
         "sent in its place. A copy of queue-T1.fxq is kept as queue-T1.fxq.damaged."},
        {"a flipped byte in a record's only state",
         onlyState,
         {"c"},
         "The result of match 2 could not be read from the send journal: it was not sent. A copy of queue-T1.fxq is "
         "kept as queue-T1.fxq.damaged."},
        {"a flipped byte in a state a later one replaced",
         olderState,
         {"b", "c"},
         "1 line of the send journal queue-T1.fxq could not be read; no change was lost with it. A copy of "
         "queue-T1.fxq is kept as queue-T1.fxq.damaged."},
        {"garbage",
         QByteArray("\x01\x02garbage\nmore of it\n"),
         {},
         "The send journal queue-T1.fxq names no tournament. 2 lines of the send journal queue-T1.fxq could not be "
         "read at all. A copy of queue-T1.fxq is kept as queue-T1.fxq.damaged."},
        // A write that found the disk full made it: it goes, untold.
        {"an empty file", QByteArray(), {}, QString()},
        {"a torn last line", whole.left(whole.size() - 5), {"a", "b"}, QString()},
        {"another tournament's header",
         otherHeader,
         {},
         "The send journal queue-T1.fxq holds 2 changes made for tournament T2, not for T1: the file is kept for T2 "
         "and offered at a login to T2"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(file, c.Bytes);
        QFile::remove(file + QStringLiteral(".damaged"));
        QStringList log;
        TSendJournal journal(file, QStringLiteral("T1"), [&](const QString &line) { log << line; });
        QStringList carried;
        for (const TJournalEntry &entry : journal.Carried())
            carried << NoteOf(entry);
        EXPECT_EQ(carried, c.Carried);
        TJournalDamage damage;
        const bool damaged = journal.TakeDamage(damage);
        EXPECT_EQ(damaged, !c.Notice.isEmpty());
        if (!damaged)
            continue;
        EXPECT_EQ(DamagedJournalNotice(damage), c.Notice);
        // Told by the login that takes it, not by the journal's own log.
        EXPECT_FALSE(log.contains(c.Notice)) << log.join(u'\n').toStdString();
        // Told once.
        EXPECT_FALSE(journal.TakeDamage(damage));
        if (!journal.Foreign()) {
            // The file as it was read, beside it.
            EXPECT_EQ(FileBytes(file + QStringLiteral(".damaged")), c.Bytes);
        } else {
            EXPECT_FALSE(QFile::exists(file + QStringLiteral(".damaged")));
            EXPECT_EQ(FileBytes(file), c.Bytes);
        }
    }
}

// A damaged line whose record can be read is told by its record, in the
// words the desk reads, whatever the kind.
TEST(SendJournalDamage, ALostChangeIsNamedByItsRecord)
{
    const auto lost = [](TJournalKind kind, const QString &key) {
        TJournalLostChange change;
        change.Kind = kind;
        change.Key = key;
        return change;
    };
    EXPECT_EQ(JournalChangeLabel(lost(TJournalKind::Match, QStringLiteral("M100366"))), "The result of match 100366");
    EXPECT_EQ(JournalChangeLabel(lost(TJournalKind::Court, QStringLiteral("C3"))), "The change of court 3");
    EXPECT_EQ(JournalChangeLabel(lost(TJournalKind::Player, QStringLiteral("P12"))), "The change of player 12");
    TJournalDamage damage;
    damage.FileName = QStringLiteral("queue-T1.fxq");
    damage.TournamentCode = QStringLiteral("T1");
    damage.BadLines = 1;
    damage.LostChanges = {lost(TJournalKind::Match, QStringLiteral("M100366"))};
    EXPECT_EQ(DamagedJournalNotice(damage),
              "The result of match 100366 could not be read from the send journal: it was not sent. No copy of "
              "queue-T1.fxq could be kept.");
}

namespace {

// The file's bytes with the text of line LINE (0: the header) changed.
QByteArray WithLine(const QByteArray &bytes, int line, const std::function<void(QByteArray &)> &change)
{
    QList<QByteArray> lines = bytes.split('\n');
    change(lines[line]);
    return lines.join('\n');
}

// Where a state's line has its key field: the offset of its first byte,
// and its size.
std::pair<qsizetype, qsizetype> KeyField(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(' ');
    const qsizetype start = fields[0].size() + fields[1].size() + fields[2].size() + 3;
    return {start, fields[3].size()};
}

// The ways one changed byte leaves a state's key unreadable while its
// record reads.
const std::vector<std::pair<const char *, std::function<void(QByteArray &)>>> &KeyDamages()
{
    static const std::vector<std::pair<const char *, std::function<void(QByteArray &)>>> damages = {
        {"a byte of the key no base64", [](QByteArray &line) { line[KeyField(line).first + 1] = '*'; }},
        {"the blank after the key another byte",
         [](QByteArray &line) { line[KeyField(line).first + KeyField(line).second] = '!'; }},
        {"a byte of the key a blank", [](QByteArray &line) { line[KeyField(line).first + 1] = ' '; }},
    };
    return damages;
}

} // namespace

// A state whose key cannot be read but whose record can is named by its
// record, with what goes in its place: its older state, or nothing.
TEST(SendJournalDamage, AStateWhoseKeyCannotBeReadIsNamedByItsRecord)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("queue-T1.fxq"));
    // Match 1 "a", match 2 "b", match 1 "c".
    const QByteArray whole = ThreeStates(file);
    struct TCase {
        int Line;
        QStringList Carried;
        const char *Notice;
    };
    const TCase cases[] = {
        {3,
         {"a", "b"},
         "The result of match 1 could not be read from the send journal: it was not sent; the state before it is "
         "sent in its place. A copy of queue-T1.fxq is kept as queue-T1.fxq.damaged."},
        {2,
         {"c"},
         "The result of match 2 could not be read from the send journal: it was not sent. A copy of queue-T1.fxq is "
         "kept as queue-T1.fxq.damaged."},
    };
    for (const TCase &c : cases) {
        for (const auto &[name, damage] : KeyDamages()) {
            SCOPED_TRACE(std::string(name) + ", line " + std::to_string(c.Line));
            WriteBytes(file, WithLine(whole, c.Line, damage));
            QFile::remove(file + QStringLiteral(".damaged"));
            TSendJournal journal(file, QStringLiteral("T1"));
            QStringList carried;
            for (const TJournalEntry &entry : journal.Carried())
                carried << NoteOf(entry);
            EXPECT_EQ(carried, c.Carried);
            TJournalDamage told;
            ASSERT_TRUE(journal.TakeDamage(told));
            EXPECT_EQ(DamagedJournalNotice(told).toStdString(), c.Notice);
        }
    }
}

// A damaged state the host took (a later line says so) is lost to no one:
// it is not told as lost, also when nothing of the line reads but its
// place; a state taken before the damaged one is no excuse for it.
TEST(SendJournalDamage, AStateTheHostTookIsNotToldAsLost)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("queue-T1.fxq"));
    QByteArray takenLast;
    QByteArray takenBefore;
    {
        // Match 1 "a", match 2 "b", match 1 "c", the host took match 1's
        // states up to "c".
        ThreeStates(file);
        TSendJournal journal(file, QStringLiteral("T1"));
        journal.Taken({{QStringLiteral("M1"), journal.LastSeq(QStringLiteral("M1"))}});
        takenLast = FileBytes(file);
    }
    QFile::remove(file);
    {
        TSendJournal journal(file, QStringLiteral("T1"));
        journal.Put(MatchEntry(1, QStringLiteral("a")));
        journal.Put(MatchEntry(2, QStringLiteral("b")));
        journal.Taken({{QStringLiteral("M1"), journal.LastSeq(QStringLiteral("M1"))}});
        journal.Put(MatchEntry(1, QStringLiteral("c")));
        takenBefore = FileBytes(file);
    }
    const int stateC = int(takenLast.split('\n').size()) - 3;
    ASSERT_TRUE(takenLast.split('\n')[stateC].startsWith("P ")) << takenLast.toStdString();
    const QString noLoss = QStringLiteral("1 line of the send journal queue-T1.fxq could not be read; no change was "
                                          "lost with it. A copy of queue-T1.fxq is kept as queue-T1.fxq.damaged.");
    struct TCase {
        std::string Name;
        QByteArray Bytes;
        QStringList Carried;
        QString Notice;
    };
    std::vector<TCase> cases;
    for (const auto &[name, damage] : KeyDamages())
        cases.push_back({std::string("taken, ") + name, WithLine(takenLast, stateC, damage), {"b"}, noLoss});
    cases.push_back({"taken, nothing of it read but its place",
                     WithLine(takenLast, stateC,
                              [](QByteArray &line) {
                                  const QList<QByteArray> fields = line.split(' ');
                                  line = "P " + fields[1] + " ?? ?? ?? " + fields[5];
                              }),
                     {"b"},
                     noLoss});
    cases.push_back({"an older state taken, the last one damaged",
                     WithLine(takenBefore, 4, KeyDamages()[0].second),
                     {"b"},
                     QStringLiteral("The result of match 1 could not be read from the send journal: it was not "
                                    "sent. A copy of queue-T1.fxq is kept as queue-T1.fxq.damaged.")});
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteBytes(file, c.Bytes);
        QFile::remove(file + QStringLiteral(".damaged"));
        TSendJournal journal(file, QStringLiteral("T1"));
        QStringList carried;
        for (const TJournalEntry &entry : journal.Carried())
            carried << NoteOf(entry);
        EXPECT_EQ(carried, c.Carried);
        TJournalDamage told;
        ASSERT_TRUE(journal.TakeDamage(told));
        EXPECT_EQ(DamagedJournalNotice(told).toStdString(), c.Notice.toStdString());
    }
}

// A payment or a warning is known at the desk by its player, its amount or
// its match, never by its GUID: a lost one is named so, the player as the
// tournament has it.
TEST(SendJournalDamage, ALostPaymentOrWarningIsNamedAsTheDeskSeesIt)
{
    TTournament t;
    TPlayer *player = t.Players->Add();
    player->ID = 12;
    player->Name = QStringLiteral("Jansen");
    player->FirstName = QStringLiteral("Jan");
    TMatch *match = t.Matches->Add();
    match->ID = 100;
    TPayment *made = t.Payments->Add();
    made->SetPlayer(player);
    made->Amount = Currency::FromInt(25);
    TPayment *known = t.Payments->Add();
    known->ID = 57;
    known->SetPlayer(player);
    known->Amount = Currency::FromRaw(Currency::Scale * 21 / 2);
    TMatchWarning *warning = t.MatchWarnings->Add();
    warning->SetPlayer(player);
    warning->SetMatch(match);
    const QString name = player->FormatName();
    ASSERT_FALSE(name.isEmpty());
    struct TCase {
        TJournalEntry Entry;
        QString Label;
        QString WithoutTournament;
    };
    const TCase cases[] = {
        {JournalEntryOf(*made),
         QStringLiteral("The new payment of %1 for %2").arg(FormatCurrencyFixed(made->Amount), name),
         QStringLiteral("The new payment of %1 for player 12").arg(FormatCurrencyFixed(made->Amount))},
        {JournalEntryOf(*known),
         QStringLiteral("The change of the payment of %1 for %2").arg(FormatCurrencyFixed(known->Amount), name),
         QStringLiteral("The change of the payment of %1 for player 12").arg(FormatCurrencyFixed(known->Amount))},
        {JournalEntryOf(*warning), QStringLiteral("The new match warning for %1 in match 100").arg(name),
         QStringLiteral("The new match warning for player 12 in match 100")},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("queue-T1.fxq"));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Label.toStdString());
        QFile::remove(file);
        QFile::remove(file + QStringLiteral(".damaged"));
        {
            TSendJournal journal(file, QStringLiteral("T1"));
            journal.Put(c.Entry);
        }
        WriteBytes(file, WithLine(FileBytes(file), 1, KeyDamages()[1].second));
        TSendJournal journal(file, QStringLiteral("T1"));
        TJournalDamage told;
        ASSERT_TRUE(journal.TakeDamage(told));
        ASSERT_EQ(told.LostChanges.size(), 1u);
        EXPECT_EQ(JournalChangeLabel(told.LostChanges[0], &t).toStdString(), c.Label.toStdString());
        EXPECT_EQ(JournalChangeLabel(told.LostChanges[0]).toStdString(), c.WithoutTournament.toStdString());
        EXPECT_EQ(DamagedJournalNotice(told, &t).toStdString(),
                  (c.Label + QStringLiteral(" could not be read from the send journal: it was not sent. A copy of "
                                            "queue-T1.fxq is kept as queue-T1.fxq.damaged."))
                      .toStdString());
    }
}

// A lost payment of a player whose name is as long as a host may send:
// the notice names the player by the start of the name, ending in an
// ellipsis, so that the balloon stays a few lines high (the whole name made
// it some 2,500 pixels high); a name at the bound is whole.
TEST(SendJournalDamage, APlayersNameAsLongAsAHostSendsIsCutInTheNotice)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("queue-T1.fxq"));
    for (const qsizetype length : {MaxNoticeNameLength, qsizetype(10000)}) {
        SCOPED_TRACE(length);
        TTournament t;
        TPlayer *player = t.Players->Add();
        player->ID = 12;
        TPayment *made = t.Payments->Add();
        made->SetPlayer(player);
        made->Amount = Currency::FromInt(25);
        player->Name = QString(length, u'W');
        // The name as the desk's lists give it.
        const QString name = player->FormatName();
        ASSERT_EQ(name.size(), length);
        QFile::remove(file);
        QFile::remove(file + QStringLiteral(".damaged"));
        {
            TSendJournal journal(file, QStringLiteral("T1"));
            journal.Put(JournalEntryOf(*made));
        }
        WriteBytes(file, WithLine(FileBytes(file), 1, KeyDamages()[1].second));
        TSendJournal journal(file, QStringLiteral("T1"));
        TJournalDamage told;
        ASSERT_TRUE(journal.TakeDamage(told));
        const QString shown = length <= MaxNoticeNameLength ? name : name.left(MaxNoticeNameLength - 1) + QChar(0x2026);
        const QString label =
            QStringLiteral("The new payment of %1 for %2").arg(FormatCurrencyFixed(made->Amount), shown);
        EXPECT_EQ(JournalChangeLabel(told.LostChanges[0], &t).toStdString(), label.toStdString());
        EXPECT_TRUE(DamagedJournalNotice(told, &t).startsWith(label));
        EXPECT_TRUE(DamagedJournalLogText(told, &t).startsWith(label));
        EXPECT_LT(DamagedJournalNotice(told, &t).size(), 300);
    }
}

// One changed byte anywhere in a state's line either names that line's
// record or none: never another record (two matches whose IDs differ in
// their last digit, a player, payments and a warning); a key that cannot
// be read beside a record that can is named whatever the byte became.
TEST(SendJournalDamage, NoChangedByteNamesAnotherRecord)
{
    TTournament t;
    TPlayer *player = t.Players->Add();
    player->ID = 12;
    TPayment *made = t.Payments->Add();
    made->SetPlayer(player);
    TPayment *known = t.Payments->Add();
    known->ID = 57;
    TMatchWarning *warning = t.MatchWarnings->Add();
    warning->SetPlayer(player);
    TMatch first;
    first.ID = 100366;
    TMatch second;
    second.ID = 100367;
    const std::vector<TJournalEntry> entries = {JournalEntryOf(first),   JournalEntryOf(second),
                                                JournalEntryOf(*player), JournalEntryOf(*made),
                                                JournalEntryOf(*known),  JournalEntryOf(*warning)};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("queue-T1.fxq"));
    {
        TSendJournal journal(file, QStringLiteral("T1"));
        for (const TJournalEntry &entry : entries)
            journal.Put(entry);
    }
    const QByteArray whole = FileBytes(file);
    int named = 0;
    int tried = 0;
    for (int line = 1; line <= int(entries.size()); ++line) {
        const TJournalEntry &entry = entries[size_t(line - 1)];
        const QByteArray text = whole.split('\n')[line];
        const auto [keyStart, keySize] = KeyField(text);
        for (qsizetype at = 0; at < text.size(); ++at) {
            for (const char to : {' ', '*', '0', char(text[at] ^ 0x01)}) {
                if (to == text[at])
                    continue;
                ++tried;
                const TJournalReading reading =
                    ReadSendJournal(WithLine(whole, line, [&](QByteArray &bytes) { bytes[at] = to; }));
                SCOPED_TRACE(
                    QStringLiteral("line %1, byte %2 made '%3'").arg(line).arg(at).arg(QChar(to)).toStdString());
                ASSERT_EQ(reading.BadLines, 1);
                EXPECT_EQ(reading.Entries.size(), entries.size() - 1);
                for (const TJournalLostChange &lost : reading.LostChanges) {
                    EXPECT_EQ(lost.Key, entry.Key);
                    EXPECT_EQ(lost.Kind, entry.Kind);
                }
                EXPECT_EQ(reading.LostChanges.size() + size_t(reading.LostUnknown) + size_t(reading.UnknownLines), 1u);
                named += int(reading.LostChanges.size());
                // Within the key, or a blank beside it: the record tells it.
                if (at >= keyStart - 1 && at <= keyStart + keySize) {
                    EXPECT_EQ(reading.LostChanges.size(), 1u);
                }
            }
        }
    }
    RecordProperty("tried", tried);
    RecordProperty("named", named);
    EXPECT_GT(named, tried * 9 / 10);
}

// Many lost changes are one sentence in the desk's notice, which counts
// them and names the first few; the daily log's text names each.
TEST(SendJournalDamage, ManyLostChangesAreOneShortNoticeAndTheLogNamesEach)
{
    TJournalDamage damage;
    damage.FileName = QStringLiteral("queue-T1.fxq");
    damage.TournamentCode = QStringLiteral("T1");
    damage.CopyName = QStringLiteral("queue-T1.fxq.damaged");
    for (int id = 1; id <= 12; ++id) {
        TJournalLostChange lost;
        lost.Kind = TJournalKind::Match;
        lost.Key = QStringLiteral("M%1").arg(id);
        lost.EarlierStateWaits = id % 4 == 0;
        damage.LostChanges.push_back(lost);
    }
    damage.BadLines = 12;
    EXPECT_EQ(DamagedJournalNotice(damage).toStdString(),
              "12 changes could not be read from the send journal queue-T1.fxq and were not sent: the result of "
              "match 1, the result of match 2, the result of match 3 and 9 more; for 3 of them the state before is "
              "sent in its place. The daily log names each of them. A copy of queue-T1.fxq is kept as "
              "queue-T1.fxq.damaged.");
    const QString log = DamagedJournalLogText(damage);
    for (int id = 1; id <= 12; ++id)
        EXPECT_TRUE(
            log.contains(QStringLiteral("The result of match %1 could not be read from the send journal: it was "
                                        "not sent%2")
                             .arg(id)
                             .arg(id % 4 == 0 ? QStringLiteral("; the state before it is sent in its place.")
                                              : QStringLiteral("."))))
            << id;
    // Up to the few, the notice and the log say the same.
    damage.LostChanges.resize(NamedLostChanges);
    EXPECT_EQ(DamagedJournalNotice(damage), DamagedJournalLogText(damage));
}

// A write that found the disk full leaves an empty file: at the next start
// it goes, with its lock, and nothing is told.
TEST(SendJournalDamage, AnEmptyFileLeftByAFullDiskIsRemovedNotTold)
{
    QTemporaryDir dir;
    TSendJournals journals(dir.path());
    const QString file = journals.FileNameFor(QStringLiteral("T1"), 2);
    WriteBytes(file, QByteArray());
    std::vector<TSendJournal *> of = journals.JournalsOf(QStringLiteral("T1"));
    for (TSendJournal *journal : of) {
        TJournalDamage damage;
        EXPECT_FALSE(journal->TakeDamage(damage)) << journal->FileName().toStdString();
    }
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".damaged")));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".lock")));
    EXPECT_TRUE(journals.WaitingJournals().empty());
}

// The lock of a journal goes with its file: a file taken over from a
// station that stopped loses its lock once its changes are all taken, and
// the station's own file name is locked only while the station runs.
TEST(SendJournalLocks, TheLockOfAJournalGoesWithIt)
{
    QTemporaryDir dir;
    const QString code = QStringLiteral("T1");
    QString second;
    {
        TSendJournals earlier(dir.path());
        second = earlier.FileNameFor(code, 2);
    }
    {
        // Left by a station that stopped: its file stays, its lock went.
        TSendJournal left(second, code);
        left.Put(MatchEntry(4, QStringLiteral("left")));
    }
    ASSERT_TRUE(QFile::exists(second));
    ASSERT_FALSE(QFile::exists(second + QStringLiteral(".lock")));
    const auto locks = [&] { return QDir(dir.path()).entryList({QStringLiteral("*.lock")}, QDir::Files); };
    {
        TSendJournals journals(dir.path());
        std::vector<TSendJournal *> of = journals.JournalsOf(code);
        ASSERT_EQ(of.size(), 2u);
        const QString own = QFileInfo(of[0]->FileName()).fileName() + QStringLiteral(".lock");
        QStringList both{own, QFileInfo(second).fileName() + QStringLiteral(".lock")};
        both.sort();
        EXPECT_EQ(locks(), both);
        // The host took what it carried: the file goes, and its lock.
        of[1]->TakeCarried();
        EXPECT_FALSE(QFile::exists(second));
        EXPECT_EQ(locks(), QStringList{own});
        // The station's own journal keeps its name while it runs, also
        // when what it held was all taken.
        journals.SetTournament(code);
        journals.Current()->Put(MatchEntry(5, QStringLiteral("own")));
        journals.Current()->TakeAll();
        EXPECT_FALSE(QFile::exists(journals.Current()->FileName()));
        EXPECT_EQ(locks(), QStringList{own});
        journals.Current()->Put(MatchEntry(6, QStringLiteral("again")));
        EXPECT_FALSE(journals.Current()->WriteFailed());
    }
    EXPECT_TRUE(locks().isEmpty());
}

TEST(SendJournalDamage, AnEarlierCopyIsNeverOverwritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("queue-T1.fxq"));
    WriteBytes(file + QStringLiteral(".damaged"), "the first copy");
    WriteBytes(file, "garbage\n");
    TSendJournal journal(file, QStringLiteral("T1"));
    TJournalDamage damage;
    ASSERT_TRUE(journal.TakeDamage(damage));
    EXPECT_EQ(damage.CopyName, "queue-T1.fxq.damaged.2");
    EXPECT_EQ(FileBytes(file + QStringLiteral(".damaged")), "the first copy");
    EXPECT_EQ(FileBytes(file + QStringLiteral(".damaged.2")), "garbage\n");
}

namespace {
// What a login tells of the damaged journals it found.
QStringList DamageNotices(const TRefreshResult &r)
{
    QStringList notices;
    for (const TJournalDamage &damage : r.JournalDamages)
        notices << DamagedJournalNotice(damage);
    return notices;
}
} // namespace

TEST_F(JournalSenderTest, ADamagedJournalIsToldAtTheLoginAndAForeignOneIsSentToNeither)
{
    LeaveEarlierJournal(FixtureCode, {MatchEntry(7, QStringLiteral("older")), MatchEntry(7, QStringLiteral("newer"))});
    // The last state's line loses a byte's worth of truth.
    const QString file = Journals.FileNameFor(FixtureCode);
    QByteArray bytes = FileBytes(file);
    bytes[bytes.size() - 12] = bytes[bytes.size() - 12] ^ 0x01;
    WriteBytes(file, bytes);
    // A station's second file whose header names another tournament.
    {
        TSendJournal other(Journals.FileNameFor(QStringLiteral("OTHER-1")), QStringLiteral("OTHER-1"));
        other.Put(MatchEntry(8, QStringLiteral("other")));
    }
    const QString foreign = Journals.FileNameFor(FixtureCode, 2);
    ASSERT_TRUE(QFile::rename(Journals.FileNameFor(QStringLiteral("OTHER-1")), foreign));
    const QByteArray foreignBytes = FileBytes(foreign);

    StartHost();
    StartJournalSender(false);
    const TRefreshResult r = Refresh();
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.CarriedSent, 1);
    EXPECT_EQ(DamageNotices(r),
              QStringList({QStringLiteral("The result of match 7 could not be read from the send journal: it was "
                                          "not sent; the state before it is sent in its place. A copy of "
                                          "queue-FXT-2026-017.fxq is kept as queue-FXT-2026-017.fxq.damaged."),
                           QStringLiteral("The send journal queue-FXT-2026-017.2.fxq holds 1 change made for "
                                          "tournament OTHER-1, not for FXT-2026-017: the file is kept for OTHER-1 "
                                          "and offered at a login to OTHER-1")}));
    // The older state went; the other tournament's change did not.
    EXPECT_EQ(JournalRecord(QStringLiteral("Matches"), 7).value(u"Note").toString(), "older");
    EXPECT_TRUE(JournalRecord(QStringLiteral("Matches"), 8).isEmpty());
    EXPECT_EQ(FileBytes(foreign), foreignBytes);
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".damaged")));
}

// The one state of a result loses a byte: the login names the match and
// says it was not sent, and so it is; a line that cannot be read at all is
// told as one change lost.
TEST_F(JournalSenderTest, ALostResultIsNamedAtTheLoginAndNothingOfItIsSent)
{
    LeaveEarlierJournal(FixtureCode,
                        {MatchEntry(100366, QStringLiteral("lost")), MatchEntry(8, QStringLiteral("kept"))});
    const QString file = Journals.FileNameFor(FixtureCode);
    QByteArray bytes = FileBytes(file);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4); // the header, two states, the end
    // A byte of the record of match 100366, and a line of garbage.
    const qsizetype at = bytes.indexOf(lines[1]) + lines[1].size() - 12;
    bytes[at] = char(bytes[at] ^ 0x01);
    bytes += "P 9 1 garbage 0000\n";
    WriteBytes(file, bytes);

    StartHost();
    StartJournalSender(false);
    const TRefreshResult r = Refresh();
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.CarriedSent, 1);
    EXPECT_EQ(DamageNotices(r),
              QStringList{QStringLiteral("The result of match 100366 could not be read from the send journal: it "
                                         "was not sent. 1 change could not be read from the send journal "
                                         "queue-FXT-2026-017.fxq and was lost; which record it was cannot be read, "
                                         "and an earlier state of it may be sent in its place. A copy of "
                                         "queue-FXT-2026-017.fxq is kept as "
                                         "queue-FXT-2026-017.fxq.damaged.")});
    EXPECT_TRUE(JournalRecord(QStringLiteral("Matches"), 100366).isEmpty());
    EXPECT_EQ(JournalRecord(QStringLiteral("Matches"), 8).value(u"Note").toString(), "kept");
}

// At a login: the last state of a result whose key cannot be read is told
// by its record, and so is the older state the host gets in its place.
TEST_F(JournalSenderTest, AStateWhoseKeyCannotBeReadIsToldWithTheOlderStateSentInItsPlace)
{
    LeaveEarlierJournal(FixtureCode, {MatchEntry(7, QStringLiteral("older")), MatchEntry(7, QStringLiteral("newer"))});
    const QString file = Journals.FileNameFor(FixtureCode);
    WriteBytes(file, WithLine(FileBytes(file), 2, KeyDamages()[1].second));

    StartHost();
    StartJournalSender(false);
    const TRefreshResult r = Refresh();
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.CarriedSent, 1);
    EXPECT_EQ(DamageNotices(r).join(u'|').toStdString(),
              "The result of match 7 could not be read from the send journal: it was not sent; the state before it "
              "is sent in its place. A copy of queue-FXT-2026-017.fxq is kept as queue-FXT-2026-017.fxq.damaged.");
    EXPECT_EQ(JournalRecord(QStringLiteral("Matches"), 7).value(u"Note").toString(), "older");
}

// At a login: a damaged state the host had taken before the station
// stopped is not told as lost; what still waited is sent.
TEST_F(JournalSenderTest, AStateTheHostTookIsNotToldAsLostAtTheLogin)
{
    {
        TSendJournals earlier(JournalFolder());
        earlier.SetTournament(FixtureCode);
        earlier.Current()->Put(MatchEntry(7, QStringLiteral("taken")));
        earlier.Current()->Put(MatchEntry(8, QStringLiteral("waits")));
        earlier.Current()->Taken({{QStringLiteral("M7"), earlier.Current()->LastSeq(QStringLiteral("M7"))}});
    }
    const QString file = Journals.FileNameFor(FixtureCode);
    WriteBytes(file, WithLine(FileBytes(file), 1, KeyDamages()[1].second));

    StartHost();
    StartJournalSender(false);
    const TRefreshResult r = Refresh();
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.CarriedSent, 1);
    EXPECT_EQ(DamageNotices(r).join(u'|').toStdString(),
              "1 line of the send journal queue-FXT-2026-017.fxq could not be read; no change was lost with it. A "
              "copy of queue-FXT-2026-017.fxq is kept as queue-FXT-2026-017.fxq.damaged.");
    EXPECT_TRUE(JournalRecord(QStringLiteral("Matches"), 7).isEmpty());
    EXPECT_EQ(JournalRecord(QStringLiteral("Matches"), 8).value(u"Note").toString(), "waits");
}

// A journal whose lock a station on another computer holds (a user folder
// shared between computers, or this one under an earlier name) is left to
// that station, and the login says so; once its lock is gone, it is sent.
TEST_F(JournalSenderTest, AJournalLockedOnAnotherComputerIsToldAndLeftToIt)
{
    QString file;
    {
        TSendJournals earlier(JournalFolder());
        file = earlier.FileNameFor(FixtureCode, 2);
        TSendJournal left(file, FixtureCode);
        left.Put(MatchEntry(8, QStringLiteral("left")));
        left.Put(MatchEntry(9, QStringLiteral("left")));
    }
    const QString lock = file + QStringLiteral(".lock");
    WriteBytes(lock, QByteArray("4242\nfxnetwork\notherbox\n"));

    StartHost();
    StartJournalSender(false);
    TRefreshResult r = Refresh();
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(r.CarriedSent, 0);
    EXPECT_EQ(r.JournalNotices,
              QStringList{QStringLiteral("The send journal queue-FXT-2026-017.2.fxq holds 2 changes of this "
                                         "tournament, but a station on the computer otherbox holds its lock: they "
                                         "are not sent from here. If no station runs there any more, delete "
                                         "queue-FXT-2026-017.2.fxq.lock beside it and log in again to send them.")});
    EXPECT_TRUE(JournalRecord(QStringLiteral("Matches"), 8).isEmpty());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(FileBytes(lock), QByteArray("4242\nfxnetwork\notherbox\n"));

    // The lock deleted, the next login sends them and tells nothing.
    ASSERT_TRUE(QFile::remove(lock));
    r = Refresh();
    EXPECT_EQ(r.CarriedSent, 2);
    EXPECT_TRUE(r.JournalNotices.isEmpty());
    EXPECT_EQ(JournalRecord(QStringLiteral("Matches"), 9).value(u"Note").toString(), "left");
}

// ---------------------------------------------------------------------------
// A carried change the host refuses

TEST_F(JournalSenderTest, ARefusedCarriedChangeHoldsBackNoOtherAndIsKeptOrGivenUpAlone)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "given up");
        QDir(JournalFolder()).removeRecursively();
        QFile::remove(JournalFile);
        TPayment payment;
        payment.GUID = QStringLiteral("{12345678-1234-1234-1234-123456789abc}");
        payment.Code = QStringLiteral("desk");
        LeaveEarlierJournal(FixtureCode,
                            {MatchEntry(11, QStringLiteral("good 11")), MatchEntry(999, QStringLiteral("gone")),
                             MatchEntry(12, QStringLiteral("good 12")), JournalEntryOf(payment)});
        // The host no longer has match 999 and refuses any update that
        // names it.
        StartHost({QStringLiteral("--missing-match"), QStringLiteral("999")});
        TSendJournals journals(JournalFolder());
        TMCSendThread::TOptions options;
        options.HostName = [] { return QStringLiteral("127.0.0.1"); };
        options.Journals = &journals;
        Sender = std::make_unique<TMCSendThread>(Link, T, options);
        Import.Hooks.TournamentReset = [&] { journals.SetTournament(Link.TournamentCode()); };
        Questions.clear();
        MessageService().AskYesNo = [&](const QString &text) {
            Questions << text;
            return keep;
        };
        const TRefreshResult r = Refresh();

        // Asked about the one record, with the host's word.
        EXPECT_EQ(Questions,
                  QStringList{RefusedChangesQuestion({QStringLiteral("Match 999: Match 999 does not exist.")})});
        EXPECT_EQ(r.RefusedRecords, QStringList{QStringLiteral("Match 999: Match 999 does not exist.")});
        // The others reached the host, the tournament is shown.
        EXPECT_TRUE(r.Imported);
        EXPECT_GT(T.Matches->Count(), 0);
        EXPECT_EQ(r.CarriedSent, 3);
        EXPECT_EQ(JournalRecord(QStringLiteral("Matches"), 11).value(u"Note").toString(), "good 11");
        EXPECT_EQ(JournalRecord(QStringLiteral("Matches"), 12).value(u"Note").toString(), "good 12");
        EXPECT_TRUE(JournalRecord(QStringLiteral("Matches"), 999).isEmpty());
        bool paymentAdded = false;
        for (const QJsonObject &line : JournalLines())
            paymentAdded = paymentAdded || (line.value(u"action").toString() == u"ADDRECORD" &&
                                            line.value(u"record").toObject().value(u"GUID").toString() == payment.GUID);
        EXPECT_TRUE(paymentAdded);
        // Only the refused one waits, or nothing when it was given up.
        const std::vector<TJournalEntry> left = journals.Journal(FixtureCode).Carried();
        ASSERT_EQ(left.size(), keep ? 1u : 0u);
        if (keep) {
            EXPECT_EQ(left[0].Key, "M999");
        }
        EXPECT_EQ(keep ? r.CarriedKept : r.CarriedDropped, 1);
        Sender.reset();
        Host.reset();
    }
}

// A live SENDUPDATE that the host refuses for one of its records: the
// others reach the host at once, the sender goes on (no failed send), and
// the desk is asked about just that record, kept for the next login or
// given up.
class RefusedLiveUpdateTest : public JournalSenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RefusedLiveUpdateTest, TheGoodRecordsGoAndOnlyTheRefusedOneIsKeptOrGivenUp)
{
    const bool keep = GetParam();
    StartHost({QStringLiteral("--missing-match"), QStringLiteral("999")});
    StartJournalSender(true);
    Journals.SetTournament(FixtureCode);
    MessageService().AskYesNo = [&](const QString &text) {
        Questions << text;
        sender_test::TMainWait::Instance().Poke();
        return keep;
    };
    for (const int id : {11, 999, 12, 13}) {
        TMatch *match = NewMatch(id);
        match->Note = QStringLiteral("result %1").arg(id);
        match->Save();
    }
    ASSERT_TRUE(Wake->RunLoop());
    ASSERT_TRUE(sender_test::TMainWait::Instance().Until([&] { return !Questions.isEmpty(); }, 10000));
    EXPECT_EQ(Questions,
              QStringList{RefusedChangesQuestion({QStringLiteral("Match 999: Match 999 does not exist.")}, false)});
    EXPECT_EQ(Sender->ErrorCount, 0);
    EXPECT_EQ(Sender->QueuedCount(), 0);
    for (const int id : {11, 12, 13})
        EXPECT_EQ(JournalRecord(QStringLiteral("Matches"), id).value(u"Note").toString(),
                  QStringLiteral("result %1").arg(id));
    EXPECT_TRUE(JournalRecord(QStringLiteral("Matches"), 999).isEmpty());

    // Only the refused record waits, for the next login, or nothing.
    ASSERT_EQ(Journals.Current()->Count(), keep ? 1 : 0);
    if (keep) {
        const std::vector<TJournalEntry> carried = Journals.Current()->Carried();
        ASSERT_EQ(carried.size(), 1u);
        EXPECT_EQ(carried[0].Key, "M999");
        // The next login sends it again and asks once more.
        Questions.clear();
        const TRefreshResult r = Refresh();
        EXPECT_TRUE(r.Imported);
        EXPECT_EQ(r.RefusedRecords, QStringList{QStringLiteral("Match 999: Match 999 does not exist.")});
    } else {
        EXPECT_FALSE(QFile::exists(Journals.FileNameFor(FixtureCode)));
    }
}

INSTANTIATE_TEST_SUITE_P(KeptOrGivenUp, RefusedLiveUpdateTest, ::testing::Bool());

// ---------------------------------------------------------------------------
// The disk's wait

TEST(SendJournalCrash, AStationKilledRightAfterASaveReturnedLeavesItsLineInTheFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Queue"));
    // The journal's sync to the disk takes a minute: the save returns
    // without it, and the line is in the file all the same.
    TStationProcess station;
    ASSERT_TRUE(station.Start({folder, QStringLiteral("save-one")}));
    ASSERT_EQ(station.NextLine(), "SAVED") << station.Process.readAllStandardError().constData();
    station.Kill();
    EXPECT_EQ(station.Process.exitStatus(), QProcess::CrashExit);
    const TJournalReading reading = ReadSendJournal(FileBytes(TSendJournals(folder).FileNameFor(QStringLiteral("T1"))));
    ASSERT_EQ(reading.Entries.size(), 1u);
    EXPECT_EQ(reading.Entries[0].Key, "M5");
    EXPECT_EQ(NoteOf(reading.Entries[0]), "saved");
}

TEST(SendJournal, TheStationIsToldWhatWaitsAndWhenTheFileCannotBeWritten)
{
    QTemporaryDir dir;
    // The journal's folder is a file: nothing can be written under it.
    const QString folder = dir.filePath(QStringLiteral("Queue"));
    WriteBytes(folder, "not a folder");
    TSendJournals journals(folder);
    std::vector<std::pair<int, bool>> told;
    journals.OnJournalChanged = [&](TSendJournal &journal) {
        told.emplace_back(journal.Count(), journal.WriteFailed());
    };
    journals.SetTournament(QStringLiteral("T1"));
    const qint64 seq = journals.Current()->Put(MatchEntry(1, QStringLiteral("a")));
    EXPECT_TRUE(journals.Current()->WriteFailed());
    EXPECT_FALSE(journals.Current()->WriteError().isEmpty());
    // A folder again: the next save is written, and says so.
    ASSERT_TRUE(QFile::remove(folder));
    journals.Current()->Put(MatchEntry(2, QStringLiteral("b")));
    journals.Current()->Taken({{QStringLiteral("M1"), seq}});
    EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {1, false}}));
}
