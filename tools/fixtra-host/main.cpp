// fixtra-host --port N --password P [--address A] [--tournament FILE]
//             [--reply-text FILE] [--journal FILE] [--fail-code C] [--delay-ms MS] [--drop]
//             [--every N | --fail-first K] [--rotate]
// Listens on A:N (127.0.0.1:9901 by default), prints "listening on PORT"
// when ready and serves until killed, connections side by side (64 at
// once, 4 from any one address; more wait their turn).

#include "tools/fixtra-host/fixtra_host.h"

#include "common/c_numbers.h"
#include "hostlink/wire/fxmc_listener.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>

#include <cstdio>
#include <memory>

namespace {

// An option the user left out returns true and leaves out as it was, so the default in
// TFixtraHostOptions stands; the parser's own default for port serves the help text only, as isSet
// is false for it. A bad value prints a message and returns false, with out still unchanged:
// "--every 0" fails against its min of 1.
bool ReadInt(const QCommandLineParser &parser, const QString &name, int min, int &out)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    // toInt gives 0 for text that is no number or does not fit an int. With a min of 0 that would
    // pass as a real value, so ok has to be tested as well.
    if (!ok || value < min) {
        std::fprintf(stderr, "fixtra-host: --%s needs a number of at least %d\n", qPrintable(name), min);
        return false;
    }
    out = value;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Numbers in files the C way, whatever LANG says.
    UseCNumbersInFiles();
    QCoreApplication::setApplicationName(QStringLiteral("fixtra-host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A stand-in for the Fixtra host on the host link."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("port"), QStringLiteral("TCP port to listen on (0: any free port)."), QStringLiteral("N"),
         QStringLiteral("9901")},
        {QStringLiteral("address"), QStringLiteral("Address to listen on."), QStringLiteral("A"),
         QStringLiteral("127.0.0.1")},
        {QStringLiteral("password"), QStringLiteral("The password callers must present."), QStringLiteral("P")},
        {QStringLiteral("tournament"), QStringLiteral("Tournament document answered to SENDTOURNAMENTINFO."),
         QStringLiteral("FILE")},
        {QStringLiteral("reply-text"),
         QStringLiteral("Answer SENDTOURNAMENTINFO with this file's bytes as the reply text, unchecked."),
         QStringLiteral("FILE")},
        {QStringLiteral("journal"), QStringLiteral("File that receives one JSON line per uploaded record."),
         QStringLiteral("FILE")},
        {QStringLiteral("fail-code"), QStringLiteral("Answer with this result code."), QStringLiteral("C")},
        {QStringLiteral("missing-match"),
         QStringLiteral("Refuse (result 2) an update that holds the match with this ID (repeatable)."),
         QStringLiteral("ID")},
        {QStringLiteral("delay-ms"), QStringLiteral("Wait this long before answering."), QStringLiteral("MS")},
        {QStringLiteral("drop"), QStringLiteral("Close the connection without answering.")},
        {QStringLiteral("every"), QStringLiteral("Apply the faults to every Nth request only."), QStringLiteral("N")},
        {QStringLiteral("fail-first"), QStringLiteral("Apply the faults to the first K requests only."),
         QStringLiteral("K")},
        {QStringLiteral("rotate"), QStringLiteral("Give each faulty request one of the faults set, in turn.")},
    });
    // Prints a message and ends the program on an unknown option, and serves --help the same way,
    // so the code below sees only options declared above.
    parser.process(app);

    TFixtraHostOptions options;
    if (!parser.isSet(QStringLiteral("password"))) {
        std::fprintf(stderr, "fixtra-host: --password is required\n");
        return 2;
    }
    options.Password = parser.value(QStringLiteral("password"));
    options.Address = parser.value(QStringLiteral("address"));
    options.TournamentFile = parser.value(QStringLiteral("tournament"));
    options.ReplyTextFile = parser.value(QStringLiteral("reply-text"));
    options.JournalFile = parser.value(QStringLiteral("journal"));
    // values() gives each use of the repeatable option, where value() would give just the last
    // one.
    for (const QString &id : parser.values(QStringLiteral("missing-match")))
        options.MissingMatches.push_back(id.toInt());
    options.Drop = parser.isSet(QStringLiteral("drop"));
    options.Rotate = parser.isSet(QStringLiteral("rotate"));
    // ReadInt knows a lower bound only, so the port's upper bound is tested here. The chain stops
    // at the first option that fails, so ReadInt prints one message at most. Port 0 passes and
    // leaves the choice of port to the system.
    if (!ReadInt(parser, QStringLiteral("port"), 0, options.Port) || options.Port > 65535 ||
        !ReadInt(parser, QStringLiteral("fail-code"), 0, options.FailCode) ||
        !ReadInt(parser, QStringLiteral("delay-ms"), 0, options.DelayMs) ||
        !ReadInt(parser, QStringLiteral("every"), 1, options.Every) ||
        !ReadInt(parser, QStringLiteral("fail-first"), 0, options.FailFirst))
        return 2;

    // Takes a numeric IPv4 or IPv6 address; no name lookup is made, so "localhost" is refused.
    QHostAddress address;
    if (!address.setAddress(options.Address)) {
        std::fprintf(stderr, "fixtra-host: %s is not an address\n", qPrintable(options.Address));
        return 2;
    }

    // Declared before the listener, whose callback holds a reference to it: locals go in reverse
    // order, so the listener is gone before the host is. Prepare has to succeed before Start, as a
    // connection may come in at once and needs the packed reply and the open journal.
    TFixtraHost host(options);
    QString error;
    if (!host.Prepare(error)) {
        std::fprintf(stderr, "fixtra-host: %s\n", qPrintable(error));
        return 1;
    }

    // The callback runs on the listener's worker threads, several at a time, so whatever it
    // reaches in host must stand concurrent calls.
    TFXMCListener listener([&host](TFXMCListener::TConnection &connection) { host.Serve(connection); },
                           TFXMCListener::TLimits{});
    if (!listener.Start(address, options.Port)) {
        std::fprintf(stderr, "fixtra-host: cannot listen on %s:%d\n", qPrintable(options.Address), options.Port);
        return 1;
    }
    // The port is asked of the listener, not taken from the options: with --port 0 only the
    // listener knows the number.
    std::printf("listening on %d\n", listener.Port());
    // Into a pipe stdout is buffered in blocks, so without the flush a program that waits for this
    // line would not see it while the host runs.
    std::fflush(stdout);
    // Keeps main from returning, and with it host and listener alive, while the connections are
    // served.
    return app.exec();
}
