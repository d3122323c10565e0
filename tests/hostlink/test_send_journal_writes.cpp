// A send journal that cannot be written: it says so (WriteFailed, its
// reason, the event), tries again at each write, and once a write
// succeeds the file holds every state still waiting, also those written
// while it failed.

#include "hostlink/send_journal.h"
#include "model/draws/match.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

} // namespace
