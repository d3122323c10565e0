/*
 * Records whether the winning side of a match has been told about its next match. SetMatch keeps
 * the match and fills the controls from the match that WinnerTo points to; ApplyNextMatchWarned
 * looks up the winner's side there again and writes the check box to both player slots of that
 * side. Both find the side by comparing entry pointers, so SetMatch has to run before the buttons
 * can have an effect.
 */
#include "station/forms/next_match_warned.h"

#include "model/competition/entry.h"
#include "model/draws/match.h"
#include "station/controls/image_list_picture.h"
#include "views/common/dialog_buttons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int HelpContextNextMatchWarned = 8200;
constexpr int ImageNextMatch = 66;

} // namespace

TfrmNextMatchWarned::TfrmNextMatchWarned(QWidget *AOwner, const TImageList *ALargeImages) : QDialog(AOwner)
{
    setWindowTitle(QStringLiteral("Next Match winner"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setProperty("HelpContext", HelpContextNextMatchWarned);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    auto *pages = new QTabWidget(this);
    // The tab widget passes this policy on to its tab bar, so the Tab key does not stop there.
    pages->setFocusPolicy(Qt::NoFocus);
    auto *general = new QWidget(pages);
    pages->addTab(general, QStringLiteral("General"));
    auto *page = new QVBoxLayout(general);
    auto *top = new QHBoxLayout;
    ImageListPicture1 = new TImageListPicture(general);
    ImageListPicture1->setFixedSize(32, 32);
    ImageListPicture1->SetImageList(ALargeImages);
    ImageListPicture1->SetImageIndex(ImageNextMatch);
    lblPlayTime = new QLabel(general);
    top->addWidget(ImageListPicture1);
    top->addWidget(lblPlayTime, 1);
    page->addLayout(top);
    auto *warned = new QHBoxLayout;
    warned->addWidget(new QLabel(QStringLiteral("Warned:"), general));
    chkWarned = new QCheckBox(general);
    warned->addWidget(chkWarned, 1);
    page->addLayout(warned);
    page->addStretch(1);
    layout->addWidget(pages, 1);

    const TDialogButtons buttons = AddDialogButtons(this, layout);
    Button3 = buttons.Ok;
    Button2 = buttons.Cancel;
    Button1 = buttons.Apply;
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TfrmNextMatchWarned::SetMatch(TMatch *aMatch)
{
    Match = aMatch;
    // The pointer is already stored here; the same test in ApplyNextMatchWarned keeps Apply from
    // writing when there is no next match.
    if (!Match || !Match->WinnerTo)
        return;
    TMatch *next = Match->WinnerTo;
    lblPlayTime->setText(next->PlayTime() != 0 ? QStringLiteral("Scheduled %1").arg(next->PlayTimeAsString())
                                               : QString());
    // A Winner value other than 1 takes the second entry.
    TEntry *winner = Match->Winner() == 1 ? Match->Entry1() : Match->Entry2();
    chkWarned->setText(winner ? winner->Caption(false) : QString());
    // Stays null when the winner's entry is on neither side of the next match, which leaves the
    // box unchecked. The first partner's state stands for the whole side.
    TPlayer *first = nullptr;
    if (Match->Entry() && next->Entry1() == Match->Entry())
        first = next->Player1();
    else if (Match->Entry() && next->Entry2() == Match->Entry())
        first = next->Player3();
    chkWarned->setChecked(first && next->IsPlayerWarned(first));
}

bool TfrmNextMatchWarned::ApplyNextMatchWarned()
{
    // Nothing to write counts as success, so OK still closes the dialog.
    if (!Match || !Match->WinnerTo || !Match->Entry())
        return true;
    TMatch *next = Match->WinnerTo;
    const bool warned = chkWarned->isChecked();
    // If the winner is Entry2 of the next match, players 3 and 4 are set and the opponents, 1 and
    // 2, keep their state.
    if (next->Entry1() == Match->Entry()) {
        next->SetPlayerWarned(next->Player1(), warned);
        next->SetPlayerWarned(next->Player2(), warned);
    } else if (next->Entry2() == Match->Entry()) {
        next->SetPlayerWarned(next->Player3(), warned);
        next->SetPlayerWarned(next->Player4(), warned);
    }
    return true;
}

void TfrmNextMatchWarned::Button3Click()
{
    if (ApplyNextMatchWarned())
        accept();
}

void TfrmNextMatchWarned::Button1Click()
{
    ApplyNextMatchWarned();
}
