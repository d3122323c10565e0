// TfrmJudoScreen: the scoreboard's operator window.

#include "judo/scoreboard/judo_screen.h"

#include "judo/contest/judo_match.h"
#include "judo/scoreboard/color_button.h"
#include "judo/scoreboard/scoreboard_colors.h"
#include "judo/scoreboard/scoreboard_painter.h"
#include "judo/scoreboard/sound_player.h"

#include "model/competition/link.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/pool_forward.h"
#include "model/tournament/tournament.h"
#include "platform/colors.h"
#include "state/configuration.h"
#include "views/common/messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {

const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Silver(192, 192, 192);
const QColor Side2DesignColor(10, 98, 245); // 16081418

QFont Tahoma(int pixels, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    // Sized in pixels, not points, because the buttons have fixed pixel geometry: the text must
    // not grow with the screen's DPI.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The design's button sizes were made for Tahoma; in a wider font the
// caption's size comes down until every caption the button shows fits.
void FitCaptionsIn(QPushButton *AButton, const QStringList &ACaptions)
{
    QFont font = AButton->font();
    const int margin = AButton->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, AButton);
    auto widest = [&] {
        const QFontMetrics metrics(font);
        int w = 0;
        for (const QString &caption : ACaptions)
            w = std::max(w, metrics.horizontalAdvance(caption) + 2 * margin);
        return w;
    };
    // Comes down one pixel at a time until the widest caption and its two margins fit, or the size
    // reaches 8, where it stops even if the text is still too wide. The button needs its width and
    // a pixel-sized font beforehand; a font set in points has pixelSize -1 and is left as it is.
    while (font.pixelSize() > 8 && widest() > AButton->width())
        font.setPixelSize(font.pixelSize() - 1);
    AButton->setFont(font);
}

} // namespace

// The preview: shows the scoreboard as the window last painted it, and
// paints it afresh when its size has changed since.
class TfrmJudoScreen::TPreviewBox : public QWidget {
public:
    explicit TPreviewBox(TfrmJudoScreen *AOwner) : QWidget(AOwner), FOwner(AOwner)
    {
        // The image covers the whole box, so Qt needn't clear the background first, which could
        // flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // RenderPreview only fills the image and asks for no update, so calling it inside a paint
        // can't start a loop of paints.
        if (FOwner->FPreview.size() != size())
            FOwner->RenderPreview();
        QPainter p(this);
        p.drawImage(0, 0, FOwner->FPreview);
    }

private:
    // Not owned: the window is also this widget's parent and so outlives it.
    TfrmJudoScreen *FOwner;
};

TfrmJudoScreen::TfrmJudoScreen(TConfiguration &AConfiguration, QString AProgramFolder, QWidget *AParent)
    : QDialog(AParent, Qt::Dialog | Qt::FramelessWindowHint), FConfiguration(AConfiguration),
      FProgramFolder(std::move(AProgramFolder)), FPainter(std::make_unique<TScoreboardPainter>())
{
    // The draw's own readiness and the link's forwarding without questions,
    // unless the station or a test puts others in.
    DrawReady = DrawIsReady;
    AutoForward = ForwardLinkQuietly;
    FormCreate();
}

// Defined here, where TScoreboardPainter is a complete type, as the unique_ptr needs to delete it.
TfrmJudoScreen::~TfrmJudoScreen() = default;

