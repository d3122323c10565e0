#pragma once
// A knock-out of the badminton sample's largest event: its first ALines
// entries placed with byes in a draw of ALines lines, with the
// consolation of kind AConsolation (0: none, 1: first round ...).

#include "model/competition/entry.h"
#include "model/competition/event.h"
#include "model/draws/draw.h"
#include "model/draws/draw_generator.h"
#include "model/tournament/tournament.h"
#include "tools/sample-tournament/sample_tournament.h"

#include <QHash>

#include <vector>

inline TDraw *SampleKnockOut(TTournament &T, int ALines, int AConsolation = 0)
{
    TSampleOptions options;
    options.Players = SampleMaxPlayers;
    BuildBadmintonSample(T, options);
    QHash<TEvent *, std::vector<TEntry *>> byEvent;
    TEvent *largest = nullptr;
    for (TEntry *e : *T.Entries) {
        if (!e->Event())
            continue;
        std::vector<TEntry *> &list = byEvent[e->Event()];
        list.push_back(e);
        if (!largest || list.size() > byEvent[largest].size())
            largest = e->Event();
    }
    std::vector<TEntry *> entries = byEvent.value(largest);
    if (int(entries.size()) > ALines)
        entries.resize(size_t(ALines));
    TEventDrawPlan plan;
    plan.DrawType = 1;
    plan.DrawSize = ALines;
    plan.Consolation = AConsolation;
    return GenerateEventDraw(largest, entries, plan);
}
