// The sender under a steady stream of saves while the host fails every
// third request in turn with a wrong result, a reply later than the
// time-out and a dropped connection. Afterwards the host's journal must
// hold every record's last state. The short run is part of the test run;
// the long one (1,000 saves over about a minute) runs with
// --gtest_also_run_disabled_tests.
#include "sender_fixture.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <map>
#include <random>
#include <set>

using namespace sender_test;

namespace {

// Run plays a repeatable random mix of saves, additions and deletions from a timer on the main
// thread while the sender works at its own pace. A status callback counts the failures and lifts
// the block after too many of them. Once all ticks are done, the queue is empty and the sender is
// idle, Run reads the host's journal and compares the last line of each record with the record in
// memory. The two tests choose the number of ticks and their interval, and demand a failed send so
// that a run without faults does not pass.
struct TSoakOutcome {
    // Counts timer ticks: a tick can also delete a payment, or do nothing when a deletion is drawn
    // and no payment is left.
    int Saves = 0;
    int Lines = 0;
    int Failures = 0;
    int Retries = 0;
    // Journal lines that repeat the line before them for the same record.
    int Duplicates = 0;
    // ... in the same request (saved twice before one copy) or in a later
    // one (sent again after a failure the host had received).
    int DuplicatesInOneRequest = 0;
    int DuplicatesResent = 0;
    // Counted on top of one of the two kinds above, so Duplicates is the sum of those two and not
    // of all three.
    int DuplicateAddRecords = 0;
    qint64 ElapsedMs = 0;
};

} // namespace

