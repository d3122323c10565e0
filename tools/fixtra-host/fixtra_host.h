#pragma once
// A stand-in for the Fixtra host: answers LOGIN, SENDTOURNAMENTINFO,
// SENDUPDATE, ADDRECORD and PING on the host link and can inject faults
// for tests. Connections are served side by side (a worker thread each,
// bounded like the station's own listener), so Answer and Serve may run in several
// threads at once.

#include "hostlink/wire/fxmc_listener.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class TFXMCXml;

struct TFixtraHostOptions {
    QString Address = QStringLiteral("127.0.0.1");
    int Port = 9901;
    QString Password;
    QString TournamentFile;
    // Answered to SENDTOURNAMENTINFO as the reply's text, byte for byte
    // and unchecked, in place of a reply built from TournamentFile: how
    // tests serve cut, oversized or otherwise hostile documents.
    QString ReplyTextFile;
    QString JournalFile;
    // Faults, applied to every Every-th request (1: every request), or,
    // with FailFirst above 0, to the first FailFirst requests only. A
    // dropped request is neither journaled nor answered; a failure code is
    // answered without journaling; a delay holds back the reply of a request
    // that was journaled. With Rotate each faulty request gets one fault of
    // those set, in turn: the failure code, the delay, the drop.
    int FailCode = 0;
    // Matches the host does not have: a SENDUPDATE that names one of them
    // is refused as a whole (result 2, the message names the match) and
    // nothing of it is journaled.
    std::vector<int> MissingMatches;
    int DelayMs = 0;
    bool Drop = false;
    int Every = 1;
    int FailFirst = 0;
    bool Rotate = false;
};

class TFixtraHost {
public:
    explicit TFixtraHost(const TFixtraHostOptions &options);
    ~TFixtraHost();

    // Reads the tournament file (or the reply text) and packs the reply to
    // SENDTOURNAMENTINFO once, so that each fetch is served from those
    // bytes; opens the journal. The error text on failure.
    bool Prepare(QString &error);
    // The reply frame to one request frame's body; empty with drop set
    // when the connection is to be closed unanswered. The request is read
    // as far as its envelope until its password is known to be right.
    // Raises on a broken or oversized request.
    QByteArray Answer(const QByteArray &body, bool &drop);
    // Serves one accepted connection; its Abort ends the wait for the
    // request.
    void Serve(TFXMCListener::TConnection &connection);

    QString TournamentCode() const { return FTournamentCode; }

private:
    // The faults of one request.
    struct TFaults {
        int FailCode = 0;
        int DelayMs = 0;
        bool Drop = false;
    };
    TFaults FaultsOf(long long number) const;
    void Journal(const QString &action, TFXMCXml &request, long long number);
    // The host's ID of a record made at the station: a GUID seen before
    // gets the ID it got then.
    int RecordID(const QString &guid);
    void AddRecordIDs(TFXMCXml &request, TFXMCXml &reply);
    // The first match of the update the host does not have; 0: none.
    int MissingMatchOf(TFXMCXml &request) const;
    bool ReadTournament(QString &error);

    TFixtraHostOptions FOptions;
    QString FTournamentCode;
    // The whole frame answered to SENDTOURNAMENTINFO, packed at Prepare
    // (shared by every connection, never changed after).
    QByteArray FTournamentFrame;
    // Guards the journal.
    std::mutex FLock;
    QFile FJournal;
    std::atomic<long long> FRequests{0};
    std::mutex FIDLock;
    std::map<QString, int> FRecordIDs;
    int FNextID = 1000000;
};
