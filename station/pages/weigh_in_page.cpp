/*
 * Puts the weigh-in frame inside a stack page and creates it only on demand. Frame() is the one
 * place that builds it; BeforeShown() goes through it so that the frame exists before the stack
 * switches, and AfterShown() then loads it. The notifier's two reset signals keep a flag from
 * construction on, which tells a late frame whether there is a tournament to bind at once.
 */
#include "station/pages/weigh_in_page.h"

#include "judo/weighin/weigh_in.h"
#include "platform/image_list.h"
#include "state/configuration.h"
#include "state/tournament_notifier.h"
#include "station/controls/station_icons.h"
#include "station/session/station_session.h"

#include <QVBoxLayout>

TWeighInPage::TWeighInPage(TStationSession &ASession, const TPageImages &AImages, QWidget *AParent)
    : TStationPage(PageWeighIn, AParent), FSession(ASession), FImages(AImages)
{
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    TTournamentNotifier *notifier = &FSession.Notifier();
    connect(notifier, &TTournamentNotifier::TournamentAboutToReset, this, [this] { FTournamentBound = false; });
    connect(notifier, &TTournamentNotifier::TournamentReset, this, [this] { FTournamentBound = true; });
}

QString TWeighInPage::Caption() const
{
    return QStringLiteral("Weigh In");
}

int TWeighInPage::CaptionImage() const
{
    return siWeighIn;
}

void TWeighInPage::BeforeShown()
{
    Frame();
}

void TWeighInPage::AfterShown()
{
    TFrame_WeighIn *frame = Frame();
    // The tournament is set before InitFrame(), which reads it. On a first showing after an import
    // this repeats the loading done in Frame().
    frame->Tournament = &FSession.Tournament();
    frame->InitFrame();
    frame->WeightApprovedCheckbox = FSession.Configuration().WeightApprovedCheckbox;
}

TFrame_WeighIn *TWeighInPage::Frame()
{
    if (FFrame)
        return FFrame;
    FFrame = new TFrame_WeighIn(this);
    const TImageList *small = FImages.Small;
    // Captures the list pointer by value, not the page; the list outlives both.
    FFrame->SmallImage = [small](int index) { return small->Image(index); };
    TTournamentNotifier &notifier = FSession.Notifier();
    FFrame->Follow(notifier);
    FLayout->addWidget(FFrame);
    // Shown with its page, as a child made before the window was.
    FFrame->show();
    // Made after the last import, the frame missed its TournamentReset: it
    // binds that tournament now.
    if (FTournamentBound) {
        FFrame->Tournament = notifier.Tournament();
        FFrame->InitFrame();
    }
    return FFrame;
}

void TWeighInPage::ApplySettings()
{
    if (FFrame)
        FFrame->WeightApprovedCheckbox = FSession.Configuration().WeightApprovedCheckbox;
}
