// The badminton sample as the station imports it: its first day's match
// cards (the docs' sample cards) name where each winner plays next, the
// second day's order of play that the sample files after the first day's
// feeders, and the first day keeps its whole order of play. Read back from
// the exported PDF with poppler.

#include "hostlink/tournament_import.h"
#include "model/draws/match.h"
#include "model/schedule/court.h"
#include "model/schedule/match_selection.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"
#include "reports/cards/match_card_label.h"
#include "reports/cards/report_match_cards.h"
#include "reports/core/report_exports.h"
#include "state/configuration.h"
#include "tools/sample-tournament/sample_tournament.h"

#include "reports/pdf_reader.h"
#include "tools/document_reply.h"

#include <QTemporaryDir>

#include <cmath>
#include <set>
#include <utility>

#include <gtest/gtest.h>

namespace {

class SampleDayCards : public ::testing::Test {
protected:
    SampleDayCards()
    {
        TFXMCXml reply;
        LoadDocumentReply(reply, WriteSampleDocument(TSampleSport::Badminton, TSampleOptions()));
        TTournamentImport importer(T, Configuration);
        importer.ImportTournament(reply);
        Previous = CurrentTournament;
        CurrentTournament = &T;
    }
    ~SampleDayCards() override { CurrentTournament = Previous; }

    void SelectDay(int ADay, TMatchList &AList)
    {
        TMatchSelectionInput input;
        input.Days.push_back(T.TournamentDays->Items(ADay));
        input.FromTime = 0;
        input.ToTime = EncodeTime(23, 59, 59, 999);
        SelectMatches(T, input, AList);
    }

    TTournament T;
    TConfiguration Configuration;
    TTournament *Previous = nullptr;
};

} // namespace

TEST_F(SampleDayCards, EveryCardOfTheFirstDayNamesWhereItsWinnerPlaysNext)
{
    ASSERT_EQ(T.TournamentDays->Count(), 2);
    TMatchList firstDay;
    SelectDay(0, firstDay);
    // The first day's order of play, whole.
    int filed = 0;
    for (const TOrderOfPlayItem *item : *T.OrderOfPlayItems)
        filed += item->OrderOfPlay && item->OrderOfPlay->TournamentDay == T.TournamentDays->Items(0) ? 1 : 0;
    EXPECT_EQ(filed, 110);
    ASSERT_EQ(firstDay.Count(), filed);

    TqrMatchCards cards;
    cards.ShowMatchNr = true;
    cards.Init(firstDay);
    cards.Prepare();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("cards.pdf"));
    ExportPDF(cards.Printer(), file);
    const QString text = PdfPageTexts(file).join(QLatin1Char('\n'));

    const TDateTime secondDay = T.TournamentDays->Items(1)->Date;
    for (const TMatch *m : firstDay) {
        SCOPED_TRACE(m->ID);
        const TMatch *next = m->WinnerTo;
        ASSERT_NE(next, nullptr);
        // On a court of the second day, after the match that feeds it.
        EXPECT_EQ(DateOf(next->PlayTime()), DateOf(secondDay));
        EXPECT_GT(next->PlayTime(), m->PlayTime());
        EXPECT_NE(next->Court(), nullptr);
        const QString line = MatchCardWinnerText(*m, true);
        ASSERT_TRUE(line.startsWith(QStringLiteral("Winner: "))) << line.toStdString();
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
    EXPECT_EQ(text.count(QStringLiteral("Winner: ")), firstDay.Count());
}

TEST_F(SampleDayCards, TheSecondDayPlaysEachMatchAfterItsFeedersOneMatchACourtASlot)
{
    TMatchList secondDay;
    SelectDay(1, secondDay);
    ASSERT_GT(secondDay.Count(), T.Courts->Count());
    const TDateTime nine = T.TournamentDays->Items(1)->Date + EncodeTime(9, 0);
    const TDateTime halfHour = EncodeTime(0, 30);
    std::set<std::pair<qint64, const TCourt *>> taken;
    for (const TMatch *m : secondDay) {
        SCOPED_TRACE(m->ID);
        EXPECT_EQ(m->Winner(), 0);
        // A slot every half hour from nine, one match a court in each.
        const double step = (m->PlayTime() - nine) / halfHour;
        EXPECT_GE(step, -1e-6);
        EXPECT_NEAR(step, std::round(step), 1e-6);
        ASSERT_NE(m->Court(), nullptr);
        EXPECT_TRUE(taken.insert({std::llround(step), m->Court()}).second);
        // After every feeder with a time; a feeder of the first day sends
        // its winner here, or this match feeds one that such a match feeds.
        bool fromFirstDay = false;
        for (const TMatch *source : {m->Source1, m->Source2}) {
            if (!source || source->PlayTime() == 0)
                continue;
            EXPECT_LT(source->PlayTime(), m->PlayTime());
            fromFirstDay = fromFirstDay || source->PlayTime() < nine;
        }
        const TMatch *next = m->WinnerTo;
        const bool feedsOne = next && ((next->Source1 && next->Source1 != m && next->Source1->PlayTime() > 0 &&
                                        next->Source1->PlayTime() < nine) ||
                                       (next->Source2 && next->Source2 != m && next->Source2->PlayTime() > 0 &&
                                        next->Source2->PlayTime() < nine));
        EXPECT_TRUE(fromFirstDay || feedsOne);
    }
}