class SendSoakTest : public SenderTest {
protected:
    TSoakOutcome Run(int saves, int intervalMs)
    {
        TSoakOutcome outcome;
        StartHost({QStringLiteral("--fail-code"), QStringLiteral("2"), QStringLiteral("--delay-ms"),
                   QStringLiteral("500"), QStringLiteral("--drop"), QStringLiteral("--every"), QStringLiteral("3"),
                   QStringLiteral("--rotate")});
        // Half of the host's 500 ms delay, so a delayed reply misses the time-out; a value above
        // 500 would turn that fault into a slow success.
        Link.SetTimeout(250);
        StartSender(false);
        OnStatus = [&](int status) {
            if (status != TMCSendThread::StatusFailed)
                return;
            ++outcome.Failures;
            // Sending stops at MaxErrors failures in a row. Without this reset the queue would
            // stay full until the wait below gives up.
            if (Sender->ErrorCount >= TMCSendThread::MaxErrors) {
                ++outcome.Retries;
                Sender->ErrorCount = 0; // the operator's "Retry"
            }
        };

        // Few records for many saves, so the same one is often saved again while an earlier state
        // of it is queued or on its way.
        std::vector<TMatch *> matches;
        for (int i = 1; i <= 20; ++i)
            matches.push_back(NewMatch(i));
        std::vector<TCourt *> courts;
        for (int i = 101; i <= 105; ++i)
            courts.push_back(NewCourt(i));
        std::vector<TPlayer *> players;
        for (int i = 201; i <= 210; ++i)
            players.push_back(NewPlayer(i));
        std::vector<TPayment *> payments;
        std::vector<TMatchWarning *> warnings;
        std::set<TMatch *> savedMatches;
        std::set<TCourt *> savedCourts;
        std::set<TPlayer *> savedPlayers;

        std::mt19937 random(20240305);
        // The vector must not be empty, as the remainder by zero is undefined; the branches below
        // see to that for payments and warnings.
        const auto pick = [&random](auto &records) { return records[random() % records.size()]; };
        int done = 0;
        QTimer timer;
        timer.setInterval(intervalMs);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const int i = ++done;
            // Of 100 draws, 0-39 save a match, 40-54 a court, 55-69 a player, 70-77 add a payment,
            // 78-87 change one (or add one if there is none), 88-95 save a warning and 96-99
            // delete a payment.
            const int r = int(random() % 100);
            if (r < 40) {
                TMatch *m = pick(matches);
                // The tick number makes each saved state differ, so an older state at the host
                // cannot pass for the last one.
                m->Note = QStringLiteral("save %1").arg(i);
                m->Save();
                savedMatches.insert(m);
            } else if (r < 55) {
                TCourt *c = pick(courts);
                c->Name = QStringLiteral("Court %1").arg(i);
                c->Save();
                savedCourts.insert(c);
            } else if (r < 70) {
                TPlayer *p = pick(players);
                p->Weight = i;
                p->Save();
                savedPlayers.insert(p);
            } else if (r < 78 || (r < 88 && payments.empty())) {
                TPayment *p = T.Payments->Add();
                p->SetPlayer(pick(players));
                p->Amount = Currency::FromDouble(i);
                p->Save();
                payments.push_back(p);
            } else if (r < 88) {
                TPayment *p = pick(payments);
                p->Amount = Currency::FromDouble(i);
                p->Save();
            } else if (r < 96) {
                TMatchWarning *w = nullptr;
                if (warnings.empty() || r < 90) {
                    w = T.MatchWarnings->Add();
                    w->SetMatch(pick(matches));
                    warnings.push_back(w);
                } else {
                    w = pick(warnings);
                }
                w->Status = i;
                w->Save();
            } else if (!payments.empty()) {
                // A payment deleted at the station, queued or in flight.
                const size_t k = random() % payments.size();
                // The pointer leaves the list together with the record, so no later tick picks it
                // and the final checks expect nothing of it.
                payments[k]->Delete();
                payments.erase(payments.begin() + long(k));
            }
            if (done == saves)
                timer.stop();
            TMainWait::Instance().Poke();
        });
        QElapsedTimer clock;
        clock.start();
        timer.start();
        // An empty queue alone is not the end, since it can also occur between two ticks. The
        // limit is the time of the ticks plus two minutes for retries: 150 * 5 + 120000 = 120750
        // ms in the short run.
        const bool drained = TMainWait::Instance().Until(
            [&] {
                return done == saves && Sender->QueuedCount() == 0 && Sender->LastStatus == TMCSendThread::StatusIdle;
            },
            saves * intervalMs + 120000);
        outcome.ElapsedMs = clock.elapsed();
        outcome.Saves = done;
        EXPECT_TRUE(drained) << Sender->QueuedCount() << " entries still queued";

        // The last journal line of each record, and the repeats.
        const QList<QJsonObject> lines = JournalLines();
        outcome.Lines = int(lines.size());
        std::map<QString, QJsonObject> last;
        for (const QJsonObject &line : lines) {
            const QString group = line.value(u"group").toString();
            const QJsonObject record = line.value(u"record").toObject();
            // A new payment or warning is journaled before it has its host ID, so its GUID ties
            // that line to the later updates. Upper case here and in the lookups below keeps a
            // difference in case from splitting a record in two.
            const QString key = record.contains(u"GUID")
                                    ? group + QLatin1Char(' ') + record.value(u"GUID").toString().toUpper()
                                    : group + QLatin1Char(' ') + QString::number(record.value(u"ID").toInt());
            auto it = last.find(key);
            // Compared with the record's previous line only: states A, B, A count as no duplicate.
            if (it != last.end() && it->second.value(u"record").toObject() == record) {
                ++outcome.Duplicates;
                if (it->second.value(u"request") == line.value(u"request"))
                    ++outcome.DuplicatesInOneRequest;
                else
                    ++outcome.DuplicatesResent;
                if (line.value(u"action").toString() == u"ADDRECORD")
                    ++outcome.DuplicateAddRecords;
            }
            last[key] = line;
        }
        // A record without a line gives an empty object, whose values read as empty text or 0.
        // Every value checked below comes from a tick number of 1 or more, so a lost record fails
        // its comparison.
        const auto lastRecord = [&](const QString &group, const QString &id) {
            auto it = last.find(group + QLatin1Char(' ') + id);
            return it == last.end() ? QJsonObject() : it->second.value(u"record").toObject();
        };
        for (TMatch *m : savedMatches)
            EXPECT_EQ(lastRecord(QStringLiteral("Matches"), QString::number(m->ID)).value(u"Note").toString(), m->Note)
                << "match " << m->ID;
        for (TCourt *c : savedCourts)
            EXPECT_EQ(lastRecord(QStringLiteral("Courts"), QString::number(c->ID)).value(u"Name").toString(), c->Name)
                << "court " << c->ID;
        for (TPlayer *p : savedPlayers)
            EXPECT_EQ(lastRecord(QStringLiteral("Players"), QString::number(p->ID)).value(u"Weight").toDouble(),
                      p->Weight)
                << "player " << p->ID;
        for (TPayment *p : payments) {
            // The ID comes from the host's reply to ADDRECORD, so this shows that the reply was
            // taken in as well as the request.
            EXPECT_GT(p->ID, 0) << qPrintable(p->GUID);
            EXPECT_EQ(lastRecord(QStringLiteral("Payments"), p->GUID.toUpper()).value(u"Amount").toDouble(),
                      p->Amount.ToDouble())
                << qPrintable(p->GUID);
        }
        for (TMatchWarning *w : warnings) {
            EXPECT_GT(w->ID, 0) << qPrintable(w->GUID);
            EXPECT_EQ(lastRecord(QStringLiteral("MatchWarnings"), w->GUID.toUpper()).value(u"Status").toInt(),
                      w->Status)
                << qPrintable(w->GUID);
        }
        EXPECT_EQ(Sender->ErrorCount, 0);
        std::printf("soak: %d saves in %lld ms, %d journal lines, %d failed sends, %d retries, %d duplicate lines "
                    "(%d in one request, %d sent again; %d of them ADDRECORD)\n",
                    outcome.Saves, outcome.ElapsedMs, outcome.Lines, outcome.Failures, outcome.Retries,
                    outcome.Duplicates, outcome.DuplicatesInOneRequest, outcome.DuplicatesResent,
                    outcome.DuplicateAddRecords);
        // Duplicates are reported and not asserted: when a reply is lost, the same state has to be
        // sent again although the host may hold it.
        RecordProperty("duplicates", outcome.Duplicates);
        return outcome;
    }
};

TEST_F(SendSoakTest, ShortRunUnderFaultsLosesNothing)
{
    const TSoakOutcome outcome = Run(150, 5);
    EXPECT_GT(outcome.Failures, 0);
}

TEST_F(SendSoakTest, DISABLED_ThousandSavesOverAMinuteUnderFaultsLoseNothing)
{
    const TSoakOutcome outcome = Run(1000, 60);
    EXPECT_GT(outcome.Failures, 0);
}
