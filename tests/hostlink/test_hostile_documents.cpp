// Hostile tournament documents served by fixtra-host on 127.0.0.1, fetched
// by the refresh: a document cut short, one without its tournament code,
// one whose few bytes hold millions of empty records. Each is refused, or
// imported as it stands, and the tournament shown before stays whole when
// it is refused.

#include "sender_fixture.h"

#include "common/thread_order.h"
#include "hostlink/tournament_import.h"
#include "hostlink/tournament_refresh.h"
#include "hostlink/wire/fxmc_frame.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/competition/event.h"
#include "model/tournament/tournament_information.h"
#include "state/configuration.h"

#include <QFile>

namespace {

constexpr int SendTimeoutMs = 5000;
const QString FixtureCode = QStringLiteral("FXT-2026-017");

// The fixture as the host sends a document: UTF-8 with its byte-order mark.
QByteArray FixtureText()
{
    QFile file(QStringLiteral(FX_TEST_DATA_DIR "/tournament_document.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray text = file.readAll();
    return text.startsWith(bom) ? text : bom + text;
}

class HostileDocumentTest : public SenderTest {
protected:
    HostileDocumentTest()
    {
        Import.Hooks.EmptySendQueues = [this] {
            if (Sender)
                Sender->ClearQueues();
        };
        Import.Hooks.SetTournamentCode = [this](const QString &code) { Link.SetTournamentCode(code); };
        Import.Hooks.TournamentAboutToReset = [this] { ++Resets; };
        // The tournament the station shows before the fetch.
        TFXMCXml fixture;
        fixture.LoadFromFile(QStringLiteral(FX_TEST_DATA_DIR "/tournament_document.xml"));
        Import.ImportTournament(fixture);
        Matches = T.Matches->Count();
        Players = T.Players->Count();
        Resets = 0;
    }

    // fixtra-host answers the fetch with text as it stands.
    void Serve(const QByteArray &text)
    {
        const QString file = Dir.filePath(QStringLiteral("reply.xml"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        StartHost({QStringLiteral("--reply-text"), file});
    }

    TRefreshResult Refresh()
    {
        return RefreshTournament(Link, Sender.get(), Import, QStringLiteral("127.0.0.1"), SendTimeoutMs);
    }

    // The tournament shown before is whole: its records, its code, and
    // no view was asked to let go of it.
    void ExpectTournamentKept()
    {
        EXPECT_EQ(T.Matches->Count(), Matches);
        EXPECT_EQ(T.Players->Count(), Players);
        EXPECT_EQ(Link.TournamentCode(), FixtureCode);
        ASSERT_NE(T.TournamentInformation, nullptr);
        EXPECT_EQ(T.TournamentInformation->TournamentName, "Spring Open");
        EXPECT_EQ(Resets, 0);
    }

    TConfiguration Configuration;
    TTournamentImport Import{T, Configuration};
    int Matches = 0;
    int Players = 0;
    int Resets = 0;
};

TEST_F(HostileDocumentTest, TheFixtureIsTheTournamentShown)
{
    EXPECT_GT(Matches, 5);
    EXPECT_GT(Players, 5);
    EXPECT_EQ(Link.TournamentCode(), FixtureCode);
}

struct TCut {
    const char *Name;
    // Where the text stops.
    qsizetype (*At)(const QByteArray &text);
};

const TCut Cuts[] = {
    {"at half", [](const QByteArray &t) { return t.size() / 2; }},
    {"right after Tournament opens",
     [](const QByteArray &t) {
         const QByteArray open = "<GROUP ID=\"Tournament\">";
         return t.indexOf(open) + open.size();
     }},
    {"inside the last record", [](const QByteArray &t) { return t.lastIndexOf("<ITEM ID=\"ToFinish\""); }},
    {"before the end tag of Result",
     [](const QByteArray &t) { return t.lastIndexOf("</GROUP>", t.lastIndexOf("</DRAVOXML>")); }},
    {"before the end tag of the root", [](const QByteArray &t) { return t.lastIndexOf("</DRAVOXML>"); }},
    {"inside the end tag of the root", [](const QByteArray &t) { return t.lastIndexOf("</DRAVOXML>") + 5; }},
};

TEST_F(HostileDocumentTest, ACutDocumentIsRefusedAndTheTournamentKept)
{
    const QByteArray text = FixtureText();
    ASSERT_FALSE(text.isEmpty());
    for (const TCut &cut : Cuts) {
        SCOPED_TRACE(cut.Name);
        const qsizetype at = cut.At(text);
        ASSERT_GT(at, 0);
        Serve(text.left(at));
        try {
            Refresh();
            ADD_FAILURE() << "a cut document was imported";
        } catch (const ETournamentImportError &e) {
            EXPECT_STREQ(e.what(), "The tournament document is incomplete: it ends before its end tag. "
                                   "The current tournament was kept.");
        }
        ExpectTournamentKept();
    }
}

TEST_F(HostileDocumentTest, TheWholeDocumentStillImports)
{
    Serve(FixtureText());
    const TRefreshResult r = Refresh();
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(T.Matches->Count(), Matches);
    EXPECT_EQ(Resets, 1);
}

TEST_F(HostileDocumentTest, ADocumentWithoutSetting1000KeepsTheTournamentCode)
{
    QByteArray text = FixtureText();
    const QByteArray codeSetting = "<ITEM ID=\"ID\" TYPE=\"Integer\">1000</ITEM>";
    ASSERT_TRUE(text.contains(codeSetting));
    // The setting's ID no longer names the code: the document carries none.
    text.replace(codeSetting, "<ITEM ID=\"ID\" TYPE=\"Integer\">999</ITEM>");
    Serve(text);
    const TRefreshResult r = Refresh();
    EXPECT_TRUE(r.Imported);
    EXPECT_EQ(T.Matches->Count(), Matches);
    EXPECT_EQ(Link.TournamentCode(), FixtureCode);
}

// A reply whose Tournament holds a Settings group with the code and one
// group of count empty records, written as text.
QByteArray EmptyRecords(const char *group, int count)
{
    QByteArray text = FixtureText();
    const QByteArray open = "<GROUP ID=\"Tournament\">";
    text.truncate(text.indexOf(open) + open.size());
    text += "<GROUP ID=\"Settings\"><GROUP><ITEM ID=\"ID\" TYPE=\"Integer\">1000</ITEM>"
            "<ITEM ID=\"Value\" TYPE=\"String\">EVIL</ITEM></GROUP></GROUP><GROUP ID=\"";
    text += group;
    text += "\">";
    text += QByteArray("<E/>").repeated(count);
    text += "</GROUP></GROUP></GROUP></DRAVOXML>";
    return text;
}

TEST_F(HostileDocumentTest, ASmallFrameOfMillionsOfEmptyRecordsIsRefused)
{
    const std::pair<const char *, const char *> groups[] = {
        {"Events", "events"}, {"Players", "players"}, {"Matches", "matches"}};
    for (const auto &[group, kind] : groups) {
        SCOPED_TRACE(group);
        const QByteArray text = EmptyRecords(group, 2'000'000);
        // A few kilobytes on the wire.
        ASSERT_LT(PackFrame(text).size(), 64 * 1024);
        Serve(text);
        try {
            const TRefreshResult r = Refresh();
            ADD_FAILURE() << "millions of empty records were not refused by the import, result " << r.ResultCode;
        } catch (const ETournamentImportError &e) {
            // The refusal names the kind.
            EXPECT_EQ(QString::fromUtf8(e.what()).toStdString(),
                      ImportOverBudgetMessage(QString::fromLatin1(kind)).toStdString());
        }
        ExpectTournamentKept();
    }
}

#ifdef Q_OS_LINUX
// The peak of this process's resident memory, in bytes, from the current
// resident size on (-1 when it cannot be told).
class TPeakMemory {
public:
    TPeakMemory()
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        FStart = Status("VmRSS:");
    }
    qint64 Growth() const
    {
        const qint64 peak = Status("VmHWM:");
        return peak < 0 || FStart < 0 ? -1 : peak - FStart;
    }

private:
    static qint64 Status(const char *field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() * 1024;
        return -1;
    }
    qint64 FStart = -1;
};

TEST_F(HostileDocumentTest, EmptyElementsBeforeTheResultAreRefusedWithinTheReplysBudget)
{
    // Sixteen MiB of empty elements between the envelope and the Result,
    // where the reply's tree would hold them: some 16 KB on the wire.
    QByteArray text = FixtureText();
    const qsizetype at = text.indexOf("<GROUP ID=\"Result\">");
    ASSERT_GT(at, 0);
    text.insert(at, QByteArray("<a/>").repeated(4 * 1024 * 1024));
    ASSERT_LT(PackFrame(text).size(), 64 * 1024);
    Serve(text);
    const TPeakMemory peak;
    const TRefreshResult r = Refresh();
    const qint64 growth = peak.Growth();
    EXPECT_FALSE(r.Imported);
    ExpectTournamentKept();
#ifdef FX_THREAD_SANITIZER
    GTEST_SKIP() << "the thread sanitizer's shadow memory is part of every figure of the process's memory";
#endif
    ASSERT_GE(growth, 0);
    EXPECT_LT(growth, 8 * text.size());
}
#endif

TEST_F(HostileDocumentTest, AFewEmptyRecordsAreImportedAsTheyStand)
{
    Serve(EmptyRecords("Events", 1000));
    EXPECT_TRUE(Refresh().Imported);
    EXPECT_EQ(T.Events->Count(), 1000);
    EXPECT_EQ(T.Matches->Count(), 0);
    EXPECT_EQ(Link.TournamentCode(), "EVIL");
}

} // namespace
