// A send journal that cannot be written: it says so (WriteFailed, its
// reason, the event), tries again at each write, and once a write
// succeeds the file holds every state still waiting, also those written
// while it failed. A sync of the writer thread that fails is told the
// same way, as an event the main thread takes, and is over once a later
// sync succeeds.

#include "hostlink/send_journal.h"
#include "model/draws/match.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>

namespace {

TJournalEntry MatchEntry(int id)
{
    TMatch match;
    match.ID = id;
    return JournalEntryOf(match);
}

QStringList KeysIn(const QString &fileName)
{
    QFile file(fileName);
    QStringList keys;
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    for (const TJournalEntry &entry : ReadSendJournal(file).Entries)
        keys << entry.Key;
    return keys;
}

// Takes the main thread's events until done() or 10 s have passed.
template <typename Fn>
bool WaitFor(Fn done)
{
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// A folder whose parent is a file: no one can write there, root neither.
void Block(const QString &parent)
{
    QFile blocker(parent);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

void Unblock(const QString &parent)
{
    ASSERT_TRUE(QFile::remove(parent));
    ASSERT_TRUE(QDir().mkpath(parent));
}

TEST(SendJournalWrites, AJournalThatCannotBeWrittenSaysSoAndWritesEveryWaitingStateOnceItCan)
{
    QTemporaryDir dir;
    const QString parent = dir.filePath(QStringLiteral("blocked"));
    Block(parent);
    QStringList log;
    TSendJournals journals(parent + QStringLiteral("/Queue"), [&](const QString &line) { log << line; });
    // How often the event told a change of WriteFailed.
    int changes = 0;
    bool failed = false;
    journals.OnJournalChanged = [&](TSendJournal &journal) {
        changes += journal.WriteFailed() != failed;
        failed = journal.WriteFailed();
    };
    journals.SetTournament(QStringLiteral("T1"));
    TSendJournal &journal = *journals.Current();
    const QString file = journal.FileName();

    journal.Put(MatchEntry(1));
    EXPECT_TRUE(journal.WriteFailed());
    EXPECT_FALSE(journal.WriteError().isEmpty());
    EXPECT_EQ(changes, 1);
    journal.Put(MatchEntry(2));
    // Tried again, still failing: nothing new to tell.
    EXPECT_TRUE(journal.WriteFailed());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(log.size(), 1) << qPrintable(log.join(u'|'));
    EXPECT_EQ(journal.Count(), 2);

    // The folder can be written again: the next write brings the file up
    // to every state that waits.
    Unblock(parent);
    journal.Put(MatchEntry(3));
    EXPECT_FALSE(journal.WriteFailed());
    EXPECT_TRUE(journal.WriteError().isEmpty());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(KeysIn(file), (QStringList{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")}));

    // A failure while taking keeps the rest for the next write too.
    ASSERT_TRUE(QDir(parent).removeRecursively());
    Block(parent);
    journal.Taken({{QStringLiteral("M1"), journal.LastSeq(QStringLiteral("M1"))}});
    EXPECT_TRUE(journal.WriteFailed());
    EXPECT_EQ(changes, 3);
    Unblock(parent);
    journal.Put(MatchEntry(4));
    EXPECT_FALSE(journal.WriteFailed());
    EXPECT_EQ(KeysIn(file), (QStringList{QStringLiteral("M2"), QStringLiteral("M3"), QStringLiteral("M4")}));
}

TEST(SendJournalWrites, ASyncThatFailsOnTheWriterThreadIsToldAndIsOverOnceALaterSyncSucceeds)
{
    QTemporaryDir dir;
    std::atomic<int> syncError{EIO};
    std::atomic<int> syncs{0};
    QStringList log;
    TSendJournals journals(
        dir.filePath(QStringLiteral("Queue")), [&](const QString &line) { log << line; },
        [&](int) {
            ++syncs;
            return syncError.load();
        });
    std::vector<std::pair<bool, QString>> told;
    journals.OnJournalChanged = [&](TSendJournal &journal) {
        if (told.empty() || told.back().first != journal.WriteFailed())
            told.emplace_back(journal.WriteFailed(), journal.WriteError());
    };
    journals.SetTournament(QStringLiteral("T1"));
    TSendJournal &journal = *journals.Current();

    // The write reaches the file; its sync fails beside the main thread,
    // which is told at its next events.
    journal.Put(MatchEntry(1));
    EXPECT_FALSE(journal.WriteFailed());
    ASSERT_TRUE(WaitFor([&] { return journal.WriteFailed(); }));
    EXPECT_EQ(journal.WriteError(), qt_error_string(EIO));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), std::make_pair(true, qt_error_string(EIO)));
    EXPECT_TRUE(log.join(u'|').contains(qt_error_string(EIO))) << qPrintable(log.join(u'|'));

    // Failing again tells nothing new; the next write writes the file
    // whole, since the disk may lack what it held.
    const int before = syncs;
    journal.Put(MatchEntry(2));
    ASSERT_TRUE(WaitFor([&] { return syncs > before; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(journal.WriteFailed());
    EXPECT_EQ(told.size(), 2u);

    // A sync that succeeds ends it.
    syncError = 0;
    journal.Put(MatchEntry(3));
    ASSERT_TRUE(WaitFor([&] { return !journal.WriteFailed(); }));
    EXPECT_TRUE(journal.WriteError().isEmpty());
    ASSERT_EQ(told.size(), 3u);
    EXPECT_FALSE(told.back().first);
    EXPECT_EQ(KeysIn(journal.FileName()),
              (QStringList{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")}));
}

} // namespace
