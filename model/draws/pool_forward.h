#pragma once
// A pool that a result completes forwards what it ranked. The judo
// scoreboard's "Next" asks whether the match's draw is ready before it
// saves the result, and hands that answer here afterwards.

#include <functional>

class TDraw;
class TLink;

// Whether a draw is complete (every playable match decided), and how a
// link forwards its ranked entry; by default TDraw::Ready and
// TLink::AutoForward without questions.
using TDrawReadyCheck = std::function<bool(const TDraw *)>;
using TLinkForward = std::function<void(TLink *)>;

// The model's own readiness: the draw is there and TDraw::Ready.
bool DrawIsReady(const TDraw *ADraw);
// The model's own forwarding: TLink::AutoForward without questions; nothing
// for no link.
void ForwardLinkQuietly(TLink *ALink);

// After a result of a match of ADraw was saved: when the draw is a pool,
// was not ready before the result (AWasReady) and is ready now, every link
// of the draw forwards its ranked entry. Returns whether it forwarded.
bool ForwardCompletedPool(TDraw &ADraw, bool AWasReady, const TDrawReadyCheck &AReady = DrawIsReady,
                          const TLinkForward &AForward = ForwardLinkQuietly);
