#pragma once
// The print service of the tests. Every test runs with the print service
// pointed at a socket nobody listens on (the test main sets it), so no
// test ever reaches a printer of the machine. A test that prints starts
// its own CUPS server: cupsd as a child process with its configuration,
// socket, spool and logs in a temporary folder, and these queues:
//   "pdf"       the default: writes each job's document to PdfFile()
//               (a device of its own: the document as it came)
//   "refusing"  does not accept jobs ("Out of paper")
//   "stopped"   accepts jobs but is stopped ("Paused")
//   "slow"      takes a job and prints it until ReleaseSlow() (at most a
//               minute), to follow a job that is still printing
//   "failing"   its device fails every job ("Paper jam"): the job aborts
//               (error policy abort-job)
//   "stopping"  its device fails every job ("Paper jam") and the service
//               stops the printer, the job waiting on it (stop-printer);
//               once Mend("stopping") it prints
//   "retrying"  its device fails every job ("Paper jam", after a second)
//               and the service starts the job again at once, over and
//               over (retry-current-job)
//   "asleep"    its device does not answer: the printer says it is
//               connecting to it ("connecting-to-device", "The printer
//               is not responding.") until Wake("asleep"), then prints;
//               until GiveUp("asleep") (or two minutes), then the job
//               aborts ("The printer is not responding.", abort-job)
//   "dozing"    takes a job and prints it until DozeOff("dozing"); then
//               its device does not answer ("connecting-to-device", "The
//               printer is not responding.") until Wake("dozing"), then
//               the job completes (at most two minutes each)
//   "dragging"  retry-current-job with a device whose every try takes as
//               long as the test says: each try runs a second at least
//               (a try of its own on the service's clock), then until
//               EndTry("dragging") ends it ("Paper jam", told at the
//               try's start unless Hush("dragging"); at most two minutes
//               a try)
//   "bordered"  a printer with a driver (a PPD: A4, A5 and Letter, A4
//               its default) that cannot print a border of the paper of
//               3.5 mm left, 14.1 mm top, 10.6 mm right and 7.1 mm bottom;
//               writes each job's document to BorderedFile()
// ResumePrinter() starts a stopped printer again; CancelJobs() ends a
// queue's jobs; SetDefaultPrinter() makes a queue the service's default;
// Pause() holds the whole service still until Continue().
// The server stops with the object (and with the test process, should it
// die): nothing is configured on the machine, no daemon stays.

#include <cups/cups.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>
#include <sys/prctl.h>

// Where the tests' print service points when no server of theirs runs.
inline QByteArray DeadPrintServer()
{
    return QDir::tempPath().toUtf8() + "/fx-no-print-server/cups.sock";
}

// Points the print service of this process (every thread that asks from
// now on, and this one) at ASocket.
inline void PointPrintServiceAt(const QByteArray &ASocket)
{
    qputenv("CUPS_SERVER", ASocket);
    cupsSetServer(ASocket.constData());
}

class TPrivatePrintServer {
public:
    TPrivatePrintServer() = default;
    TPrivatePrintServer(const TPrivatePrintServer &) = delete;
    TPrivatePrintServer &operator=(const TPrivatePrintServer &) = delete;
    ~TPrivatePrintServer() { Stop(); }

