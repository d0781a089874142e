// The curve-edit tool's operations as the curve rows of the edit group (first 3)
// and its curve board (first 4): each row bound to the tool's method, which takes
// the second's place in the row (`at`, 0 for the lowest) as the row's mode.
#pragma once
#include <cstdint>

#include "control/CommandRows.h"
#include "tools/curve/CurveEditTool.h"

struct CurveToolRow {
  CommandRows::Row row;
  int16_t (*run)(CCurveEditTool& tool, CToolController& c, int16_t at, CGeoRef* refs);
};

namespace CurveRows {
using R = CommandRows::Row;
using T = CCurveEditTool;
using C = CToolController;
// The point-row reshape's step as a finished command runs it.
inline constexpr int16_t kReshapeStep = 5;
inline constexpr CurveToolRow kRows[] = {
    // 1 a curve, 2 a line, reshaped by the row of points.
    {R::kModifyCurvePoints,
     [](T& t, C& c, int16_t at, CGeoRef* refs) { return t.ModifyCurvePoints(static_cast<int16_t>(1 + at), c, kReshapeStep, refs); }},
    {R::kSimilarCurves, [](T& t, C& c, int16_t at, CGeoRef* refs) { return t.MakeSimilar(static_cast<int16_t>(1 + at), c, refs); }},
    {R::kReshapeCurveStart, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.ReshapeCurveStart(c, refs); }},
    // The merge modes 3, 13 and 23: merged, joined, merged at a corner.
    {R::kMergeCurves, [](T& t, C& c, int16_t at, CGeoRef* refs) { return t.MergeCurves(c, refs, static_cast<int16_t>(3 + 10 * at)); }},
    {R::kSquareCurveToLine, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.SquareCurveToLine(c, refs, 13); }},
    // The library's types are the seconds 10 to 14 themselves.
    {R::kCurveLibrary, [](T& t, C& c, int16_t at, CGeoRef* refs) { return t.CurveLibrary(c, static_cast<int16_t>(10 + at), refs); }},
    {R::kSleeveCapRelation, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.AddSleeveRelation(c, refs); }},
    {R::kShowSleeveCapRelations, [](T& t, C& c, int16_t, CGeoRef*) { return t.DrawSleeveRelations(c); }},
    {R::kReleaseSleeveCapRelations, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.RemoveSleeveRelations(c, refs[0]); }},
    {R::kCornerMergeCurvesPreviewed, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.MergeCurves(c, refs, 33); }},
    // The board's operation is the second itself.
    {R::kCurveBoard, [](T& t, C& c, int16_t at, CGeoRef* refs) { return t.CurveBoard(c, at, refs); }},
};
}  // namespace CurveRows
