// ChainOutline: the shapes of an old piece's outline list put end to end into one
// closed chain, as the old marker conversion gives a style piece its id lists.
#pragma once

class CIntArray;
class CShapeGroup;

// `list` holds 1-based shape indexes of `piece`. When its usable shapes (those with
// two end points) chain into a closed outline, the list becomes the chained indexes
// in chain order, negated for shapes run backwards, and the result is 0. Ends within
// 0.005 join at once; otherwise the nearest end closer than 0.1 joins; the chain is
// closed when its last end lies closer than 0.1 to its start. Else 1, list unchanged.
int ChainOutline(const CShapeGroup& piece, CIntArray& list);
