#pragma once
// The parts of a draw that one sheet shows are the designer's sheet kinds,
// in their wire order: the ordinal is written into the sheet's XML.
#include "views/draws/designer/dravo_draw_sub_type.h"

// The first planning number of the block a part of a draw lies in (the
// consolation, plate and compass parts have a block of 100000 each); 0 for
// the parts in the main block.
int SubTypePlanningOffset(TDravoDrawSubType subType);
