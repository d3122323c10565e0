#pragma once
// Builders of the matches the station's lists show: a draw with matches
// between entries of players, each match fed by two lines holding the
// entries, so that the tournament classifies it.

#include "common/datetime.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/tournament/tournament.h"

namespace station_test {

inline TPlayer *AddPlayer(TTournament &t, int id, const QString &first, const QString &last)
{
    TPlayer *p = t.Players->Add();
    p->ID = id;
    p->FirstName = first;
    p->Name = last;
    return p;
}

inline TEntry *AddEntry(TTournament &t, int id, TPlayer *p1, TPlayer *p2 = nullptr)
{
    TEntry *e = t.Entries->Add();
    e->ID = id;
    e->SetPlayer1(p1);
    if (p2)
        e->SetPlayer2(p2);
    return e;
}

inline TDraw *AddDraw(TTournament &t, int id, const QString &name)
{
    TEvent *event = t.Events->Add();
    event->ID = id;
    event->Name = name;
    TDraw *d = t.Draws->Add();
    d->ID = id;
    d->Name = name;
    d->Event = event;
    return d;
}

// A match of the draw between the two entries at the play time (0: not
// scheduled).
inline TMatch *AddMatch(TTournament &t, int id, TDraw *draw, TEntry *e1, TEntry *e2, TDateTime playTime = 0)
{
    auto line = [&](int lineID, TEntry *e) {
        TMatch *l = t.Matches->Add();
        l->ID = lineID;
        l->Planning = 2000 + lineID % 1000;
        l->SetDraw(draw);
        l->SetEntry(e);
        return l;
    };
    TMatch *m = t.Matches->Add();
    m->ID = id;
    m->Planning = 1001;
    m->SetDraw(draw);
    m->Source1 = line(id * 10 + 1, e1);
    m->Source2 = line(id * 10 + 2, e2);
    m->SetPlayTime(playTime);
    return m;
}

} // namespace station_test
