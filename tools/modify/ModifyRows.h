// The modify tool's operations as the modification rows of the edit group (first 2):
// each row bound to the tool's method, with the mode the method takes at the row's
// lowest second. The length change and the scaling read their dialog's record first
// and call the tool themselves (commands/EditGroup.cpp).
#pragma once
#include <cstdint>

#include "tools/ToolRow.h"
#include "tools/modify/ModifyTool.h"

using ModifyToolRow = ToolRow<CModifyTool>;

namespace ModifyRows {
using R = CommandRows::Row;
using T = CModifyTool;
using C = CToolController;
inline constexpr ModifyToolRow kRows[] = {
    {R::kMoveElementEnd, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.MoveElementEnd(c, refs); }},
    {R::kStretchWindow, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.StretchWindow(c, refs); }},
    {R::kTrim, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.TrimElements(c, refs); }},
    {R::kTrimBetweenBoundaries, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.TrimBetweenBoundaries(c, refs); }},
    // 1 at a crossing, 2 at a point.
    {R::kSplitElements, 1, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.SplitElements(c, mode, refs); }},
    {R::kCutAtCrossings, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.CutElementsMutually(c, refs); }},
    // The corners: 1 sharp, 2 rounded, 3 curved.
    {R::kSharpCorner, 1, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MakeCorners(c, mode, refs); }},
    {R::kFillet, 2, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MakeCorners(c, mode, refs); }},
    {R::kCurvedCorner, 3, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MakeCorners(c, mode, refs); }},
    {R::kScaleByPointPairs, 9, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.ScaleElements(c, mode, refs); }},
    {R::kMergeSizeVariants, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.MergeSizeVariants(c, refs); }},
};
}  // namespace ModifyRows
