#pragma once
// Small structures for the match record, court and batch tests: a
// knock-out of four lines and a round-robin pool, wired by hand.

#include "model/model_fixture.h"

#include "model/base/message_service.h"
#include "model/competition/entry.h"

#include <QStringList>
#include <map>

class MatchRecordTest : public ModelTest {
protected:
    MatchRecordTest()
    {
        MessageService().ShowMessage = [this](const QString &text) { Messages << text; };
    }
    ~MatchRecordTest() override { MessageService().ShowMessage = nullptr; }

    TEntry *NewEntry(int id)
    {
        TEntry *e = T.Entries->Add();
        e->ID = id;
        return e;
    }

    // A line of the draw at the planning number.
    TMatch *Line(TDraw *draw, int id, int planning, TEntry *entry = nullptr)
    {
        TMatch *m = NewMatch(id, draw, planning);
        if (entry)
            m->SetEntry(entry);
        return m;
    }

    static void Feed(TMatch *source, TMatch *target, int side)
    {
        source->WinnerTo = target;
        (side == 1 ? target->Source1 : target->Source2) = source;
    }

    // Lines 3001..3004 with entries, semi-finals 2001, 2002, final 1001.
    struct Bracket {
        TDraw *Draw;
        TMatch *Lines[4];
        TMatch *Semi1, *Semi2, *Final;
    };
    Bracket NewBracket(int drawID = 10, int drawType = 1)
    {
        Bracket b{};
        b.Draw = NewDraw(drawID, QStringLiteral("KO"), nullptr, drawType);
        for (int i = 0; i < 4; ++i)
            b.Lines[i] = Line(b.Draw, drawID * 100 + i + 1, 3001 + i, NewEntry(drawID * 100 + i + 1));
        b.Semi1 = Line(b.Draw, drawID * 100 + 11, 2001);
        b.Semi2 = Line(b.Draw, drawID * 100 + 12, 2002);
        b.Final = Line(b.Draw, drawID * 100 + 21, 1001);
        Feed(b.Lines[0], b.Semi1, 1);
        Feed(b.Lines[1], b.Semi1, 2);
        Feed(b.Lines[2], b.Semi2, 1);
        Feed(b.Lines[3], b.Semi2, 2);
        Feed(b.Semi1, b.Final, 1);
        Feed(b.Semi2, b.Final, 2);
        return b;
    }

    // A pool (draw type 2) of n entry lines r x 1000 and the cells
    // r x 1000 + c for r != c, Source1 the row's line, Source2 the column's.
    struct Pool {
        TDraw *Draw;
        std::map<int, TMatch *> Cells; // by planning
        TMatch *Cell(int row, int column) { return Cells.at(row * 1000 + column); }
    };
    Pool NewPool(int n, int drawID = 20)
    {
        Pool p{};
        p.Draw = NewDraw(drawID, QStringLiteral("RR"), nullptr, 2);
        p.Draw->DrawSize = n;
        for (int r = 1; r <= n; ++r)
            p.Cells[r * 1000] = Line(p.Draw, drawID * 100 + r, r * 1000, NewEntry(drawID * 100 + r));
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) {
                if (r == c)
                    continue;
                TMatch *cell = Line(p.Draw, drawID * 1000 + r * 10 + c, r * 1000 + c);
                cell->Source1 = p.Cells[r * 1000];
                cell->Source2 = p.Cells[c * 1000];
                p.Cells[r * 1000 + c] = cell;
            }
        }
        return p;
    }

    QStringList Messages;
};
