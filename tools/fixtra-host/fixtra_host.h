#pragma once
// A stand-in for the Fixtra host: answers LOGIN, SENDTOURNAMENTINFO,
// SENDUPDATE, ADDRECORD and PING on the host link, one connection at a
// time, and can inject faults for tests.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

class TFXMCXml;
class TSimpleXML;
class TXMLNode;
class QTcpSocket;

struct TFixtraHostOptions {
    QString Address = QStringLiteral("127.0.0.1");
    int Port = 9901;
    QString Password;
    QString TournamentFile;
    QString JournalFile;
    // Faults, applied to every Every-th request (1: every request).
    int FailCode = 0;
    int DelayMs = 0;
    bool Drop = false;
    int Every = 1;
};

class TFixtraHost {
public:
    explicit TFixtraHost(const TFixtraHostOptions &options);
    ~TFixtraHost();

    // Reads the tournament file and opens the journal; the error text on
    // failure.
    bool Prepare(QString &error);
    // The reply text to one request text; empty with drop set when the
    // connection is to be closed unanswered.
    QByteArray Answer(const QByteArray &requestText, bool &drop);
    // Serves one accepted connection.
    void Serve(QTcpSocket &socket);

    QString TournamentCode() const { return FTournamentCode; }

private:
    void Journal(const QString &action, TFXMCXml &request);
    void AddRecordIDs(TFXMCXml &request, TFXMCXml &reply);
    void CopyTournament(TXMLNode *tournament);

    TFixtraHostOptions FOptions;
    std::unique_ptr<TSimpleXML> FTournament;
    // The nodes whose children make up the Tournament group of the reply.
    TXMLNode *FTournamentContent = nullptr;
    QString FTournamentCode;
    QFile FJournal;
    long long FRequests = 0;
    int FNextID = 1000000;
};
