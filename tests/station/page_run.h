#pragma once
// A page of the main window on a station session alone, without the
// window: the session that talks to no host (OfflineStationOptions), the
// station's own small and large pictures, an empty flags list, and the
// page made on them. Freed in the reverse order, page first.

#include "platform/image_list.h"
#include "station/controls/station_icons.h"
#include "station/pages/page_images.h"
#include "station/session/station_session.h"
#include "station/station_run.h"

#include <QTemporaryDir>

#include <memory>

template <class TPage>
class TPageRun {
public:
    TPageRun(const QTemporaryDir &AFolder, std::shared_ptr<TSenderWakeUp> AWakeUp)
        : Session(std::make_unique<TStationSession>(OfflineStationOptions(AFolder, std::move(AWakeUp))))
    {
        FillStationImages(Small, Large);
        Images.Small = &Small;
        Images.Large = &Large;
        Images.Flags = &Flags;
        Page = std::make_unique<TPage>(*Session, Images);
    }
    ~TPageRun()
    {
        Page.reset();
        Session.reset();
    }
    TPageRun(const TPageRun &) = delete;
    TPageRun &operator=(const TPageRun &) = delete;

    TPage *operator->() const { return Page.get(); }

    std::unique_ptr<TStationSession> Session;
    TImageList Small{16, 16};
    TImageList Large{32, 32};
    TImageList Flags{21, 14};
    TPageImages Images;
    std::unique_ptr<TPage> Page;
};
