// The built station started as a program: from its program folder,
// headless, with user folders of its own, against the test host serving a
// sample judo tournament. It is driven through its test drive (the
// standard input, FXNETWORK_TEST_DRIVE=1): the login, the scoreboard's
// buzzer and the close, as an operator would through the windows.

#include "hostlink/wire/fxmc_base.h"
#include "hostlink/wire/fxmc_xml.h"
#include "support/child_lifetime.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int StepTimeoutMs = 60000;
const QString Password = QStringLiteral("fixtra");

// The program's own output, read as it comes.
class TProgram {
public:
    QProcess Process;
    QByteArray Out;

    TProgram() { child_lifetime::EndWithTest(Process); }

    // The next line of the standard output that starts with prefix (the
    // lines before it are passed); empty when none comes in time.
    QString LineStartingWith(const QString &prefix, int timeoutMs = StepTimeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            for (qsizetype end = Out.indexOf('\n'); end >= 0; end = Out.indexOf('\n')) {
                const QString line = QString::fromUtf8(Out.left(end)).trimmed();
                Out.remove(0, end + 1);
                if (line.startsWith(prefix))
                    return line;
            }
            if (deadline.hasExpired() || Process.state() == QProcess::NotRunning)
                return QString();
            Process.waitForReadyRead(100);
            Out += Process.readAllStandardOutput();
        }
    }

    // Repeats a command until it is answered "ok" (what it needs may come
    // later, as the rows of a tournament being fetched).
    bool CommandUntilOk(const QString &command, int timeoutMs = StepTimeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired() && Process.state() != QProcess::NotRunning) {
            Process.write((command + QLatin1Char('\n')).toUtf8());
            const QString answer = NextAnswer(std::max<qint64>(1, deadline.remainingTime()));
            if (answer.startsWith(QLatin1String("ok")))
                return true;
            Process.waitForReadyRead(100);
        }
        return false;
    }

    // The next "ok ..." or "error ..." line.
    QString NextAnswer(int timeoutMs = StepTimeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            for (qsizetype end = Out.indexOf('\n'); end >= 0; end = Out.indexOf('\n')) {
                const QString line = QString::fromUtf8(Out.left(end)).trimmed();
                Out.remove(0, end + 1);
                if (line.startsWith(QLatin1String("ok")) || line.startsWith(QLatin1String("error")))
                    return line;
            }
            if (deadline.hasExpired() || Process.state() == QProcess::NotRunning)
                return QString();
            Process.waitForReadyRead(100);
            Out += Process.readAllStandardOutput();
        }
    }

    // Sends one command of the test drive and returns its answer.
    bool Run(const QString &command) { return NextAnswerOf(command).startsWith(QLatin1String("ok")); }
    QString NextAnswerOf(const QString &command)
    {
        Process.write((command + QLatin1Char('\n')).toUtf8());
        return NextAnswer();
    }

    ~TProgram()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished(10000);
        }
    }
};

// The user folders of a run: configuration, data, runtime, cache and home,
// all inside one temporary folder.
QProcessEnvironment OwnUserFolders(const QTemporaryDir &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QDir dir(root.path());
    for (const char *name : {"config", "data", "runtime", "cache", "home"})
        dir.mkpath(QString::fromLatin1(name));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// The libraries the process has mapped.
QString MappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(maps.readAll());
}

// A PING to the station's listener from a client of our own.
struct TPing {
    bool Replied = false;
    int Result = 0;
};
TPing Ping(int port, const QString &password)
{
    TFXMCBase client;
    client.SetServerName(QStringLiteral("127.0.0.1"));
    client.SetServerPort(port);
    client.SetTimeout(10000);
    client.SetPassword(password);
    TFXMCXml request(QStringLiteral("PING"), password, QString());
    TFXMCXml reply;
    TPing ping;
    ping.Replied = client.SendXml(request, reply) || reply.HasRoot();
    ping.Result = ping.Replied ? ReplyResultCode(reply) : 0;
    return ping;
}

