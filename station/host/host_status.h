#pragma once
// THostStatus: what the station shows of its traffic with the Fixtra host,
// in one place: the status bar's connection button, its word on sending and
// the refresh's busy bar with "Cancel"; the warning bar with "Retry"; the
// notice balloon; the journal notices after a login; the question at close.
// It takes the session (the sender, the journals, the notifier, the host
// link) and the frame it is shown in; the frame only places it (Place) and
// hands it the frame's two input switches of a refresh.
//
// The warning bar never moves what is under the cursor: it lies over the
// strip the frame names (the caption strip above the pages) instead of
// taking room in the layout, so a click meant for a list row still lands
// on that row after the bar appeared.
//
// Main thread only; the sender and the journals reach it through their
// OnProcess and OnJournalChanged events, which this object assigns and
// clears.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;
class TImageList;
class TImageListPicture;
class TMCSendThread;
class TNoticeBalloon;
class TStationSession;
struct TFrameReceived;
struct TRefreshResult;

// What the frame does while the tournament is fetched and imported.
struct THostStatusFrame {
    // false: the frame takes no input but the status bar's busy bar and
    // "Cancel" (a fetch begins); true: it takes input again.
    std::function<void(bool)> SetFetchInput;
    // The import begins: the frame takes no input at all.
    std::function<void()> BeginImportInput;
};

class THostStatus : public QObject {
public:
    // Pictures of the small image list.
    static constexpr int ImageWarning = 85;
    static constexpr int ImageConnectionIdle = 264;
    static constexpr int ImageConnectionBusy = 265;
    // The text of the warning bar while sends fail.
    static QString UndeliveredWarning();
    // Its text while the send journal cannot be written (the reason is
    // the system's word).
    static QString JournalUnwritableWarning(const QString &AReason);
    // Its text while the journal's lines are in the file but the disk
    // reported an error making them durable.
    static QString JournalNotDurableWarning(const QString &AReason);
    // What the status bar and the notice say while the sender has stopped
    // after its failed sends in a row.
    static QString SendingStoppedNotice(int AWaiting);
    // The question asked at close while changes wait: kept in the send
    // journal and sent at the next login, or (lost) not kept there; kept,
    // but with the disk's error (ADiskError) when it could not make them
    // durable.
    static QString UndeliveredChangesQuestion(int AWaiting, bool ALost = false, const QString &ADiskError = QString());

    // The controls are made with the frame as their parent; the small
    // image list gives the warning and connection pictures.
    THostStatus(TStationSession &ASession, QWidget &AFrame, const TImageList &ASmallImages,
                THostStatusFrame AFrameHooks);
    // Lets go of the sender's OnProcess.
    ~THostStatus() override;
    THostStatus(const THostStatus &) = delete;
    THostStatus &operator=(const THostStatus &) = delete;

    // Adds the connection button, the word on sending and the busy bar to
    // the status bar, and lays the warning bar over the strip.
    void Place(QStatusBar &AStatusBar, QWidget &AStrip);

    // Fetches and imports the tournament (after a login, "Refresh", and
    // when the judo match asks for it): the busy bar with "Cancel" while
    // the host is asked, the import's progress, the journal notices and
    // the messages of a failure after.
    void RequestTournament();
    bool Refreshing() const { return FRefreshing; }
    // The least time between two paints of the import's progress bar,
    // milliseconds: a paint more often than the screen shows it only
    // slows the import. Its first and last step always paint; 0 paints
    // every step.
    int ImportProgressPaintInterval = 15;
    // How often the busy bar shows how far the fetched reply has come, ms.
    static constexpr int FetchProgressInterval = 200;