// Builds the window in a fixed order: the controls with geometry and font, then the fitting of
// captions, which needs both, then the connections, and last the screen geometry, which lays out
// the preview and the panel.
void TfrmJudoScreen::FormCreate()
{
    setWindowTitle(QStringLiteral("frmJudoScreen"));
    setFont(Tahoma(11, false));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    auto colourButton = [this](const QString &caption, const QColor &colour, int x, int y, int w = 100, int h = 37,
                               int fontPixels = 16) {
        auto *b = new TColorButton(caption, colour, this);
        b->setGeometry(x, y, w, h);
        b->setFont(Tahoma(fontPixels, true));
        return b;
    };
    btnStart = colourButton(QStringLiteral("Hajime"), Lime, 194, 340);
    btnIppon1Plus = colourButton(QStringLiteral("Ippon +"), Qt::white, 28, 75);
    btnIppon1Minus = colourButton(QStringLiteral("Ippon -"), Qt::white, 134, 75);
    btnWazari1Plus = colourButton(QStringLiteral("Wazari +"), Qt::white, 28, 123);
    btnWazari1Minus = colourButton(QStringLiteral("Wazari -"), Qt::white, 134, 123);
    btnShido1Plus = colourButton(QStringLiteral("Shido +"), Qt::white, 28, 171);
    btnShido1Minus = colourButton(QStringLiteral("Shido -"), Qt::white, 134, 171);
    btnHoudgreep1Start = colourButton(QStringLiteral("Start Houd"), Qt::white, 28, 235);
    btnIppon2Plus = colourButton(QStringLiteral("Ippon +"), Side2DesignColor, 257, 75);
    btnIppon2Minus = colourButton(QStringLiteral("Ippon -"), Side2DesignColor, 363, 75);
    btnWazari2Plus = colourButton(QStringLiteral("Wazari +"), Side2DesignColor, 257, 123);
    btnWazari2Minus = colourButton(QStringLiteral("Wazari -"), Side2DesignColor, 363, 123);
    btnShido2Plus = colourButton(QStringLiteral("Shido +"), Side2DesignColor, 257, 171);
    btnShido2Minus = colourButton(QStringLiteral("Shido -"), Side2DesignColor, 363, 171);
    btnHoudgreep2Start = colourButton(QStringLiteral("Start Houd"), Side2DesignColor, 363, 235);
    btnResetHoudgreep = colourButton(QStringLiteral("Reset Houd"), Silver, 194, 290);
    btnHantei1Plus = colourButton(QStringLiteral("Hantei +"), Qt::white, 48, 16, 80, 29, 13);
    btnHantei1Minus = colourButton(QStringLiteral("Hantei -"), Qt::white, 134, 16, 80, 29, 13);
    btnHantei2Plus = colourButton(QStringLiteral("Hantei +"), Side2DesignColor, 277, 16, 80, 29, 13);
    btnHantei2Minus = colourButton(QStringLiteral("Hantei -"), Side2DesignColor, 363, 16, 80, 29, 13);
    // Hidden until ApplyGoldenScoreOption shows them, which it does while the golden score box is
    // unchecked.
    for (TColorButton *b : {btnHantei1Plus, btnHantei1Minus, btnHantei2Plus, btnHantei2Minus})
        b->hide();
    // Each button's captions, the ones the clocks give it included.
    FitCaptionsIn(btnStart, {QStringLiteral("Hajime"), QStringLiteral("Mate")});
    // Both captions are measured together, so the font keeps one size when UpdateClockButtons
    // swaps the text.
    for (TColorButton *b : {btnHoudgreep1Start, btnHoudgreep2Start})
        FitCaptionsIn(b, {QStringLiteral("Start Houd"), QStringLiteral("Stop Houd")});
    for (TColorButton *b :
         {btnIppon1Plus, btnIppon1Minus, btnWazari1Plus, btnWazari1Minus, btnShido1Plus, btnShido1Minus, btnIppon2Plus,
          btnIppon2Minus, btnWazari2Plus, btnWazari2Minus, btnShido2Plus, btnShido2Minus, btnResetHoudgreep,
          btnHantei1Plus, btnHantei1Minus, btnHantei2Plus, btnHantei2Minus})
        FitCaptionsIn(b, {b->text()});

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    {
        // The button panels in the system's colours on the black window.
        QPalette pp = Panel1->palette();
        // Children inherit the window's palette, which was made black above, so the panel needs a
        // background of its own.
        pp.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
        Panel1->setPalette(pp);
    }
    pnlButtons = new QFrame(Panel1);
    pnlButtons->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlButtons->setGeometry(0, 8, 857, 117);

    auto button = [this](const QString &caption, int x, int y) {
        auto *b = new QPushButton(caption, pnlButtons);
        b->setAutoDefault(false);
        b->move(x, y);
        b->resize(75, 25);
        return b;
    };
    Button14 = button(QStringLiteral("Close"), 451, 84);
    BtnNextMatch = button(QStringLiteral("Next"), 766, 33);
    Button1 = button(QStringLiteral("Ret/DisQ"), 16, 84);
    btnPlusSec = button(QStringLiteral("Plus 1 Sec"), 559, 84);
    btnMinSec = button(QStringLiteral("Min 1 Sec"), 640, 84);
    Button4 = button(QStringLiteral("Buzzer"), 766, 84);
    chkGoldenScore = new QCheckBox(QStringLiteral("Golden Score"), pnlButtons);
    chkGoldenScore->move(104, 88);
    chkGoldenScore->setChecked(true);
    chkPause = new QCheckBox(QStringLiteral("Screensaver"), pnlButtons);
    chkPause->move(16, 10);
    // Set before the click handler is connected, so chkPauseClick doesn't run and the match isn't
    // told of this value here.
    chkPause->setChecked(true);
    chkPause->resize(chkPause->sizeHint());

    lblNextMatch = new QLabel(pnlButtons);
    lblNextMatch->setFont(Tahoma(16, true));
    lblNextMatch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-justified: the label's right edge stays where the design puts
    // its left one, the text growing leftwards, but no further than the
    // "Screensaver" check box beside it (a longer text ends in "…").
    {
        const int right = 733 + 100;
        const int left = chkPause->geometry().right() + 1 + 8;
        lblNextMatch->setGeometry(left, 8, std::max(0, right - left), 22);
    }
    for (QPushButton *b : {Button14, BtnNextMatch, Button1, btnPlusSec, btnMinSec, Button4})
        FitCaptionsIn(b, {b->text()});

    pntScoreBoard = new TPreviewBox(this);
    lblScreenSaver = new QLabel(QStringLiteral(" ScreenSaver visible "), this);
    {
        lblScreenSaver->setFont(Tahoma(43, false));
        QPalette lp = lblScreenSaver->palette();
        lp.setColor(QPalette::WindowText, Red);
        lblScreenSaver->setPalette(lp);
        lblScreenSaver->adjustSize();
    }

    // The actions.
    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connect(btnHoudgreep1Start, &QPushButton::clicked, this, [this] { btnHoudgreep1StartClick(); });
    connect(btnHoudgreep2Start, &QPushButton::clicked, this, [this] { btnHoudgreep2StartClick(); });
    // Buttons that do one plain operation on the match, as pairs of button and member function.
    // Those that need more than the call, such as the clock buttons and the next match, have
    // handlers of their own.
    const std::pair<QPushButton *, void (TJudoMatch::*)()> operations[] = {
        {btnIppon1Plus, &TJudoMatch::IncIppon1},          {btnIppon1Minus, &TJudoMatch::DecIppon1},
        {btnWazari1Plus, &TJudoMatch::IncWazari1},        {btnWazari1Minus, &TJudoMatch::DecWazari1},
        {btnShido1Plus, &TJudoMatch::IncShido1},          {btnShido1Minus, &TJudoMatch::DecShido1},
        {btnIppon2Plus, &TJudoMatch::IncIppon2},          {btnIppon2Minus, &TJudoMatch::DecIppon2},
        {btnWazari2Plus, &TJudoMatch::IncWazari2},        {btnWazari2Minus, &TJudoMatch::DecWazari2},
        {btnShido2Plus, &TJudoMatch::IncShido2},          {btnShido2Minus, &TJudoMatch::DecShido2},
        {btnHantei1Plus, &TJudoMatch::IncHantei1},        {btnHantei1Minus, &TJudoMatch::DecHantei1},
        {btnHantei2Plus, &TJudoMatch::IncHantei2},        {btnHantei2Minus, &TJudoMatch::DecHantei2},
        {btnResetHoudgreep, &TJudoMatch::ResetHoudGreep}, {btnPlusSec, &TJudoMatch::AddSecond},
        {btnMinSec, &TJudoMatch::SubtractSecond},
    };
    for (const auto &[b, operation] : operations) {
        // A plain copy, because a lambda can't capture a structured binding before C++20. The
        // lambda takes it by value, since the table is gone when FormCreate returns.
        auto op = operation;
        // WithMatch looks up JudoMatch at the moment of the click, so a match that is set or
        // replaced after this window was built is used.
        connect(b, &QPushButton::clicked, this, [this, op] { WithMatch(op); });
    }
    connect(Button4, &QPushButton::clicked, this, [this] { PlaySound(); });
    connect(Button14, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnNextMatch, &QPushButton::clicked, this, [this] { BtnNextMatchClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The clicked signal, unlike toggled, isn't sent by setChecked; only the operator's click
    // saves the setting.
    connect(chkGoldenScore, &QCheckBox::clicked, this, [this] { chkGoldenScoreClick(); });
    connect(chkPause, &QCheckBox::clicked, this, [this] { chkPauseClick(); });

    // Every control out of the tab order: every key goes to the window.
    for (QWidget *w : findChildren<QWidget *>())
        w->setFocusPolicy(Qt::NoFocus);

    // The primary screen's full size at the origin.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the window falls back to 1024 by 768.
    const QRect area = screen ? QRect(QPoint(0, 0), screen->geometry().size()) : QRect(0, 0, 1024, 768);
    setGeometry(area);
    // A window not yet shown gets its resize event only when it is shown, so the layout is done
    // directly here.
    FormResize();

    // Without running the click handler.
    chkGoldenScore->setChecked(FConfiguration.JudoGoldenScore);
}

void TfrmJudoScreen::FormResize()
{
    // A resize can arrive before FormCreate has made these children.
    if (!pntScoreBoard || !Panel1)
        return;
    // The preview in the right half of the top half, the notice below it.
    const int w = width(), h = height();
    // On a 1920 by 1080 screen the preview is 960 by 540 at x 960, the panel starts at y 947, and
    // the 857 wide button strip sits at x 531.
    pntScoreBoard->setGeometry(w / 2, 0, w / 2, h / 2);
    lblScreenSaver->move(pntScoreBoard->x(), pntScoreBoard->y() + pntScoreBoard->height() + 10);
    Panel1->setGeometry(0, height() - 133, width(), 133);
    pnlButtons->move((width() - pnlButtons->width()) / 2, pnlButtons->y());
}

void TfrmJudoScreen::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TfrmJudoScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    // The controls take no focus, so the window itself must have it for the scoreboard keys to
    // arrive.
    setFocus();
}

void TfrmJudoScreen::FormActivate()
{
    if (JudoMatch)
        JudoMatch->Invalidate();
    // Done on each show, as the match and its colours may have changed while the window was
    // hidden.
    ApplyOpponentColor();
    ApplyGoldenScoreOption();
}

void TfrmJudoScreen::ApplyOpponentColor()
{
    const QColor side2 =
        ToQColor(JudoMatch ? JudoMatch->ScoreboardColors.Side2Color : TScoreboardColors::DefaultSide2Color);
    for (TColorButton *b : {btnIppon2Plus, btnIppon2Minus, btnWazari2Plus, btnWazari2Minus, btnShido2Plus,
                            btnShido2Minus, btnHoudgreep2Start})
        b->SetColor(side2);
}

void TfrmJudoScreen::ApplyGoldenScoreOption()
{
    // The tick at time-up reads this flag: with it golden score begins, without it the shidos are
    // compared and the hantei buttons are there to settle a tie.
    if (JudoMatch)
        JudoMatch->UseGoldenScore = chkGoldenScore->isChecked();
    const bool hantei = !chkGoldenScore->isChecked();
    for (TColorButton *b : {btnHantei1Plus, btnHantei1Minus, btnHantei2Plus, btnHantei2Minus})
        b->setVisible(hantei);
}

void TfrmJudoScreen::chkGoldenScoreClick()
{
    ApplyGoldenScoreOption();
    // Saved here and not in ApplyGoldenScoreOption, which also runs on each show, when nothing has
    // been chosen.
    FConfiguration.JudoGoldenScore = chkGoldenScore->isChecked();
    FConfiguration.Save();
}

void TfrmJudoScreen::chkPauseClick()
{
    // The match holds the pause, which hides the board on the public screen; the notice tells the
    // operator so, as the preview goes on showing the scores.
    if (JudoMatch)
        JudoMatch->SetPause(chkPause->isChecked());
    lblScreenSaver->setVisible(chkPause->isChecked());
}

void TfrmJudoScreen::WithMatch(void (TJudoMatch::*AOperation)())
{
    // Without a match the button or key does nothing. The operation is a pointer to member
    // function, so one guard serves the buttons' table and the keys.
    if (JudoMatch)
        (JudoMatch->*AOperation)();
}

// ---------------------------------------------------------------------------
// Clocks

void TfrmJudoScreen::UpdateClockButtons()
{
    const bool running = JudoMatch && JudoMatch->IsRunning();
    btnStart->SetColor(running ? Red : Lime);
    btnStart->setText(running ? QStringLiteral("Mate") : QStringLiteral("Hajime"));
    auto holding = [this](int side) {
        // The side alone isn't enough: HoudGreep stays set after a stop, so the timer tells
        // whether the hold-down is running. A stopped one reads "Start Houd" and a click resumes
        // it.
        return JudoMatch && JudoMatch->HoudGreep == side && JudoMatch->tmrHoudGreep.Enabled();
    };
    btnHoudgreep1Start->setText(holding(1) ? QStringLiteral("Stop Houd") : QStringLiteral("Start Houd"));
    btnHoudgreep2Start->setText(holding(2) ? QStringLiteral("Stop Houd") : QStringLiteral("Start Houd"));
}

void TfrmJudoScreen::btnStartClick()
{
    if (!JudoMatch)
        return;
    if (JudoMatch->IsRunning()) {
        JudoMatch->StopClock();
        // Mate stops the hold-down too, but keeps its side and seconds; only ResetHoudGreep clears
        // them.
        JudoMatch->StopHoudGreep();
        // StopClock calls OnToggleMatchClock while the hold-down timer is still on, so captions
        // set at that moment would still say "Stop Houd". This refresh comes after both stops.
        UpdateClockButtons();
    } else {
        JudoMatch->StartClock(); // the buttons follow through OnToggleMatchClock
    }
}

void TfrmJudoScreen::HoudGreepClick(int side)
{
    if (!JudoMatch)
        return;
    // The side's button works as a toggle only for its own running hold-down. When the other side
    // holds, the start hands the hold-down over, and its seconds run on: 7 seconds of side 1
    // continue as 8 for side 2.
    if (JudoMatch->HoudGreep == side && JudoMatch->tmrHoudGreep.Enabled())
        JudoMatch->StopHoudGreep();
    else if (side == 1)
        JudoMatch->StartHoudGreep1();
    else
        JudoMatch->StartHoudGreep2();
    // Needed after a start as well: StartHoudGreep starts the match clock, and so calls
    // OnToggleMatchClock, before it enables the hold-down timer.
    UpdateClockButtons();
}

void TfrmJudoScreen::btnHoudgreep1StartClick()
{
    HoudGreepClick(1);
}

void TfrmJudoScreen::btnHoudgreep2StartClick()
{
    HoudGreepClick(2);
}

// ---------------------------------------------------------------------------
// Keys: every key pressed in the window is consumed here.

bool TfrmJudoScreen::event(QEvent *event)
{
    // Tab and the dialog's own keys (Escape, Enter) are scoreboard keys too.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    // Accepting this event keeps Qt from using the key as a shortcut; it comes back as a KeyPress,
    // which the branch above handles.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void TfrmJudoScreen::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event);
    // Keys without a meaning are accepted as well, so they don't travel on to a parent widget.
    event->accept();
}

void TfrmJudoScreen::FormKeyDown(QKeyEvent *event)
{
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Space:
        btnStartClick();
        break;
    case Qt::Key_PageUp:
        WithMatch(&TJudoMatch::AddSecond);
        break;
    case Qt::Key_PageDown:
        WithMatch(&TJudoMatch::SubtractSecond);
        break;
    case Qt::Key_Left:
        btnHoudgreep1StartClick();
        break;
    case Qt::Key_Right:
        btnHoudgreep2StartClick();
        break;
    case Qt::Key_Down:
        WithMatch(&TJudoMatch::ResetHoudGreep);
        break;
    case Qt::Key_Q:
        WithMatch(&TJudoMatch::IncIppon1);
        break;
    case Qt::Key_W:
        WithMatch(&TJudoMatch::IncWazari1);
        break;
    case Qt::Key_E:
        WithMatch(&TJudoMatch::IncShido1);
        break;
    case Qt::Key_Y:
        WithMatch(&TJudoMatch::IncIppon2);
        break;
    case Qt::Key_U:
        WithMatch(&TJudoMatch::IncWazari2);
        break;
    case Qt::Key_I:
        WithMatch(&TJudoMatch::IncShido2);
        break;
    case Qt::Key_A:
        WithMatch(&TJudoMatch::DecIppon1);
        break;
    case Qt::Key_S:
        WithMatch(&TJudoMatch::DecWazari1);
        break;
    case Qt::Key_D:
        WithMatch(&TJudoMatch::DecShido1);
        break;
    case Qt::Key_H:
        WithMatch(&TJudoMatch::DecIppon2);
        break;
    case Qt::Key_J:
        WithMatch(&TJudoMatch::DecWazari2);
        break;
    case Qt::Key_K:
        WithMatch(&TJudoMatch::DecShido2);
        break;
    case Qt::Key_F5:
        // Needs Ctrl, Alt and Shift together, so it is hard to press by accident. The remaining
        // time is worked out from TotalTime, so the change counts at once: with 3 seconds elapsed
        // 2 are left, and with 5 or more the clock is at 0.
        if ((event->modifiers() & all) == all && JudoMatch) {
            JudoMatch->TotalTime = 5;
            JudoMatch->Invalidate();
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The preview and the sound

void TfrmJudoScreen::RenderPreview()
{
    // At least 1 by 1, because a painter can't begin on an image of size zero.
    const QSize size = pntScoreBoard->size().expandedTo(QSize(1, 1));
    // The image is kept between paints and made anew only for another size; each render draws over
    // the old content.
    if (FPreview.size() != size)
        FPreview = QImage(size, QImage::Format_RGB32);
    QPainter p(&FPreview);
    if (JudoMatch)
        FPainter->Paint(p, *JudoMatch, size.width(), size.height(), true);
    else
        p.fillRect(FPreview.rect(), Qt::black);
}

void TfrmJudoScreen::PaintScoreboard()
{
    // The drawing is done at once into the image; update only asks Qt to copy it to the screen
    // later.
    RenderPreview();
    pntScoreBoard->update();
}

void TfrmJudoScreen::PlaySound()
{
    try {
        const QString file =
            QDir(FProgramFolder).filePath(QStringLiteral("wav/tune-%1.wav").arg(FConfiguration.JudoSound));
        // With an empty folder the path would be taken from the current directory, so that is
        // silence, as is a missing file. For JudoSound 3 the file is wav/tune-3.wav under the
        // program folder.
        if (FProgramFolder.isEmpty() || !QFileInfo(file).isFile())
            return;
        // A function set here takes the place of the system's player, which is then never loaded.
        if (PlaySoundFile) {
            PlaySoundFile(file);
            return;
        }
        // The system's player, from its plug-in the first time.
        if (!FSound)
            FSound = LoadSoundPlayer(FProgramFolder);
        // If no player could be loaded FSound stays null: this buzzer is silent and the next one
        // tries to load again.
        if (FSound)
            FSound->Play(file);
    } catch (...) {
        // The buzzer is not worth a message.
    }
}

// ---------------------------------------------------------------------------
// Matches

void TfrmJudoScreen::NewMatch()
{
    // Cleared first, so that no pointer to an earlier next match remains when the search below
    // finds none.
    NextMatch = nullptr;
    lblNextMatch->clear();
    TMatch *current = JudoMatch ? JudoMatch->Match : nullptr;
    if (current && current->Tournament()) {
        const TMatchList &scheduled = current->Tournament()->FilteredScheduledMatches;
        const int index = scheduled.IndexOf(current);
        // A match outside the list and the last one in it both have no successor: of 5 matches,
        // index 3 leads to index 4, and index 4 to none.
        if (index >= 0 && index < scheduled.Count() - 1)
            NextMatch = scheduled.GetMatch(index + 1);
    }
    if (NextMatch)
        ShowNextMatchText(QStringLiteral("Next") + QStringLiteral(": [") +
                          (NextMatch->Draw() ? NextMatch->Draw()->DrawName() : QString()) + QStringLiteral("] ") +
                          NextMatch->Team1(false, false, false) + QStringLiteral(" - ") +
                          NextMatch->Team2(false, false, false));
    else
        ShowNextMatchText(QStringLiteral("No next match"));
    // Handed over even when null, so the match doesn't keep announcing an earlier one.
    if (JudoMatch)
        JudoMatch->NextMatch = NextMatch;
}

void TfrmJudoScreen::ShowNextMatchText(const QString &AText)
{
    // Within the label; cut, it ends in "…" and shows whole on hover. Only
    // a start of a name as long as a host sends is measured.
    const QFontMetrics metrics(lblNextMatch->font());
    const int room = lblNextMatch->contentsRect().width();
    // Bounds the work on a very long text: a label 600 pixels wide has at most 2404 characters
    // measured. That is about four to a pixel, far more than could be visible, so the cut doesn't
    // change what fits.
    const qsizetype measured = 4 * qsizetype(std::max(room, 1)) + 4;
    const QString text = AText.size() <= measured ? AText : AText.left(measured) + QChar(0x2026);
    // Eliding happens only when the text is too wide, so a text that fits is shown letter for
    // letter.
    const QString shown =
        metrics.horizontalAdvance(text) <= room ? text : metrics.elidedText(text, Qt::ElideRight, room);
    lblNextMatch->setText(shown);
    // The whole line as wide as the screen at most, as the lists' tool
    // tips: a name as long as a host sends ends in an ellipsis there too.
    const QScreen *screen = lblNextMatch->screen();
    // The 40 pixels leave a margin at the screen's edge; without a screen the tip gets 1920 - 40 =
    // 1880.
    const int screenRoom = (screen ? screen->availableGeometry().width() : 1920) - 40;
    const QFontMetrics tipMetrics(QToolTip::font());
    const qsizetype tipMeasured = 4 * qsizetype(std::max(screenRoom, 1)) + 4;
    QString tip = AText.size() <= tipMeasured ? AText : AText.left(tipMeasured) + QChar(0x2026);
    if (tipMetrics.horizontalAdvance(tip) > screenRoom)
        tip = tipMetrics.elidedText(tip, Qt::ElideRight, screenRoom);
    // The tool tip is there only when the label had to shorten the line; an empty one removes the
    // tip of an earlier match.
    lblNextMatch->setToolTip(shown == AText ? QString() : tip);
}

void TfrmJudoScreen::BtnNextMatchClick()
{
    // After the last match nothing is loaded: there is nothing to save and
    // no draw to look at.
    if (!JudoMatch || !JudoMatch->Match)
        return;
    // A refusal returns before anything is saved or loaded, so the current match goes on
    // unchanged.
    if (JudoMatch->Winner == 0 &&
        !AskStationQuestion(TMsgDlgType::mtWarning,
                            QStringLiteral("The match has no winner. Are you sure you want to start the next match?")))
        return;
    TDraw *draw = JudoMatch->Match->Draw();
    // Must be read before SaveResult, which may complete the draw. ForwardCompletedPool gets this
    // earlier state along with the check itself, so it can tell a draw that has just become ready
    // from one that already was.
    const bool wasReady = draw && DrawReady && DrawReady(draw);
    JudoMatch->SaveResult();
    if (draw)
        ForwardCompletedPool(*draw, wasReady, DrawReady, AutoForward);
    // The next match is taken before Init, which looks for the one after.
    TMatch *next = NextMatch;
    if (!next)
        JudoMatch->Init(nullptr);
    else if (next->Entry1() && next->Entry2())
        JudoMatch->Init(next);
}

void TfrmJudoScreen::Button1Click()
{
    if (!JudoMatch || !JudoMatch->Match)
        return;
    TMatch *match = JudoMatch->Match;
    // The winner is compared around the Properties call, so a call that leaves the winner alone
    // doesn't disturb the scoreboard.
    const int before = match->Winner();
    match->Properties();
    const int after = match->Winner();
    if (after != before) {
        // The new winner is passed on as a hantei point, and CheckWinner then works from the
        // changed points. Both are cleared first, so an earlier point can't stand beside the new
        // one; a winner of 0 leaves them both at 0.
        JudoMatch->Hantei1 = 0;
        JudoMatch->Hantei2 = 0;
        if (after == 1)
            JudoMatch->Hantei1 = 1;
        else if (after == 2)
            JudoMatch->Hantei2 = 1;
        JudoMatch->CheckWinner();
    }
}

void TfrmJudoScreen::closeEvent(QCloseEvent *event)
{
    // The Close button's close() also comes through here, so the question can't be passed by.
    // Ignoring the event keeps the window open; with a winner set, or without a match object, it
    // closes unasked.
    if (JudoMatch && JudoMatch->Winner == 0 &&
        !AskStationQuestion(TMsgDlgType::mtConfirmation,
                            QStringLiteral("Er is nog geen winnaar, weet je zeker dat je wilt sluiten?"))) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
