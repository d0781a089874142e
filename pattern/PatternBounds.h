// The extent of a whole pattern: the union of the stored boxes of its element instances.
#pragma once

class CBoundBox;
class CIntArray;
class CPatternData;

// The union of the boxes of every element's instance in every piece of the piece
// table, empty instances (type -99) left out; mode 1 takes only instances on a layer
// of shownLayers (the view's shown layer numbers; null shows none). Nothing taken
// gives (0, 0, 160, 120); a null pattern gives the starting box (1e8, 1e8, -1e8, -1e8).
void GetPatternBounds(CBoundBox* box, const CPatternData* pattern, int mode, const CIntArray* shownLayers);
