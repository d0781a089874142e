// The curve-edit tool's operations as the curve rows of the edit group (first 3)
// and its curve board (first 4): each row bound to the tool's method, with the mode
// it takes at the row's lowest second (the merge counts its modes from the place).
#pragma once
#include <cstdint>

#include "tools/ToolRow.h"
#include "tools/curve/CurveEditTool.h"

using CurveToolRow = ToolRow<CCurveEditTool>;

namespace CurveRows {
using R = CommandRows::Row;
using T = CCurveEditTool;
using C = CToolController;
// The point-row reshape's step as a finished command runs it.
inline constexpr int16_t kReshapeStep = 5;
inline constexpr CurveToolRow kRows[] = {
    // 1 a curve, 2 a line, reshaped by the row of points.
    {R::kModifyCurvePoints, 1, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.ModifyCurvePoints(mode, c, kReshapeStep, refs); }},
    {R::kSimilarCurves, 1, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MakeSimilar(mode, c, refs); }},
    {R::kReshapeCurveStart, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.ReshapeCurveStart(c, refs); }},
    // The merge modes 3, 13 and 23: merged, joined, merged at a corner.
    {R::kMergeCurves, 0, [](T& t, C& c, int16_t at, CGeoRef* refs) { return t.MergeCurves(c, refs, static_cast<int16_t>(3 + 10 * at)); }},
    {R::kSquareCurveToLine, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.SquareCurveToLine(c, refs, 13); }},
    // The library's types are the seconds 10 to 14 themselves.
    {R::kCurveLibrary, 10, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.CurveLibrary(c, mode, refs); }},
    {R::kSleeveCapRelation, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.AddSleeveRelation(c, refs); }},
    {R::kShowSleeveCapRelations, 0, [](T& t, C& c, int16_t, CGeoRef*) { return t.DrawSleeveRelations(c); }},
    {R::kReleaseSleeveCapRelations, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.RemoveSleeveRelations(c, refs[0]); }},
    {R::kCornerMergeCurvesPreviewed, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.MergeCurves(c, refs, 33); }},
    // The board's operation is the second itself.
    {R::kCurveBoard, 0, [](T& t, C& c, int16_t at, CGeoRef* refs) { return t.CurveBoard(c, at, refs); }},
};
}  // namespace CurveRows
