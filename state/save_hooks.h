#pragma once
// TSaveHooks: where the notifier hands the five save events that reach the
// host (a match, player, court, match warning or payment saved outside a
// batch) before it re-emits them as Qt signals. The station's save hooks
// (TDM, which queues them for the sender) implement it; the notifier needs
// nothing else of the host link. Main thread only.

class TCourt;
class TMatch;
class TMatchWarning;
class TPayment;
class TPlayer;

class TSaveHooks {
public:
    virtual ~TSaveHooks() = default;

    virtual void SaveMatch(TMatch *Match) = 0;
    virtual void SavePlayer(TPlayer *Player) = 0;
    virtual void SaveCourt(TCourt *Court) = 0;
    virtual void SaveMatchWarning(TMatchWarning *MatchWarning) = 0;
    virtual void SavePayment(TPayment *Payment) = 0;

protected:
    TSaveHooks() = default;
    TSaveHooks(const TSaveHooks &) = default;
    TSaveHooks &operator=(const TSaveHooks &) = default;
};
