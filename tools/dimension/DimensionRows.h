// The dimension tool's operations as command rows: the dimension marks, the ruler
// and the free dimension of the attribute group, and the match move of the edit
// group, each bound to the tool's method with its mode.
#pragma once
#include <cstdint>

#include "tools/ToolRow.h"
#include "tools/dimension/DimensionTool.h"

using DimensionToolRow = ToolRow<CDimensionTool>;

namespace DimensionRows {
using R = CommandRows::Row;
using T = CDimensionTool;
using C = CToolController;
inline constexpr DimensionToolRow kMarkRows[] = {
    {R::kMarkDimensions, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.MarkDimensions(c, refs); }},
    {R::kClearDimensionMarks, 1, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.ClearDimensionMarks(c, mode, refs); }},
    {R::kClearPieceDimensionMarks, 0,
     [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.ClearDimensionMarks(c, mode, refs); }},
    // Only the first component of the element in slot 0 is measured.
    {R::kRuler, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.ShowRuler(c, g_geometry.GetComponents(refs[0], 1, 1)); }},
    {R::kDimensionBetweenPoints, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.MarkPointDistance(c, refs); }},
};
inline constexpr DimensionToolRow kMoveRows[] = {
    {R::kMatchMove, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.ApplyMatchMove(c, refs); }},
};
}  // namespace DimensionRows
