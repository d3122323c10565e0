/*
 * Fills one in-memory tournament with the objects a test asks for, each builder adding to the
 * matching list of the shared member and returning the new object for further changes. Calls run
 * from the outside in: an event is passed to its draw, and the draw to its matches. IDs are taken
 * as given, with no check for duplicates.
 */
#pragma once
// A tournament with builders for the courts, matches and rubbers the
// station's controls show.

#include "model/competition/event.h"
#include "model/competition/link.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/draws/sub_match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/tournament/tournament.h"

#include <gtest/gtest.h>

class StationTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so IDs may repeat between tests.
    TTournament T;

    TLocation *NewLocation(int id, const QString &name)
    {
        TLocation *l = T.Locations->Add();
        l->ID = id;
        l->Name = name;
        return l;
    }
    TCourt *NewCourt(int id, const QString &name, TLocation *location = nullptr)
    {
        TCourt *c = T.Courts->Add();
        c->ID = id;
        c->Name = name;
        c->SetLocation(location);
        return c;
    }
    TEvent *NewEvent(int id, const QString &name, int eventType = 1, int gender = 1)
    {
        TEvent *e = T.Events->Add();
        e->ID = id;
        e->Name = name;
        e->EventType = eventType;
        e->Gender = gender;
        return e;
    }
    TDraw *NewDraw(int id, const QString &name, TEvent *event)
    {
        TDraw *d = T.Draws->Add();
        d->ID = id;
        d->Name = name;
        d->Event = event;
        return d;
    }
    // A match of the draw whose sides are fed by two lines named after
    // links, so that its side captions are the two names.
    TMatch *NewMatch(int id, TDraw *draw, const QString &side1 = QString(), const QString &side2 = QString())
    {
        // One call adds three matches to the list: this one, then its two lines, which matters to
        // a test that counts or walks them.
        TMatch *m = T.Matches->Add();
        m->ID = id;
        m->Planning = 1001;
        m->SetDraw(draw);
        m->Source1 = NewLine(id * 10 + 1, draw, side1);
        m->Source2 = NewLine(id * 10 + 2, draw, side2);
        return m;
    }
    TPlayer *NewPlayer(int id, const QString &first, const QString &last)
    {
        TPlayer *p = T.Players->Add();
        p->ID = id;
        p->FirstName = first;
        p->Name = last;
        return p;
    }

private:
    TMatch *NewLine(int id, TDraw *draw, const QString &name)
    {
        TMatch *line = T.Matches->Add();
        line->ID = id;
        line->Planning = 2001;
        line->SetDraw(draw);
        // An unnamed side still gets its line, but no link.
        if (!name.isEmpty()) {
            TLink *link = T.Links->Add();
            link->ID = id;
            link->Name = name;
            line->SetLink(link);
        }
        return line;
    }
};
