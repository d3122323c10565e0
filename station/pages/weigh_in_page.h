#pragma once
// TWeighInPage: the main window's "Weigh In" page, the judo weigh-in desk
// (judo/weighin/weigh_in.h). The page is made with the window; its frame
// only when it is first shown or asked for (Frame()), so that a station
// that never weighs in never builds it. The page follows the notifier from
// the start: a frame made late shows the tournament the last import left,
// as if it had been there from the start, and follows the notifier itself
// from then on.
//
// Every time the page is shown the frame reads the tournament again
// (InitFrame) and takes the station's approval setting.
//
// Main thread only.

#include "station/pages/page_images.h"
#include "station/pages/station_page.h"

class QVBoxLayout;
class TFrame_WeighIn;
class TStationSession;

class TWeighInPage : public TStationPage {
public:
    TWeighInPage(TStationSession &ASession, const TPageImages &AImages, QWidget *AParent = nullptr);
    TWeighInPage(const TWeighInPage &) = delete;
    TWeighInPage &operator=(const TWeighInPage &) = delete;

    QString Caption() const override;
    int CaptionImage() const override;
    // The frame is made before the page comes up; once it is up it reads
    // the tournament and the setting.
    void BeforeShown() override;
    void AfterShown() override;

    // The frame, made at the first call.
    TFrame_WeighIn *Frame();
    bool FrameMade() const { return FFrame != nullptr; }
    // The station's approval setting to the frame, when it has been made.
    void ApplySettings();

private:
    TStationSession &FSession;
    const TPageImages FImages;
    QVBoxLayout *FLayout = nullptr;
    TFrame_WeighIn *FFrame = nullptr;
    // The last import's tournament is bound (between a TournamentReset and
    // the next TournamentAboutToReset): a frame made late binds it.
    bool FTournamentBound = false;
};
