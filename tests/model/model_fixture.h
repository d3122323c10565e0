/*
 * Wires up one in-memory tournament for tests and publishes its address in CurrentTournament while
 * the test runs. Builders add a record to one of the tournament's lists, fill in its fields and
 * return the pointer, so a test links records by passing these pointers on. Matches built without
 * a draw share one default draw, which is made on first need. ClearModel drops the records, so
 * pointers taken before it must not be used after it.
 */
#pragma once
// A tournament set as the current one, with small builders for the records
// the list and root tests need.

#include "common/datetime.h"
#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/competition/league.h"
#include "model/competition/stage.h"
#include "model/draws/draw.h"
#include "model/draws/match.h"
#include "model/people/player.h"
#include "model/schedule/court.h"
#include "model/schedule/location.h"
#include "model/schedule/order_of_play.h"
#include "model/schedule/order_of_play_item.h"
#include "model/schedule/tournament_day.h"
#include "model/tournament/tournament.h"

#include <gtest/gtest.h>

#include <vector>

class ModelTest : public ::testing::Test {
protected:
    // T is a member, so it is complete before this body runs, and the constructor of a derived
    // fixture can already add records to it.
    ModelTest() { CurrentTournament = &T; }
    // Runs before T is destroyed, so the global does not outlive the tournament it points to.
    ~ModelTest() override { CurrentTournament = nullptr; }

    TDraw *NewDraw(int id, const QString &name = QString(), TEvent *event = nullptr, int drawType = 1)
    {
        TDraw *d = T.Draws->Add();
        d->ID = id;
        d->Name = name;
        d->Event = event;
        d->DrawType = drawType;
        return d;
    }
    TEvent *NewEvent(int id, const QString &name, int sortOrder = 0)
    {
        TEvent *e = T.Events->Add();
        e->ID = id;
        e->Name = name;
        e->SortOrder = sortOrder;
        return e;
    }
    TCourt *NewCourt(int id, const QString &name, TLocation *location = nullptr)
    {
        TCourt *c = T.Courts->Add();
        c->ID = id;
        c->Name = name;
        c->SetLocation(location);
        return c;
    }
    TLocation *NewLocation(int id, const QString &name)
    {
        TLocation *l = T.Locations->Add();
        l->ID = id;
        l->Name = name;
        return l;
    }
    // A null draw becomes the default draw, so the first such call also adds draw 999 to T.Draws.
    // Keep that in mind when a test counts draws.
    TMatch *NewMatch(int id, TDraw *draw, int planning = 0)
    {
        TMatch *m = T.Matches->Add();
        m->ID = id;
        m->Planning = planning;
        m->SetDraw(draw ? draw : DefaultDraw());
        return m;
    }
    // An order-of-play cell of the match on a day.
    TOrderOfPlayItem *Schedule(TMatch *m, int planning, TDateTime day)
    {
        // Each call makes its own day and its own order of play, so two calls with the same date
        // give two separate days.
        TTournamentDay *d = T.TournamentDays->Add();
        d->Date = day;
        TOrderOfPlay *oop = T.OrderOfPlays->Add();
        oop->TournamentDay = d;
        TOrderOfPlayItem *item = T.OrderOfPlayItems->Add();
        item->Planning = planning;
        item->SetOrderOfPlay(oop);
        item->SetMatch(m);
        return item;
    }
    TPlayer *NewPlayer(int id, const QString &name, const QString &firstName = QString())
    {
        TPlayer *p = T.Players->Add();
        p->ID = id;
        p->Name = name;
        p->FirstName = firstName;
        return p;
    }
    // An entry line of the draw holding a new entry of the player.
    TMatch *EntryLine(TPlayer *player)
    {
        // Neither the entry nor the line gets an ID or a planning number here; a test that needs
        // them sets them on the result.
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(player);
        TMatch *line = T.Matches->Add();
        line->SetDraw(DefaultDraw());
        line->SetEntry(e);
        return line;
    }
    TDraw *DefaultDraw()
    {
        if (!FDefaultDraw)
            FDefaultDraw = NewDraw(999, QStringLiteral("Default"));
        return FDefaultDraw;
    }

    // Empties the tournament; builders start afresh.
    void ClearModel()
    {
        T.Clear();
        // The draw was a record of T.Draws; a kept pointer would hand the old draw to the next
        // NewMatch or EntryLine.
        FDefaultDraw = nullptr;
    }

    static std::vector<int> IDs(const TMatchList &list)
    {
        // The IDs keep the order of the list, so comparing them checks sorting as well as content.
        std::vector<int> ids;
        for (const TMatch *m : list)
            ids.push_back(m->ID);
        return ids;
    }

    // Year and month are fixed at May 2026, so At(3, 14, 30) is 3 May 2026, 14:30.
    static TDateTime At(int day, int hour, int minute) { return EncodeDateTime(2026, 5, day, hour, minute); }

    TTournament T;

private:
    TDraw *FDefaultDraw = nullptr;
};
