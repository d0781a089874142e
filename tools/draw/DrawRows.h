// The draw tool's operations as the command rows of the drawing group: each row is
// bound to the tool's method, with the mode the method takes at the row's lowest
// second (the row's further seconds count on from it). The draw group finds the row
// of a finished command's record and calls the tool through this table.
#pragma once
#include <cstdint>

#include "control/CommandRows.h"
#include "tools/draw/DrawTool.h"

// The inputs of one drawing row: the command's 20 references, the reference the
// figure is handed back in, and what a few rows take besides.
struct DrawRowCall {
  int16_t mode = 0;
  CGeoRef* refs = nullptr;
  CGeoRef* result = nullptr;
  const char* path = nullptr;     // the picture's file
  const float* factor = nullptr;  // the region copy's scale
};

struct DrawToolRow {
  CommandRows::Row row;
  int16_t mode;
  // Whether the figure comes back in the result for the group to insert into the
  // sizes and mirror; the fills, pictures and region copies put theirs in themselves.
  bool handsBack;
  int16_t (*run)(CDrawTool& tool, CToolController& c, const DrawRowCall& call);
};

namespace DrawRows {
using R = CommandRows::Row;
using T = CDrawTool;
using C = CToolController;
using K = const DrawRowCall&;
inline constexpr DrawToolRow kRows[] = {
    {R::kPolyline, 0, true, [](T& t, C& c, K k) { return t.DrawPolyline(c, k.refs[0], k.result); }},
    {R::kLine, 1, true, [](T& t, C& c, K k) { return t.DrawLine(c, k.mode, k.refs, k.result); }},
    {R::kCircle, 1, true, [](T& t, C& c, K k) { return t.DrawCircle(k.mode, c, k.refs, k.result); }},
    {R::kCurve, 0, true, [](T& t, C& c, K k) { return t.DrawCurve(c, k.refs, k.result); }},
    {R::kRectangle, 0, true, [](T& t, C& c, K k) { return t.DrawRectangle(c, k.refs, k.result); }},
    {R::kParallel, 1, true, [](T& t, C& c, K k) { return t.DrawParallel(k.mode, c, k.refs, k.result); }},
    {R::kPerpendicular, 0, true, [](T& t, C& c, K k) { return t.DrawPerpendicular(c, k.refs, k.result); }},
    {R::kTangent, 0, true, [](T& t, C& c, K k) { return t.DrawTangent(c, k.refs, k.result); }},
    {R::kLengthLine, 2, true, [](T& t, C& c, K k) { return t.DrawLengthLine(c, k.mode, k.refs, k.result); }},
    {R::kAngleLine, 0, true, [](T& t, C& c, K k) { return t.DrawAngleLine(c, k.refs, k.result); }},
    {R::kDividingLines, 0, true, [](T& t, C& c, K k) { return t.DrawDividingLines(c, k.refs, k.result); }},
    {R::kAngleBisector, 0, true, [](T& t, C& c, K k) { return t.DrawBisector(c, k.refs, k.result); }},
    {R::kAreaFill, 1, false, [](T& t, C& c, K k) { return t.FillArea(k.mode, c, k.refs); }},
    {R::kPieceFill, 0, false, [](T& t, C& c, K k) { return t.FillPiece(c, k.refs); }},
    {R::kPicture, 0, false, [](T& t, C& c, K k) { return t.InsertPicture(c, k.path, k.refs); }},
    {R::kRegionTransfer, 0, false, [](T& t, C& c, K k) { return t.CopyRegion(c, k.refs, k.factor); }},
    {R::kArcChain, 0, true, [](T& t, C& c, K k) { return t.DrawArcChain(c, k.refs, k.result); }},
    {R::kSmartLine, 0, true, [](T& t, C& c, K k) { return t.DrawSmartLine(c, k.refs, k.result); }},
    {R::kTrapezoid, 0, true, [](T& t, C& c, K k) { return t.DrawTrapezoid(c, k.refs, k.result); }},
    {R::kConnectingLines, 0, true, [](T& t, C& c, K k) { return t.DrawConnectingLines(c, k.refs, k.result); }},
    {R::kWaveLine, 0, true, [](T& t, C& c, K k) { return t.DrawWaveLine(c, k.refs, k.result); }},
    {R::kTriangle, 0, true, [](T& t, C& c, K k) { return t.DrawTriangle(c, k.refs, k.result); }},
    {R::kPoints, 0, true, [](T& t, C& c, K k) { return t.DrawPoints(c, k.refs, k.result); }},
    {R::kJoiningCurve, 0, true, [](T& t, C& c, K k) { return t.KeepJoiningCurve(c, k.result); }},
    {R::kPointByFormula, 0, true, [](T& t, C& c, K k) { return t.DrawPointByFormula(c, k.refs, k.result); }},
    {R::kBlendCurves, 0, true, [](T& t, C& c, K k) { return t.DrawBlendedCurve(c, k.refs, k.result); }},
};
}  // namespace DrawRows