    // The sender's status reports (sending, delivered, failed, idle).
    void SendThreadProcess(int AStatus);
    // "Retry": the sender tries again.
    void Retry();
    // How many changes wait for the host now: records, each once however
    // often it was saved, as the journal and the host count them.
    int WaitingCount() const;
    // The question to ask at close; empty when nothing waits.
    QString CloseQuestion() const;
    // Other news of the station that asks nothing (a print's), in the
    // notice balloon; a window of its own in front of the frame (a
    // report's preview, modal over it) shows it in a balloon too, where the
    // desk reads it.
    void ShowNotice(const QString &AText);

    // ---- the controls, for the frame's placing and for tests ----
    // The connection button's picture now (264 idle, 265 busy).
    int ConnectionImage() const { return FConnectionImage; }
    QToolButton *ConnectionButton() const { return dxBarBtnConnection; }
    // The warning bar, hidden until a send fails, with its text and "Retry".
    QFrame *WarningBar() const { return pnlWarning; }
    QLabel *WarningLabel() const { return lblWarning; }
    QPushButton *RetryButton() const { return btnWarningSubmit; }
    // The status bar's word on sending (empty while it goes well).
    QLabel *SendStateText() const { return lblSendState; }
    TNoticeBalloon *NoticeBalloon() const { return FNoticeBalloon; }
    // Shown while a tournament is fetched and imported.
    QLabel *RefreshProgressLabel() const { return lblRefreshProgress; }
    QProgressBar *RefreshProgressBar() const { return prgRefresh; }
    // Beside the busy bar while the tournament is fetched: ends the fetch,
    // keeping the tournament shown now.
    QPushButton *RefreshCancelButton() const { return btnRefreshCancel; }

protected:
    // Keeps the warning bar over its strip.
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void BuildControls(const TImageList &ASmallImages);
    // The status bar's word on sending and the stopped sender's notice,
    // from the sender's state and what waits now.
    void UpdateSendState();
    void PlaceWarningBar();
    // The warning bar shows what is wrong now: failed sends (with
    // "Retry") and a journal that cannot be written, each on a line.
    void UpdateWarningBar();
    void SetConnectionImage(int AImage);
    void ShowRefreshProgress(const QString &AText);
    // How far the reply has come while the tournament is fetched.
    void ShowFetchProgress(const TFrameReceived &AReceived);
    // How far the import has read: the bar and its text paint, and nothing
    // else of the frame; no other event is taken.
    void ShowImportProgress(int ADone, int ATotal);
    void HideRefreshProgress();
    void SetFetchInput(bool AEnabled);
    void BeginImportInput();
    // What a refresh did with the changes an earlier run left: the daily
    // log and the notice.
    void ReportCarriedChanges(const TRefreshResult &AResult);

    TStationSession &FSession;
    TMCSendThread &FSendThread;
    QWidget &FFrame;
    const TImageList &FSmallImages;
    THostStatusFrame FFrameHooks;

    QToolButton *dxBarBtnConnection = nullptr;
    QLabel *lblSendState = nullptr;
    QLabel *lblRefreshProgress = nullptr;
    QProgressBar *prgRefresh = nullptr;
    QPushButton *btnRefreshCancel = nullptr;
    QFrame *pnlWarning = nullptr;
    TImageListPicture *imgWarning = nullptr;
    QLabel *lblWarning = nullptr;
    QPushButton *btnWarningSubmit = nullptr;
    TNoticeBalloon *FNoticeBalloon = nullptr;
    // The strip the warning bar lies over.
    QWidget *FStrip = nullptr;

    int FConnectionImage = ImageConnectionIdle;
    // The tournaments whose kept journal the notice named in this run.
    QStringList FNamedJournals;
    // The balloon shows the stopped sender's notice (kept current).
    bool FBalloonShowsStopped = false;
    // The last send failed (until one is delivered).
    bool FSendFailed = false;
    // A refresh is running (the frame waits for the host meanwhile).
    bool FRefreshing = false;
    // Since the import's progress bar was last painted; invalid before
    // its first step.
    QElapsedTimer FImportProgressPainted;
    // Set by the busy bar's Cancel; the fetch polls it on its thread.
    std::atomic<bool> FRefreshCancel{false};
};
