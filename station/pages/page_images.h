#pragma once
// TPageImages: what a page of the main window borrows of the window's
// pictures. The lists belong to the window and outlive its pages; the
// flags list is filled again at each start without moving.

class TImageList;

struct TPageImages {
    const TImageList *Small = nullptr;
    const TImageList *Large = nullptr;
    const TImageList *Flags = nullptr;
    // Index in Small of the first of the six highlight swatches; highlight
    // codes 1 to 6 use it to it + 5.
    int HighlightImageBase = 0;
};