    // Starts the server and points the print service at it; false with
    // Error() saying why.
    bool Start()
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
        if (cupsd.isEmpty())
            return Fail(QStringLiteral("cupsd is not installed (scripts/setup.sh installs cups-daemon)"));
        // A short path: a socket's name has room for about 100 bytes.
        FFolder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/fx-cups-XXXXXX"));
        if (!FFolder->isValid())
            return Fail(QStringLiteral("no temporary folder"));
        const QString root = FFolder->path();
        for (const char *sub : {"spool", "cache", "state", "log", "tmp", "bin/backend"})
            QDir(root).mkpath(QString::fromLatin1(sub));
        for (const char *sub : {"daemon", "notifier", "filter", "cgi-bin", "driver", "monitor"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(sub),
                        root + QStringLiteral("/bin/") + QString::fromLatin1(sub));
        // The slow queue's device: takes the job, waits until the file its
        // address names is there (a minute at most), ends.
        const QString backend = root + QStringLiteral("/bin/backend/hold");
        if (!Write(backend, "#!/bin/sh\n"
                            "if [ $# -eq 0 ]; then echo 'direct hold \"Unknown\" \"Holds\"'; exit 0; fi\n"
                            "gate=\"${DEVICE_URI#hold:}\"\ncat >/dev/null\nn=0\n"
                            "while [ ! -e \"$gate\" ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done\nexit 0\n"))
            return false;
        // The PDF queues' device: the job's document into a file (a queue
        // without filters, or whose driver passes PDF on, passes the
        // document as it came).
        const QString keep = root + QStringLiteral("/bin/backend/keep");
        if (!Write(keep, "#!/bin/sh\n"
                         "if [ $# -eq 0 ]; then echo 'direct keep \"Unknown\" \"Keeps\"'; exit 0; fi\n"
                         "out=\"${DEVICE_URI#keep:}\"\n"
                         "if [ -n \"$6\" ]; then cat \"$6\" >\"$out.part\"; else cat >\"$out.part\"; fi\n"
                         "mv \"$out.part\" \"$out\"\n"))
            return false;
        // The failing queues' device: a paper jam on every job, until the
        // file its address names is there (the printer mended).
        const QString jam = root + QStringLiteral("/bin/backend/jam");
        if (!Write(jam, "#!/bin/sh\n"
                        "if [ $# -eq 0 ]; then echo 'direct jam \"Unknown\" \"Jams\"'; exit 0; fi\n"
                        "if [ -e \"${DEVICE_URI#jam:}\" ]; then cat >/dev/null; exit 0; fi\n"
                        "echo 'ERROR: Paper jam' >&2\nexit 1\n"))
            return false;
        // The retrying queue's device: a paper jam that takes a second,
        // so that each try is a try of its own on the service's clock.
        const QString slowJam = root + QStringLiteral("/bin/backend/slowjam");
        if (!Write(slowJam, "#!/bin/sh\n"
                            "if [ $# -eq 0 ]; then echo 'direct slowjam \"Unknown\" \"Jams slowly\"'; exit 0; fi\n"
                            "echo 'ERROR: Paper jam' >&2\ncat >/dev/null\nsleep 1\nexit 1\n"))
            return false;
        // The asleep queue's device: connects and gets no answer until the
        // file its address names is there (then prints), or one that says
        // it gives up (then fails).
        const QString sleepy = root + QStringLiteral("/bin/backend/sleepy");
        if (!Write(sleepy, "#!/bin/sh\n"
                           "if [ $# -eq 0 ]; then echo 'direct sleepy \"Unknown\" \"Sleeps\"'; exit 0; fi\n"
                           "gate=\"${DEVICE_URI#sleepy:}\"\ngiveUp=\"${gate%/*}/gives-up-${gate##*/awake-}\"\n"
                           "echo 'STATE: +connecting-to-device' >&2\n"
                           "echo 'WARNING: The printer is not responding.' >&2\nn=0\n"
                           "while [ ! -e \"$gate\" ] && [ ! -e \"$giveUp\" ] && [ $n -lt 1200 ]; do\n"
                           "  sleep 0.1; n=$((n+1))\ndone\n"
                           "echo 'STATE: -connecting-to-device' >&2\n"
                           "if [ -e \"$gate\" ]; then echo 'INFO: Ready' >&2; cat >/dev/null; exit 0; fi\n"
                           "echo 'ERROR: The printer is not responding.' >&2\nexit 1\n"))
            return false;
        // The dozing queue's device: prints until the file beside its
        // address says it dozes off, then does not answer until the file
        // its address names is there.
        const QString doze = root + QStringLiteral("/bin/backend/doze");
        if (!Write(doze, "#!/bin/sh\n"
                         "if [ $# -eq 0 ]; then echo 'direct doze \"Unknown\" \"Dozes off\"'; exit 0; fi\n"
                         "gate=\"${DEVICE_URI#doze:}\"\ndozes=\"${gate%/*}/dozes-${gate##*/awake-}\"\n"
                         "cat >/dev/null\nn=0\n"
                         "while [ ! -e \"$dozes\" ] && [ $n -lt 1200 ]; do sleep 0.1; n=$((n+1)); done\n"
                         "echo 'STATE: +connecting-to-device' >&2\n"
                         "echo 'WARNING: The printer is not responding.' >&2\nn=0\n"
                         "while [ ! -e \"$gate\" ] && [ $n -lt 1200 ]; do sleep 0.1; n=$((n+1)); done\n"
                         "echo 'STATE: -connecting-to-device' >&2\necho 'INFO: Ready' >&2\nexit 0\n"))
            return false;
        // The dragging queue's device: a paper jam it tells at once (unless
        // hushed), each try failing after a second at least, once the file
        // its address names is there (taken away: the next try waits for a
        // new one).
        const QString drag = root + QStringLiteral("/bin/backend/drag");
        if (!Write(drag, "#!/bin/sh\n"
                         "if [ $# -eq 0 ]; then echo 'direct drag \"Unknown\" \"Drags\"'; exit 0; fi\n"
                         "gate=\"${DEVICE_URI#drag:}\"\n"
                         "if [ ! -e \"$gate.hushed\" ]; then echo 'ERROR: Paper jam' >&2; fi\n"
                         "cat >/dev/null\nsleep 1.2\nn=0\n"
                         "while [ ! -e \"$gate\" ] && [ $n -lt 1200 ]; do sleep 0.1; n=$((n+1)); done\n"
                         "rm -f \"$gate\"\nexit 1\n"))
            return false;
        for (const QString &program : {backend, keep, jam, slowJam, sleepy, doze, drag})
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The bordered queue's driver: it takes PDF and passes it on.
        QDir(root).mkpath(QStringLiteral("ppd"));
        if (!Write(root + QStringLiteral("/ppd/bordered.ppd"), BorderedPpd()))
            return false;
        const QByteArray r = root.toUtf8();
        FSocket = r + "/cups.sock";
        if (!Write(root + QStringLiteral("/cupsd.conf"),
                   "Listen " + FSocket +
                       "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                       "MaxJobs 0\nPreserveJobHistory Yes\n"
                       "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                       "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n") ||
            !Write(root + QStringLiteral("/cups-files.conf"),
                   "ServerRoot " + r + "\nServerBin " + r + "/bin\nDataDir /usr/share/cups\nRequestRoot " + r +
                       "/spool\nCacheDir " + r + "/cache\nStateDir " + r + "/state\nTempDir " + r + "/tmp\nAccessLog " +
                       r + "/log/access_log\nErrorLog " + r + "/log/error_log\nPageLog " + r +
                       "/log/page_log\nFileDevice Yes\nSystemGroup root\nSandboxing relaxed\n") ||
            !Write(root + QStringLiteral("/printers.conf"),
                   "<DefaultPrinter pdf>\nInfo PDF file\nDeviceURI keep:" + r +
                       "/out.pdf\nState Idle\nAccepting Yes\n</DefaultPrinter>\n"
                       "<Printer refusing>\nDeviceURI file:///dev/null\nState Idle\nStateMessage Out of paper\n"
                       "Accepting No\n</Printer>\n"
                       "<Printer stopped>\nDeviceURI file:///dev/null\nState Stopped\nStateMessage Paused\n"
                       "Accepting Yes\n</Printer>\n"
                       "<Printer slow>\nDeviceURI hold:" +
                       r +
                       "/release-slow\nState Idle\nAccepting Yes\n</Printer>\n"
                       "<Printer failing>\nDeviceURI jam:/never\nState Idle\nAccepting Yes\n"
                       "ErrorPolicy abort-job\n</Printer>\n"
                       "<Printer stopping>\nDeviceURI jam:" +
                       r +
                       "/mended-stopping\nState Idle\nAccepting Yes\nErrorPolicy stop-printer\n</Printer>\n"
                       "<Printer retrying>\nDeviceURI slowjam:/retrying\nState Idle\nAccepting Yes\n"
                       "ErrorPolicy retry-current-job\n</Printer>\n"
                       "<Printer asleep>\nDeviceURI sleepy:" +
                       r +
                       "/awake-asleep\nState Idle\nAccepting Yes\nErrorPolicy abort-job\n</Printer>\n"
                       "<Printer dozing>\nDeviceURI doze:" +
                       r +
                       "/awake-dozing\nState Idle\nAccepting Yes\nErrorPolicy abort-job\n</Printer>\n"
                       "<Printer dragging>\nDeviceURI drag:" +
                       r +
                       "/end-try-dragging\nState Idle\nAccepting Yes\nErrorPolicy retry-current-job\n</Printer>\n"
                       "<Printer bordered>\nDeviceURI keep:" +
                       r + "/bordered.pdf\nState Idle\nAccepting Yes\n</Printer>\n"))
            return false;

        FProcess = std::make_unique<QProcess>();
        FProcess->setProcessChannelMode(QProcess::MergedChannels);
        FProcess->setStandardOutputFile(root + QStringLiteral("/log/stdout"));
        // The server ends with the test process, however that ends.
        FProcess->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        FProcess->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                                QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
        if (!FProcess->waitForStarted(60000))
            return Fail(QStringLiteral("cupsd did not start: ") + FProcess->errorString());
        // Ready when it answers on its socket; bounded.
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (FProcess->state() != QProcess::Running)
                return Fail(QStringLiteral("cupsd stopped: ") + Log());
            if (QFileInfo::exists(QString::fromUtf8(FSocket))) {
                http_t *http =
                    httpConnect2(FSocket.constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr);
                if (http) {
                    httpClose(http);
                    break;
                }
            }
            if (clock.elapsed() > 60000)
                return Fail(QStringLiteral("cupsd did not answer: ") + Log());
            QThread::msleep(20);
        }
        PointPrintServiceAt(FSocket);
        return true;
    }

