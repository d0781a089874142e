// Queries of the editing model that the pickers of the geometry engine call beside
// CPatternModel's own: the elements at a point on shown layers only, and the picker
// of special elements (numbers above 0xEFFFF) in a mouse box. World units
// (centimetres, y up); the box is x0, y0, x1, y1 in either order.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "base/FPoint.h"

class CElementPainter;
class CPatternData;
class CPatternModel;
class CPieceElement;
struct CGeoRef;

// The numbers of the elements whose instance in the piece hits the point with the
// shape's own tolerance; while the filter mode (system word 24) is 1, only those on
// a shown layer of the pattern. The list is emptied first; its count.
int CollectVisibleElementsAtPoint(const CPatternModel& model, int32_t pieceId, const FPoint& point, CIntArray& out);

// Picks special elements whose point chain the box catches, only while the drawing
// state's current size is the pattern's current piece: in window mode (nonzero) each
// one's chain point nearest the box centre, in nearest mode the foot of the one chain
// nearest the centre. They are highlighted and merged into *result as tagged points
// named by the element number; *count is the result's component count. 0, or 1
// without pattern data or a device painter.
int16_t PickSpecialElementPoints(const CPatternModel& model, int16_t windowMode, CElementPainter* painter,
                                 const float box[4], CGeoRef* result, int16_t* count);

// While the filter mode (system word 24) is 1, whether the instance lies on a layer
// the pattern does not show: pickers pass such instances over.
bool IsOnHiddenLayer(const CPatternData& data, const CPieceElement& instance);
