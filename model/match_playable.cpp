// Whether a draw cell can be played: both of its sources can still deliver
// an entry.

#include "model/match.h"

namespace {

// 1 when the line holds an entry or a link; 0 when it has a winner without
// them; otherwise what its sources can deliver, less one for a loser line.
int PossibleEntryCount(const TMatch *m)
{
    if (!m)
        return 0;
    if (m->Entry() || m->Link())
        return 1;
    if (m->Winner() != 0)
        return 0;
    int n = PossibleEntryCount(m->Source1) + PossibleEntryCount(m->Source2);
    if (m->IsLoser())
        --n;
    return n;
}

}  // namespace

bool TMatch::IsPlayable() const
{
    return PossibleEntryCount(Source1) >= 1 && PossibleEntryCount(Source2) >= 1;
}
