#pragma once
// TfrmJudoScreen: the window in which the mat's operator runs a judo
// contest: a borderless full-screen window with large coloured buttons for
// both sides, a key for every score and clock action, a live preview of
// the public scoreboard, the next match and the step to it.
//
// The main window creates it for one scoreboard use, sets JudoMatch, shows
// it modally and, while it is open, forwards the judo match's events to
// PaintScoreboard, ToggleMatchClock, PlaySound and NewMatch. The window
// changes the judo match only through that class's operations.

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TSoundPlayer;
class TColorButton;
class TConfiguration;
class TDraw;
class TJudoMatch;
class TLink;
class TMatch;
class TScoreboardPainter;

class TfrmJudoScreen : public QDialog {
public:
    // The settings it reads (sound, golden score) and saves (golden score),
    // and the program folder with the sounds (wav/).
    TfrmJudoScreen(TConfiguration &AConfiguration, QString AProgramFolder, QWidget *AParent = nullptr);
    ~TfrmJudoScreen() override;

    // Set by the main window right after creation; not owned.
    TJudoMatch *JudoMatch = nullptr;
    // The match after the current one in the scheduled list; not owned.
    TMatch *NextMatch = nullptr;

    // ---- called by the main window's handlers of the judo match ----
    // Paints the preview from the judo match (IsPreview true).
    void PaintScoreboard();
    void ToggleMatchClock() { UpdateClockButtons(); }
    // The buzzer: the program folder + "wav\tune-" + JudoSound + ".wav", when
    // that file exists; a failure, or a machine without sound, plays
    // nothing and says nothing.
    void PlaySound();
    // Finds the next match after an Init and shows it.
    void NewMatch();
    // The next match's line beside the "Screensaver" check box, cut to the
    // room there with "…" (the whole line as its tool tip).
    void ShowNextMatchText(const QString &AText);

    // ---- how it plays and leans on the draws (replaced by tests) ----
    // Its Yes/No questions go the program's one way, AskStationQuestion
    // (views/common/messages.h).
    // Plays a sound file that exists. The system's player (sound_player.h)
    // unless replaced.
    std::function<void(const QString &)> PlaySoundFile;
    // The draw is complete (every playable match decided) and a pool
    // draw's links forward their ranked entries without questions; "Next"
    // forwards a pool that its result completes (ForwardCompletedPool,
    // model/draws/pool_forward.h). They start as the model's DrawIsReady
    // and ForwardLinkQuietly; unset, nothing is forwarded.
    std::function<bool(const TDraw *)> DrawReady;
    std::function<void(TLink *)> AutoForward;

    // ---- the controls (the tests press them) ----
    QWidget *pntScoreBoard = nullptr;
    QLabel *lblScreenSaver = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *pnlButtons = nullptr;
    QLabel *lblNextMatch = nullptr;
    QPushButton *Button14 = nullptr; // "Close"
    QCheckBox *chkGoldenScore = nullptr;
    QPushButton *BtnNextMatch = nullptr;
    QCheckBox *chkPause = nullptr;
    QPushButton *Button1 = nullptr; // "Ret/DisQ"
    QPushButton *btnPlusSec = nullptr;
    QPushButton *btnMinSec = nullptr;
    QPushButton *Button4 = nullptr; // "Buzzer"
    TColorButton *btnStart = nullptr;
    TColorButton *btnIppon1Plus = nullptr, *btnIppon1Minus = nullptr;
    TColorButton *btnWazari1Plus = nullptr, *btnWazari1Minus = nullptr;
    TColorButton *btnShido1Plus = nullptr, *btnShido1Minus = nullptr;
    TColorButton *btnHoudgreep1Start = nullptr;
    TColorButton *btnIppon2Plus = nullptr, *btnIppon2Minus = nullptr;
    TColorButton *btnWazari2Plus = nullptr, *btnWazari2Minus = nullptr;
    TColorButton *btnShido2Plus = nullptr, *btnShido2Minus = nullptr;
    TColorButton *btnHoudgreep2Start = nullptr;
    TColorButton *btnResetHoudgreep = nullptr;
    TColorButton *btnHantei1Plus = nullptr, *btnHantei1Minus = nullptr;
    TColorButton *btnHantei2Plus = nullptr, *btnHantei2Minus = nullptr;

    // The preview as last painted, and its painter.
    const QImage &Preview() const { return FPreview; }
    TScoreboardPainter &PreviewPainter() const { return *FPainter; }

    // ---- handlers ----
    void FormActivate();
    void UpdateClockButtons();
    void ApplyOpponentColor();
    void ApplyGoldenScoreOption();
    void chkGoldenScoreClick();
    void chkPauseClick();
    void btnStartClick();
    void btnHoudgreep1StartClick();
    void btnHoudgreep2StartClick();
    void BtnNextMatchClick();
    void Button1Click();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class TPreviewBox;

    void FormCreate();
    void FormResize();
    void FormKeyDown(QKeyEvent *event);
    void RenderPreview();
    void HoudGreepClick(int side);
    // Calls the judo match's operation when one is set.
    void WithMatch(void (TJudoMatch::*AOperation)());

    TConfiguration &FConfiguration;
    const QString FProgramFolder;
    QImage FPreview;
    // The preview's painter, with what it keeps between paints.
    std::unique_ptr<TScoreboardPainter> FPainter;
    std::unique_ptr<TSoundPlayer> FSound;
};
