#pragma once
// Draws with real cell structures for tests, in a few lines:
//
//   TDraw *ko = KnockOut(8);            // 1001 .. 3004, lines 4001 .. 4008
//   AddFirstRoundConsolation(ko);       // consolation 101001 .., loser lines 103001 ..
//   TDraw *pool = Pool(4);              // lines 1000 .. 4000, cells (row, column)
//   Place(ko, 1, "Ann");                // an entry of a new player on line 1
//   Cell(ko, 3001)->Source1             // the line 4001
//
// Cells are made as the draw generator lays them out: each has its planning
// number and the four references (Source1, Source2, WinnerTo, LoserTo).
// AddCells takes any structure as planning numbers (0 = none).

#include "model/model_fixture.h"

#include "model/draws/draw_structure.h"

#include <QHash>

#include <vector>

// One cell: its planning number and those of its neighbours (0 = none).
struct TCellSpec {
    int Planning = 0;
    int Source1 = 0;
    int Source2 = 0;
    int WinnerTo = 0;
    int LoserTo = 0;
};

class DrawTest : public ModelTest {
protected:
    // Adds the cells (new IDs) to the draw and resolves the planning
    // numbers among the draw's cells. A cell whose two sources both send
    // their winner to the same other cell is the loser line of that match:
    // the sources' LoserTo is set to it when they have none.
    void AddCells(TDraw *draw, const std::vector<TCellSpec> &cells)
    {
        std::vector<std::pair<TMatch *, TCellSpec>> made;
        for (const TCellSpec &c : cells)
            made.emplace_back(NewMatch(NextMatchID(), draw, c.Planning), c);
        auto find = [draw](int planning) -> TMatch * {
            if (planning == 0)
                return nullptr;
            for (TMatch *m : draw->Matches)
                if (m->Planning == planning)
                    return m;
            return nullptr;
        };
        for (auto &[m, c] : made) {
            m->Source1 = find(c.Source1);
            m->Source2 = find(c.Source2);
            m->WinnerTo = find(c.WinnerTo);
            m->LoserTo = find(c.LoserTo);
        }
        for (auto &[m, c] : made) {
            TMatch *s1 = m->Source1, *s2 = m->Source2;
            if (s1 && s2 && s1->WinnerTo && s1->WinnerTo == s2->WinnerTo && s1->WinnerTo != m) {
                if (!s1->LoserTo)
                    s1->LoserTo = m;
                if (!s2->LoserTo)
                    s2->LoserTo = m;
            }
        }
    }

    // A knock-out draw of `size` lines (a power of two): rows 1 .. R of
    // matches and the entry lines in row R + 1.
    TDraw *KnockOut(int size, int drawType = 1)
    {
        TDraw *d = NewStructureDraw(drawType, size);
        AddCells(d, EliminationCells(size));
        return d;
    }

    // A pool of `size` places (drawType 2 meets once, 4 twice ...): entry
    // lines i x 1000, cells (i, c) for the columns 1 .. size x repetitions.
    TDraw *Pool(int size, int drawType = 2)
    {
        TDraw *d = NewStructureDraw(drawType, size);
        AddCells(d, RoundRobinCells(size, Repetitions(drawType)));
        return d;
    }

    // Consolation kind 1 on a knock-out: rows 101 .. 101 + C with the
    // first-round losers' lines in the last row (C = log2(size / 2)).
    void AddFirstRoundConsolation(TDraw *d)
    {
        d->Consolation = 1;
        const int c = DrawPlanning::RoundedLog2(d->DrawSize / 2);
        const int mainLines = DrawPlanning::RoundedLog2(d->DrawSize) + 1;
        std::vector<TCellSpec> cells;
        for (int i = 0; i <= c; ++i) {
            const int row = 101 + i;
            for (int p = 1; p <= (1 << i); ++p) {
                TCellSpec s;
                s.Planning = row * 1000 + p;
                s.WinnerTo = i == 0 ? 0 : (row - 1) * 1000 + (p + 1) / 2;
                const int feeder = i == c ? mainLines : row + 1;
                s.Source1 = feeder * 1000 + 2 * p - 1;
                s.Source2 = feeder * 1000 + 2 * p;
                cells.push_back(s);
            }
        }
        AddCells(d, cells);
    }

    // The generator's elimination layout, with an offset added to every
    // planning number (compass sections, plates).
    static std::vector<TCellSpec> EliminationCells(int size, int offset = 0)
    {
        std::vector<TCellSpec> cells;
        const int r0 = DrawPlanning::RoundedLog2(size);
        auto at = [offset](int row, int p) { return offset + row * 1000 + p; };
        for (int r = 1; r <= r0 + 1; ++r) {
            for (int p = 1; p <= (1 << (r - 1)); ++p) {
                TCellSpec s;
                s.Planning = at(r, p);
                if (r <= r0) {
                    s.Source1 = at(r + 1, 2 * p - 1);
                    s.Source2 = at(r + 1, 2 * p);
                }
                if (r >= 2)
                    s.WinnerTo = at(r - 1, (p + 1) / 2);
                cells.push_back(s);
            }
        }
        return cells;
    }

    // The generator's pool layout: column by column, row by row.
    static std::vector<TCellSpec> RoundRobinCells(int size, int numDouble)
    {
        std::vector<TCellSpec> cells;
        for (int c = 0; c <= size * numDouble; ++c) {
            for (int i = 1; i <= size; ++i) {
                const int o = c >= 1 ? ((c - 1) % size) + 1 : 0;
                if (c >= 1 && o == i)
                    continue;
                TCellSpec s;
                s.Planning = i * 1000 + c;
                if (c >= 1) {
                    s.Source1 = i * 1000;
                    s.Source2 = o * 1000;
                }
                cells.push_back(s);
            }
        }
        return cells;
    }

    static int Repetitions(int drawType)
    {
        switch (drawType) {
        case 8:
        case 9:
            return 2;
        case 12:
        case 13:
            return 3;
        default:
            return 1;
        }
    }

    static TMatch *Cell(const TDraw *d, int planning)
    {
        for (TMatch *m : d->Matches)
            if (m->Planning == planning)
                return m;
        return nullptr;
    }

    // A new player's entry on entry line `line` of the draw.
    TEntry *Place(TDraw *d, int line, const QString &name)
    {
        TMatch *cell = d->EntryMatchByLineNr(line);
        if (!cell)
            return nullptr;
        TPlayer *p = NewPlayer(NextPlayerID(), name);
        TEntry *e = T.Entries->Add();
        e->SetPlayer1(p);
        cell->SetEntry(e);
        return e;
    }

    // The round names of the cells, by planning number.
    static QHash<int, QString> RoundNames(const TDraw *d)
    {
        QHash<int, QString> names;
        for (const TMatch *m : d->Matches)
            names.insert(m->Planning, m->RoundName);
        return names;
    }

    TDraw *NewStructureDraw(int drawType, int size)
    {
        const int id = ++FLastDrawID;
        TDraw *d = NewDraw(id, QStringLiteral("Draw %1").arg(id), nullptr, drawType);
        d->DrawSize = size;
        return d;
    }

private:
    int NextMatchID()
    {
        if (FLastMatchID == 0)
            for (const TMatch *m : *T.Matches)
                FLastMatchID = std::max(FLastMatchID, m->ID);
        return ++FLastMatchID;
    }
    int NextPlayerID() { return ++FLastPlayerID; }

    int FLastDrawID = 0;
    int FLastMatchID = 0;
    int FLastPlayerID = 0;
};
