#include "model/draws/pool_forward.h"

#include "model/competition/link.h"
#include "model/draws/draw.h"

bool DrawIsReady(const TDraw *ADraw)
{
    return ADraw && ADraw->Ready();
}

void ForwardLinkQuietly(TLink *ALink)
{
    if (ALink)
        ALink->AutoForward(true);
}

bool ForwardCompletedPool(TDraw &ADraw, bool AWasReady, const TDrawReadyCheck &AReady, const TLinkForward &AForward)
{
    if (AWasReady || !AReady || !AForward || !AReady(&ADraw) || !ADraw.IsRoundRobin())
        return false;
    // A forward may change the draw's links: the count is read each time.
    for (int i = 0; i < ADraw.Links.Count(); ++i)
        AForward(ADraw.Links.GetLink(i));
    return true;
}