// What a sanitizer writes when it finds a fault.
bool HasSanitizerReport(const QString &text)
{
    static const QRegularExpression report(
        QStringLiteral("ERROR: [A-Za-z]+Sanitizer|runtime error:|WARNING: ThreadSanitizer"));
    return report.match(text).hasMatch();
}

} // namespace

TEST(StationProgram, StartsLogsInAnswersPlaysTheBuzzerAndEndsCleanly)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QProcessEnvironment env = OwnUserFolders(root);

    // A small judo sample and the test host serving it on a free port.
    const QString tournament = root.filePath(QStringLiteral("sample-judo.xml"));
    QProcess sample;
    sample.setProcessEnvironment(env);
    sample.start(QStringLiteral(FX_SAMPLE_TOURNAMENT),
                 {QStringLiteral("--sport"), QStringLiteral("judo"), QStringLiteral("--players"), QStringLiteral("40"),
                  QStringLiteral("--out"), tournament});
    ASSERT_TRUE(sample.waitForFinished(StepTimeoutMs));
    ASSERT_EQ(sample.exitCode(), 0) << sample.readAllStandardError().constData();

    TProgram host;
    host.Process.setProcessEnvironment(env);
    host.Process.start(QStringLiteral(FX_FIXTRA_HOST),
                       {QStringLiteral("--address"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                        QStringLiteral("0"), QStringLiteral("--password"), Password, QStringLiteral("--tournament"),
                        tournament});
    const QString listening = host.LineStartingWith(QStringLiteral("listening on "));
    ASSERT_FALSE(listening.isEmpty()) << host.Process.readAllStandardError().constData();
    const int hostPort = listening.mid(13).toInt();

    // The settings of an earlier run: the scoreboard's sound 2 (a station
    // that has none stored plays no sound).
    const QString settingsPath = root.filePath(QStringLiteral("config/Pelmora/RA Zuvevuv.conf"));
    QDir().mkpath(QFileInfo(settingsPath).path());
    {
        QFile settings(settingsPath);
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nJudosound=2\n");
    }

    // The station from its program folder, the working folder elsewhere.
    QProcessEnvironment stationEnv = env;
    stationEnv.insert(QStringLiteral("FXNETWORK_TEST_DRIVE"), QStringLiteral("1"));
    stationEnv.insert(QStringLiteral("FXNETWORK_LISTEN_PORT"), QStringLiteral("0"));
    stationEnv.insert(QStringLiteral("FXNETWORK_HOST_PORT"), QString::number(hostPort));
    TProgram station;
    station.Process.setProcessEnvironment(stationEnv);
    station.Process.setWorkingDirectory(root.path());
    station.Process.start(QDir(QStringLiteral(FX_PROGRAM_DIR)).filePath(QStringLiteral("fxnetwork")), {});
    ASSERT_TRUE(station.Process.waitForStarted(StepTimeoutMs));
    const qint64 pid = station.Process.processId();

    // The listener answers: before the login a PING is refused for its
    // password, after it the host's password is accepted.
    const QString portAnswer = station.NextAnswerOf(QStringLiteral("port"));
    ASSERT_TRUE(portAnswer.startsWith(QLatin1String("ok port "))) << portAnswer.toStdString();
    const int stationPort = portAnswer.mid(8).toInt();
    ASSERT_GT(stationPort, 0);
    const TPing before = Ping(stationPort, Password);
    EXPECT_TRUE(before.Replied);
    EXPECT_NE(before.Result, FXMC_RESULT_OK);

    // The login through its dialog, then the fetched tournament's first
    // scheduled contest on the scoreboard and its buzzer.
    ASSERT_TRUE(station.Run(QStringLiteral("click Login")));
    ASSERT_TRUE(station.CommandUntilOk(QStringLiteral("type edtFXServer 127.0.0.1")));
    ASSERT_TRUE(station.Run(QStringLiteral("type edtPassword ") + Password));
    ASSERT_TRUE(station.Run(QStringLiteral("click OK")));
    ASSERT_TRUE(station.CommandUntilOk(QStringLiteral("select lvMatch1 0")));
    const TPing after = Ping(stationPort, Password);
    EXPECT_TRUE(after.Replied);
    EXPECT_EQ(after.Result, FXMC_RESULT_OK);

    EXPECT_FALSE(MappedFiles(pid).contains(QLatin1String("libfxsound.so")));
    ASSERT_TRUE(station.Run(QStringLiteral("click Scoreboard")));
    ASSERT_TRUE(station.CommandUntilOk(QStringLiteral("click Buzzer")));
    // The buzzer is played once the click's call returns: the next answer
    // comes after it.
    ASSERT_TRUE(station.Run(QStringLiteral("port")));
    const QString mapped = MappedFiles(pid);
    EXPECT_TRUE(mapped.contains(QDir(QStringLiteral(FX_PROGRAM_DIR)).filePath(QStringLiteral("libfxsound.so"))));
    EXPECT_TRUE(mapped.contains(QLatin1String("/imageformats/")));

    // Told to close, it ends by itself and cleanly.
    ASSERT_TRUE(station.Run(QStringLiteral("close")));
    ASSERT_TRUE(station.Process.waitForFinished(StepTimeoutMs));
    EXPECT_EQ(station.Process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(station.Process.exitCode(), 0);
    const QString errors = QString::fromUtf8(station.Process.readAllStandardError());
    EXPECT_FALSE(HasSanitizerReport(errors)) << errors.toStdString();
    // Its settings went back to the run's own configuration folder.
    QFile settings(settingsPath);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray stored = settings.readAll();
    EXPECT_TRUE(stored.contains("FXServer=127.0.0.1")) << stored.constData();
    EXPECT_TRUE(stored.contains("Judosound=2")) << stored.constData();

    // The daily log, in the run's own data folder: the start, the login
    // and the end, and no error.
    const QDir logFolder(root.filePath(QStringLiteral("data/Pelmora/Fixtra Network/Log")));
    const QStringList logs = logFolder.entryList({QStringLiteral("*.log")}, QDir::Files);
    ASSERT_EQ(logs.size(), 1) << logFolder.path().toStdString();
    QFile logFile(logFolder.filePath(logs.first()));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(logFile.readAll());
    EXPECT_TRUE(log.contains(QLatin1String("Fixtra Network Started"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("Login OK"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("Fixtra Network Stopped"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("ERROR"), Qt::CaseInsensitive)) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("FAILED"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("could not"), Qt::CaseInsensitive)) << log.toStdString();
}

TEST(StationProgram, WritesNumbersTheCWayUnderACommaDecimalLocaleAndShowsThemTheDesksWay)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QProcessEnvironment env = OwnUserFolders(root);
    // A German desk: every category from LANG (scripts/setup.sh makes the
    // locale).
    for (const char *name : {"LC_ALL", "LC_NUMERIC", "LC_CTYPE", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("FXNETWORK_TEST_DRIVE"), QStringLiteral("1"));
    env.insert(QStringLiteral("FXNETWORK_LISTEN_PORT"), QStringLiteral("0"));
    TProgram station;
    station.Process.setProcessEnvironment(env);
    station.Process.setWorkingDirectory(root.path());
    station.Process.start(QDir(QStringLiteral(FX_PROGRAM_DIR)).filePath(QStringLiteral("fxnetwork")), {});
    ASSERT_TRUE(station.Process.waitForStarted(StepTimeoutMs));
    // Files get "0.5"; the screen shows "0,5".
    EXPECT_EQ(station.NextAnswerOf(QStringLiteral("numbers")), QStringLiteral("ok numbers 0.5 0,5"));
    ASSERT_TRUE(station.Run(QStringLiteral("close")));
    ASSERT_TRUE(station.Process.waitForFinished(StepTimeoutMs));
    EXPECT_EQ(station.Process.exitCode(), 0);
}
