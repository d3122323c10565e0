#pragma once
// One case of this test program run again in a process of its own, started
// for it alone: for a case that measures the whole process (its address
// space, its heap), which memory an earlier case left free, or a thread of
// an earlier case still at work, would change. The case runs whatever shard
// or filter the run that starts it has; a case named DISABLED_ is run too,
// so a case that is only a child's part need not show in the program's own
// runs.
//
//     if (!RunningAlone()) {
//         const TCaseRun run = RunCaseAlone("Suite.Case");
//         ...;
//         return;
//     }
//     // the case itself, in its own process

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct TCaseRun {
    bool Finished = false;
    int ExitCode = -1;
    QString Output;

    bool Passed() const { return Finished && ExitCode == 0 && Output.contains(QStringLiteral("[  PASSED  ] 1 test.")); }
    bool Skipped() const { return Finished && ExitCode == 0 && Output.contains(QStringLiteral("[  SKIPPED ] 1 test")); }
};

inline constexpr char CaseAloneVariable[] = "FX_TEST_CASE_ALONE";

// Whether this process was started by RunCaseAlone.
inline bool RunningAlone()
{
    return qEnvironmentVariableIsSet(CaseAloneVariable);
}

// Runs ACase ("Suite.Case") of AProgram (this one when empty) with this
// process's environment, AExtra's variables added, no GoogleTest variable
// of the run, and the GUI headless; waits for it up to two minutes.
inline TCaseRun RunCaseAlone(const QString &ACase, const QProcessEnvironment &AExtra = {}, QString AProgram = {},
                             const QString &AWorkingFolder = {})
{
    if (AProgram.isEmpty())
        AProgram = QCoreApplication::applicationFilePath();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys())
        if (name.startsWith(QStringLiteral("GTEST_")))
            environment.remove(name);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(CaseAloneVariable), ACase);
    environment.insert(AExtra);
    QProcess run;
    run.setProcessEnvironment(environment);
    if (!AWorkingFolder.isEmpty())
        run.setWorkingDirectory(AWorkingFolder);
    run.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("--gtest_filter=") + ACase};
    // A case kept out of the program's own runs ("DISABLED_Suite.Case").
    if (ACase.startsWith(QStringLiteral("DISABLED_")) || ACase.contains(QStringLiteral(".DISABLED_")))
        arguments << QStringLiteral("--gtest_also_run_disabled_tests");
    run.start(AProgram, arguments);
    TCaseRun result;
    result.Finished = run.waitForFinished(120000) && run.exitStatus() == QProcess::NormalExit;
    if (run.state() != QProcess::NotRunning) {
        run.kill();
        run.waitForFinished(5000);
    }
    result.ExitCode = run.exitCode();
    result.Output = QString::fromLocal8Bit(run.readAll());
    if (!result.Finished && run.error() == QProcess::FailedToStart)
        result.Output += run.errorString();
    return result;
}
