// The sample tool's document writer against the station's import: what is
// written reads back into the same tournament, so writing it again gives
// the same bytes.

#include "hostlink/tournament_import.h"
#include "hostlink/wire/fxmc_xml.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/tournament/tournament.h"
#include "state/configuration.h"
#include "tools/sample-tournament/tournament_document.h"

#include "tools/document_reply.h"
#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct TImported {
    TTournament Tournament;
    TConfiguration Configuration;
    QString Code;

    void Import(const QByteArray &document)
    {
        TFXMCXml reply;
        LoadDocumentReply(reply, document);
        TTournamentImport importer(Tournament, Configuration);
        importer.Hooks.SetTournamentCode = [this](const QString &code) { Code = code; };
        importer.ImportTournament(reply);
    }
};

QByteArray FixtureDocument()
{
    QFile file(QStringLiteral(FX_TEST_DATA_DIR "/tournament_document.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(TournamentDocument, WhatIsWrittenReadsBackTheSame)
{
    TImported first;
    first.Import(FixtureDocument());
    const QByteArray written = WriteTournamentDocument(first.Tournament, {first.Code});

    TImported second;
    second.Import(written);
    EXPECT_EQ(second.Code, first.Code);
    EXPECT_EQ(second.Tournament.Sport, first.Tournament.Sport);
    EXPECT_EQ(second.Tournament.Players->Count(), first.Tournament.Players->Count());
    EXPECT_EQ(second.Tournament.Matches->Count(), first.Tournament.Matches->Count());
    ASSERT_GT(second.Tournament.Matches->Count(), 0);
    int linked = 0, onCourt = 0;
    for (TMatch *m : *second.Tournament.Matches)
        linked += m->WinnerTo != nullptr;
    for (TCourt *c : *second.Tournament.Courts)
        onCourt += c->Match != nullptr;
    EXPECT_GT(linked, 0);
    EXPECT_GT(onCourt, 0);

    EXPECT_EQ(WriteTournamentDocument(second.Tournament, {second.Code}), written);
}

TEST(TournamentDocument, IsUtf8WithByteOrderMarkAndDeclaration)
{
    TTournament t;
    const QByteArray written = WriteTournamentDocument(t, {QStringLiteral("T&1")});
    ASSERT_TRUE(written.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    TImported back;
    back.Import(written);
    EXPECT_EQ(back.Code, QStringLiteral("T&1"));
}

namespace {

// Every item of a document as "record group/item", the record group being
// the group two levels up (Players for a player's item, Sets for a set's).
QSet<QString> ItemNames(const QByteArray &document)
{
    QSet<QString> names;
    QStringList groups;
    static const QRegularExpression token(QStringLiteral("<GROUP ID=\"([^\"]+)\">|</GROUP>|<ITEM ID=\"([^\"]+)\""));
    for (const QRegularExpressionMatch &m : token.globalMatch(QString::fromUtf8(document))) {
        if (m.captured(0) == u"</GROUP>")
            groups.removeLast();
        else if (!m.captured(1).isEmpty())
            groups << m.captured(1);
        else
            names.insert((groups.size() >= 2 ? groups[groups.size() - 2] : QString()) + u'/' + m.captured(2));
    }
    return names;
}

} // namespace

// Every item of the fixture, which names every item the station reads, is
// written, but for those the model does not hold yet.
TEST(TournamentDocument, WritesEveryItemTheModelHolds)
{
    TImported imported;
    const QByteArray fixture = FixtureDocument();
    imported.Import(fixture);
    const QSet<QString> missing =
        ItemNames(fixture) - ItemNames(WriteTournamentDocument(imported.Tournament, {imported.Code}));
    QStringList names(missing.begin(), missing.end());
    names.sort();
    EXPECT_EQ(names.join(u' ').toStdString(), "/Version OrderOfPlayItems/OrderOfPlayType OrderOfPlayItems/Text "
                                              "OrderOfPlayItems/Time OrderOfPlayItems/ToFinish OrderOfPlays/NumRounds");
}