    void Stop()
    {
        if (FProcess) {
            PointPrintServiceAt(DeadPrintServer());
            FProcess->terminate();
            if (!FProcess->waitForFinished(10000)) {
                FProcess->kill();
                FProcess->waitForFinished(5000);
            }
            FProcess.reset();
        }
        FFolder.reset();
    }

    // Starts the printer AName again (as an operator would after a jam);
    // false when the service refused.
    static bool ResumePrinter(const char *AName)
    {
        const QByteArray uri = QByteArray("ipp://localhost/printers/") + AName;
        ipp_t *request = ippNewRequest(IPP_OP_RESUME_PRINTER);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
        return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    }
    // Cancels every job of AName.
    static void CancelJobs(const char *AName) { cupsCancelJob2(CUPS_HTTP_DEFAULT, AName, CUPS_JOBID_ALL, 0); }
    // Makes AName the service's default printer; false when it refused.
    static bool SetDefaultPrinter(const char *AName)
    {
        const QByteArray uri = QByteArray("ipp://localhost/printers/") + AName;
        ipp_t *request = ippNewRequest(IPP_OP_CUPS_SET_DEFAULT);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
        return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
    }

    // The slow queue finishes its jobs from now on; HoldSlow() holds the
    // next ones again.
    void ReleaseSlow() const { Touch(QStringLiteral("release-slow")); }
    void HoldSlow() const { QFile::remove(Folder() + QStringLiteral("/release-slow")); }
    // The stopping queue's device prints from now on (after
    // ResumePrinter); Unmend() makes it jam again.
    void Mend(const char *AName) const { Touch(QStringLiteral("mended-") + QString::fromLatin1(AName)); }
    void Unmend(const char *AName) const
    {
        QFile::remove(Folder() + QStringLiteral("/mended-") + QString::fromLatin1(AName));
    }
    // The asleep (dozing) queue answers from now on; Sleep() makes it
    // sleep again (the dozing one prints until it dozes off).
    void Wake(const char *AName) const { Touch(QStringLiteral("awake-") + QString::fromLatin1(AName)); }
    void Sleep(const char *AName) const
    {
        QFile::remove(Folder() + QStringLiteral("/awake-") + QString::fromLatin1(AName));
        QFile::remove(Folder() + QStringLiteral("/gives-up-") + QString::fromLatin1(AName));
        QFile::remove(Folder() + QStringLiteral("/dozes-") + QString::fromLatin1(AName));
    }
    // The dozing queue's device stops answering in the job it prints (and
    // in every next one, until Sleep()).
    void DozeOff(const char *AName) const { Touch(QStringLiteral("dozes-") + QString::fromLatin1(AName)); }
    // The asleep queue's device gives up on the job it waits with (and on
    // every next one, until Sleep()): the job aborts.
    void GiveUp(const char *AName) const { Touch(QStringLiteral("gives-up-") + QString::fromLatin1(AName)); }
    // Ends the dragging queue's try that runs (or the next one) with a jam.
    void EndTry(const char *AName) const { Touch(QStringLiteral("end-try-") + QString::fromLatin1(AName)); }
    // The dragging queue's next tries say nothing of their jam (a device
    // that tells nothing while it tries) until Unhush().
    void Hush(const char *AName) const
    {
        Touch(QStringLiteral("end-try-") + QString::fromLatin1(AName) + QStringLiteral(".hushed"));
    }
    void Unhush(const char *AName) const
    {
        QFile::remove(Folder() + QStringLiteral("/end-try-") + QString::fromLatin1(AName) + QStringLiteral(".hushed"));
    }

