// sample-tournament --sport judo|badminton [--players N] [--seed S] --out FILE
// Writes a sample tournament as the host sends it in its reply to
// SENDTOURNAMENTINFO (UTF-8 with byte-order mark and declaration line),
// for fixtra-host --tournament FILE. The same options give the same file.
// Exit codes: 0 written, 1 the file could not be written, 2 bad options.

#include "tools/sample-tournament/sample_tournament.h"

#include "common/c_numbers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

// Returns the exit code for bad options, so a check can report and leave main in one statement.
int Fail(const QString &text)
{
    std::fprintf(stderr, "sample-tournament: %s\n", qPrintable(text));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // On Unix the constructor takes over the locale of the environment, so the number rule is set
    // only after it.
    QCoreApplication app(argc, argv);
    // Numbers in files the C way, whatever LANG says.
    UseCNumbersInFiles();
    QCoreApplication::setApplicationName(QStringLiteral("sample-tournament"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a sample tournament document for the test host."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("sport"), QStringLiteral("judo or badminton."), QStringLiteral("SPORT")},
        {QStringLiteral("players"),
         QStringLiteral("Number of players, %1 to %2 (judo %3, badminton %4 when not given).")
             .arg(SampleMinPlayers)
             .arg(SampleMaxPlayers)
             .arg(SampleJudoPlayers)
             .arg(SampleBadmintonPlayers),
         QStringLiteral("N")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the sample (a whole number, 1 when not given)."),
         QStringLiteral("S"), QStringLiteral("1")},
        {QStringLiteral("out"), QStringLiteral("The document file to write."), QStringLiteral("FILE")},
    });
    // parse() leaves errors and --help to the code below, where process() would end the program
    // itself with code 1 on a bad option; here that has to be 2.
    if (!parser.parse(app.arguments()))
        return Fail(parser.errorText());
    // showHelp() ends the program, so --help works without --sport and --out.
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty())
        return Fail(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    // Has no initial value: the two known names set it and the other branches return.
    TSampleSport sport;
    const QString sportName = parser.value(QStringLiteral("sport"));
    if (sportName == u"judo")
        sport = TSampleSport::Judo;
    else if (sportName == u"badminton")
        sport = TSampleSport::Badminton;
    else if (sportName.isEmpty())
        return Fail(QStringLiteral("--sport is required (judo or badminton)"));
    else
        return Fail(QStringLiteral("--sport must be judo or badminton, not \"%1\"").arg(sportName));

    TSampleOptions options;
    // Without the option Players keeps its default, and SamplePlayerCount picks the sport's usual
    // number when it is not above 0. A given number out of range is refused here, as
    // SamplePlayerCount would quietly clamp it.
    if (parser.isSet(QStringLiteral("players"))) {
        bool ok = false;
        options.Players = parser.value(QStringLiteral("players")).toInt(&ok);
        if (!ok || options.Players < SampleMinPlayers || options.Players > SampleMaxPlayers)
            return Fail(
                QStringLiteral("--players needs a number from %1 to %2").arg(SampleMinPlayers).arg(SampleMaxPlayers));
    }
    bool seedOk = false;
    // An absent --seed arrives as the parser's default of 1, so it needs no case of its own.
    options.Seed = parser.value(QStringLiteral("seed")).toULongLong(&seedOk);
    if (!seedOk)
        return Fail(QStringLiteral("--seed needs a whole number of at least 0"));

    const QString out = parser.value(QStringLiteral("out"));
    if (out.isEmpty())
        return Fail(QStringLiteral("--out is required"));

    const QByteArray document = WriteSampleDocument(sport, options);
    QSaveFile file(out);
    // QSaveFile writes to a temporary file that commit() puts in place, so a failed or short write
    // leaves an existing file as it was. The order matters: commit() runs only after a full write.
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit()) {
        std::fprintf(stderr, "sample-tournament: cannot write %s: %s\n", qPrintable(out),
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
