// The pattern tool's operations as rows: the constructions of group 4 that take the
// command's references alone, and the notch rows of group 6. Each row is bound to the
// tool's method with the mode it takes at the row's lowest second (the further
// seconds count on from it). The darts and pleats made from a dialog's record, the
// dart on drawn legs, the collar and the converted sleeve read their record or place
// their result first and call the tool themselves (commands/NamedValueGroups.cpp).
#pragma once
#include <cstdint>

#include "tools/ToolRow.h"
#include "tools/pattern/PatternTool.h"

using PatternToolRow = ToolRow<CPatternTool>;

namespace PatternRows {
using R = CommandRows::Row;
using T = CPatternTool;
using C = CToolController;
inline constexpr PatternToolRow kConstructionRows[] = {
    {R::kSmoothDarts, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.SmoothDarts(c, refs); }},
    {R::kDartFoldLine, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.AddDartFoldLine(c, refs); }},
    // The moves by a ratio (mode 1), a division (3) and to given lines (4).
    {R::kMoveDart, 0,
     [](T& t, C& c, int16_t at, CGeoRef* refs) { return t.MoveDart(c, static_cast<int16_t>(at == 0 ? 1 : at + 2), refs); }},
    // 4 a sleeve-cap pleat, 5 an open pleat.
    {R::kMakePleat, 4, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MakePleat(c, mode, refs); }},
    {R::kSplit, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.SplitGroup(c, refs); }},
    // 1 on both sides, 2 on one.
    {R::kSpread, 1, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.Spread(c, mode, refs); }},
    {R::kPivotDart, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.MakePivotDart(c, refs); }},
    {R::kSplitByValues, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.SplitOpen(c, refs); }},
};
inline constexpr PatternToolRow kNotchRows[] = {
    {R::kElementNotches, 1, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MatchNotches(c, mode, refs); }},
    {R::kNotch, 14, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MakeNotchByKind(c, mode, refs); }},
    {R::kSleeveNotches, 3, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MatchNotches(c, mode, refs); }},
    {R::kCutNotch, 12, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MakeNotchByKind(c, mode, refs); }},
    {R::kElementCutNotch, 13, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MakeNotchByKind(c, mode, refs); }},
    {R::kModifyNotches, 1, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.ModifyNotches(c, mode, refs); }},
    {R::kReplaceNotchMarks, 2, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.ModifyNotches(c, mode, refs); }},
    {R::kDeleteNotches, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.DeleteNotches(c, refs); }},
};
}  // namespace PatternRows
