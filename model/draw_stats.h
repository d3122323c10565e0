#pragma once
// TDrawStats: the progress counters of a draw, owned by the draw. The
// counters come with the stages and their progress.

class TDrawStats {
};