    // Holds the service still, every request waiting on it, until
    // Continue() (a print service slow to answer); false when it could not.
    bool Pause() const { return FProcess && ::kill(static_cast<pid_t>(FProcess->processId()), SIGSTOP) == 0; }
    bool Continue() const { return FProcess && ::kill(static_cast<pid_t>(FProcess->processId()), SIGCONT) == 0; }

    QString Error() const { return FError; }
    QString Folder() const { return FFolder ? FFolder->path() : QString(); }
    // What the "pdf" queue wrote of its last job.
    QString PdfFile() const { return Folder() + QStringLiteral("/out.pdf"); }
    // What the "bordered" queue wrote of its last job.
    QString BorderedFile() const { return Folder() + QStringLiteral("/bordered.pdf"); }
    QString Log() const
    {
        QFile file(Folder() + QStringLiteral("/log/error_log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(4000)) : QString();
    }

private:
    // A driver that takes PDF as it is, with three papers and a printable
    // area inside each (points from the lower left corner).
    static QByteArray BorderedPpd()
    {
        QByteArray ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                         "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"BORDERED.PPD\"\n"
                         "*Manufacturer: \"Tests\"\n*Product: \"(Bordered)\"\n*ModelName: \"Bordered\"\n"
                         "*ShortNickName: \"Bordered\"\n*NickName: \"Bordered\"\n*PSVersion: \"(3010.000) 0\"\n"
                         "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
                         "*FileSystem: False\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
                         "*cupsFilter: \"application/pdf 0 -\"\n";
        struct TPaper {
            const char *Name;
            int Width;
            int Height;
        };
        const TPaper papers[] = {{"A4", 595, 842}, {"A5", 420, 595}, {"Letter", 612, 792}};
        for (const char *option : {"PageSize", "PageRegion"}) {
            ppd += QByteArray("*OpenUI *") + option + ": PickOne\n*OrderDependency: 10 AnySetup *" + option +
                   "\n*Default" + option + ": A4\n";
            for (const TPaper &paper : papers)
                ppd += QByteArray("*") + option + " " + paper.Name + ": \"<</PageSize[" +
                       QByteArray::number(paper.Width) + " " + QByteArray::number(paper.Height) +
                       "]>>setpagedevice\"\n";
            ppd += QByteArray("*CloseUI: *") + option + "\n";
        }
        ppd += "*DefaultImageableArea: A4\n";
        for (const TPaper &paper : papers)
            ppd += QByteArray("*ImageableArea ") + paper.Name + ": \"10 20 " + QByteArray::number(paper.Width - 30) +
                   " " + QByteArray::number(paper.Height - 40) + "\"\n";
        ppd += "*DefaultPaperDimension: A4\n";
        for (const TPaper &paper : papers)
            ppd += QByteArray("*PaperDimension ") + paper.Name + ": \"" + QByteArray::number(paper.Width) + " " +
                   QByteArray::number(paper.Height) + "\"\n";
        return ppd;
    }
    void Touch(const QString &AName) const
    {
        QFile file(Folder() + u'/' + AName);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    bool Fail(const QString &AError)
    {
        FError = AError;
        return false;
    }
    bool Write(const QString &AFileName, const QByteArray &AData)
    {
        QFile file(AFileName);
        if (file.open(QIODevice::WriteOnly) && file.write(AData) == AData.size())
            return true;
        return Fail(QStringLiteral("cannot write ") + AFileName);
    }

    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<QProcess> FProcess;
    QByteArray FSocket;
    QString FError;
};

// One server for a suite of tests: started before its first test
// (SetUpTestSuite), stopped after its last (TearDownTestSuite), so that
// the suites without one see no printer at all.
inline std::unique_ptr<TPrivatePrintServer> &SuitePrintServer()
{
    static std::unique_ptr<TPrivatePrintServer> server;
    return server;
}
inline QString &SuitePrintServerError()
{
    static QString error;
    return error;
}
inline void StartSuitePrintServer()
{
    SuitePrintServer() = std::make_unique<TPrivatePrintServer>();
    SuitePrintServerError() = SuitePrintServer()->Start() ? QString() : SuitePrintServer()->Error();
}
inline void StopSuitePrintServer()
{
    SuitePrintServer().reset();
}
