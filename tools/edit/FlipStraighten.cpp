// The flip commands (mirror about a horizontal or vertical line through a point,
// the line through two points or a picked line) and the straighten commands (turn
// elements so that a line becomes level or upright, or a piece so that its grain
// line takes its piece information's direction).
#include <cmath>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/ParamPatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/edit/EditSteps.h"
#include "tools/edit/EditTool.h"

// ---- flip

int16_t CEditTool::FlipElements(int16_t mode, CToolController& c, CGeoRef* refs) {
  if (refs == nullptr || mode < 1 || mode > 4) return 1;
  // MirrorSelection's result is not looked at. Whether the command did anything is read from the
  // count of pending changes taken here, so a run in which no size had both inputs answers 1.
  BeginCommand(c);
  const int before = PendingChanges(c);
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    sizes.Enter(i);
    const CGeoRef a = PieceInput(refs[0], i), x = PieceInput(refs[1], i);
    if (a.kind == kRefEmpty || x.kind == kRefEmpty) continue;
    // Bit 0 of the selection's flags asks for mirrored copies; without it the elements themselves
    // are changed.
    MirrorSelection(c, a, mode, x, (a.flags & 1) != 0);
    sizes.Leave();
  }
  return PendingChanges(c) != before ? 0 : 1;
}

int16_t CEditTool::MirrorSelection(CToolController& c, CGeoRef selection, int16_t mode, CGeoRef axis, bool copy) {
  CPatternData* data = c.GetPatternData();
  if (data == nullptr) return 0;
  m_step.Follow(c);
  FPoint d{}, e{};
  // Mode 4 reads the picked line's ends afresh in each size and stores nothing, so the axis
  // follows the line as that size has it. A composite is first reduced to its first component.
  if (mode == 4) {
    CGeoRef s, t;
    const CGeoRef line = CGeometryEngine::GetComponentCount(axis) >= 1 && axis.kind == kRefComposite
                             ? g_geometry.GetComponents(axis, 1, 1)
                             : axis;
    g_geometry.GetEndPoints(line, &s, &t, &d, &e);
  } else {
    const CGeoRef p1 = g_geometry.GetComponents(axis, 1, 1), p2 = g_geometry.GetComponents(axis, 2, 2);
    float stored[4] = {};
    m_step.Get(CEditStepValues::kAxis, stored);
    // The master piece measures the axis and stores it, so it has to come before the sizes that
    // fall back on the stored values. A replay does not measure here; it goes to the branches
    // below.
    if (g_drawState.GetCurrentSize() == data->GetMasterPiece() && !IsReplaying(c)) {
      d = PointOfRef(FirstPoint(axis));
      if (mode == 3) e = PointOfRef(p2);
      const float keep[4] = {d.x, d.y, e.x, e.y};
      // Tied points are read in the size itself. Mode 3 needs both points tied, because one own
      // point joined to one stored point would give an axis that belongs to neither size.
      m_step.Set(CEditStepValues::kAxis, keep);
    } else if (IsTied(c, p1) && (mode != 3 || IsTied(c, p2))) {
      d = PointOfRef(FirstPoint(axis));
      if (mode == 3) e = PointOfRef(p2);
    } else {
      d = {stored[0], stored[1]}, e = {stored[2], stored[3]};
    }
  }
  EditTransform t;
  t.kind = EditTransform::kMirror;
  t.from = d;
  // A horizontal or vertical axis needs one point only. That point is repeated in `to`, so the
  // unset e (0,0) is not handed on.
  t.to = mode >= 3 ? e : d;
  // Modes 3 and 4 differ only in where the two points come from, so both become kind 3.
  t.mirrorKind = mode >= 3 ? 3 : mode;
  // The rule codes run opposite to mirrorKind: the horizontal axis (1) gives rule code 2, the
  // vertical axis (2) gives rule code 1.
  if (mode == 1) {
    t.ruleMirror = 2;
  } else if (mode == 2) {
    t.ruleMirror = 1;
  } else {
    float direction = 0;
    CalcSegmentAngle(d, e, &direction);
    // A mirror in a line at angle f sends direction a to 2f - a, hence the doubling; the factor
    // turns radians into degrees. A line at 30 degrees gives a rule angle of 60.
    t.ruleAngle = 2 * direction * 57.29578f;
    t.ruleMirror = 1;
  }
  return RunCore(c, selection, t, copy);
}

// ---- straighten

namespace {

// The turn that lays a line of direction z (degrees, 0 to 360) as the code asks.
float StraightenTurn(int16_t code, float z) {
  // Turns to the nearer level direction, so by 90 degrees at most: z = 80 gives -80 (ends at 0), z
  // = 100 gives 80 (ends at 180), z = 280 gives 80 (ends at 360).
  if (code == 1) return z <= 90 ? -z : (z < 270 ? 180 - z : 360 - z);
  // The same for upright: directions up to 180 end at 90, the others at 270. z = 200 gives 70. The
  // diagonal codes add to this turn and may therefore exceed 90: z = 0 with code 3 gives 135.
  const float upright = z <= 180 ? 90 - z : 270 - z;
  if (code == 3) return upright + 45;
  if (code == 4) return upright + 135;
  return upright;
}

}  // namespace


int16_t CEditTool::StraightenElements(int16_t mode, CToolController& c, CGeoRef* refs) {
  CPatternData* data = c.GetPatternData();
  if (refs == nullptr || data == nullptr || mode < 1 || mode > 3) return 1;
  BeginCommand(c);
  const int before = PendingChanges(c);
  CDrawSizeLoop sizes(c, true);
  for (int t = 1; t <= sizes.Count(); ++t) {
    const int32_t piece = sizes.Enter(t);
    CGeoRef e = PieceInput(refs[0], t);
    if (e.kind == kRefEmpty) continue;
    CGeoRef l, p;
    // Mode 1 becomes code 2 (upright) and mode 2 becomes code 1 (level). Mode 3 gives 0 here,
    // which the piece's direction word replaces below.
    int16_t code = static_cast<int16_t>(3 - mode);
    if (mode != 3) {
      l = PieceInput(refs[1], t), p = PieceInput(refs[2], t);
    } else {
      CPatternData* owner = nullptr;
      int32_t id = 0;
      g_geometry.GetTagPoint(g_geometry.GetComponents(e, 1, 1).kind != kRefEmpty ? g_geometry.GetComponents(e, 1, 1) : e,
                             &owner, &id);
      const int32_t number = GetElementIdNumber(id);
      const CPieceElement* info = data->FindPieceElement(piece, number);
      if (info == nullptr || info->GetType() != kGeomPieceInfo) continue;
      const int32_t layer = data->GetElementLayer(piece, number);
      CIntArray shapes, ids;
      if (layer < 1 || data->GetLayerPieceShapeIds(piece, layer, shapes) == 0) continue;
      for (int k = 0; k < shapes.GetSize(); ++k) ids.Add(PackElementId(shapes.GetAt(k), piece, 0));
      // The picked element only served to find the layer. From here on the selection is that
      // layer's piece shapes, so the piece turns as a whole.
      e = g_geometry.MakeTaggedPointsForIds(data, ids);
      const uint8_t* block = static_cast<const uint8_t*>(info->GetGeomDataPtr());
      const int16_t word = block != nullptr ? RecI16(block, PieceRec::kDirection) : 0;
      // Indexed by the direction word, 1 to 4. The codes are meant for the grain line's
      // perpendicular built below, not for the grain line itself. Word 0, which a missing block
      // also yields, leaves the size unchanged.
      static constexpr int16_t kCodes[5] = {0, 2, 1, 3, 4};
      if (word < 1 || word > 4) continue;
      code = kCodes[word];
      int16_t type = 0;
      HeapBlock<float> points;
      HeapBlock<void> second;
      if (info->CopyPoints(&type, points.out(), second.out()) != 0 || !points) continue;
      const FPoint g1{points.get()[0], points.get()[1]}, g2{points.get()[2], points.get()[3]};
      // The grain line's perpendicular from its middle, of its length.
      const FPoint mid{(g1.x + g2.x) / 2, (g1.y + g2.y) / 2};
      // A grain line from (0,0) to (10,0) gives mid (5,0) and end (5,10), a direction of 90. Word
      // 1 (code 2, upright) then turns by 0 and the grain line stays level; word 2 (code 1, level)
      // turns by -90 and sets it upright.
      const FPoint end{mid.x - (g2.y - g1.y), mid.y + (g2.x - g1.x)};
      p = g_geometry.MakePoint(&mid.x, &mid.y);
      l = g_geometry.MakeLineXY(&mid.x, &mid.y, &end.x, &end.y);
    }
    // A missing input ends the whole command here, while the sizes already turned stay turned.
    if (e.kind == kRefEmpty || l.kind == kRefEmpty || p.kind == kRefEmpty) return 1;
    StraightenSelection(c, code, e, l, p);
    sizes.Leave();
  }
  return PendingChanges(c) != before ? 0 : 1;
}

int16_t CEditTool::StraightenSelection(CToolController& c, int16_t code, CGeoRef elements, CGeoRef line,
                                       CGeoRef pivot) {
  CPatternData* data = c.GetPatternData();
  if (data == nullptr) return 0;
  m_step.Follow(c);
  EditTransform t;
  t.kind = EditTransform::kMoveRotate;
  // Sizes other than the master piece, and replays, reuse the stored start point, pivot and angle
  // instead of measuring their own line, so the sizes turn by one common angle.
  if (IsReplaying(c) || g_drawState.GetCurrentSize() != data->GetMasterPiece()) {
    float q1[4] = {}, q2[4] = {}, off[4] = {};
    m_step.Get(CEditStepValues::kLine1, q1), m_step.Get(CEditStepValues::kLine2, q2);
    m_step.Get(CEditStepValues::kOffset, off);
    t.from = {q1[0], q1[1]}, t.to = {q2[0], q2[1]}, t.angle = off[0];
  } else {
    const CGeoRef l = CGeometryEngine::GetComponentCount(line) >= 1 && line.kind == kRefComposite
                          ? g_geometry.GetComponents(line, 1, 1)
                          : line;
    FPoint f{}, e{};
    CGeoRef s, en;
    g_geometry.GetEndPoints(l, &s, &en, &f, &e);
    float z = 0;
    CalcSegmentAngleDeg(f, e, &z);
    // StraightenTurn expects 0 to 360. A direction of -100 becomes 260 and is levelled by -80;
    // left negative it would take the first branch and turn by 100.
    if (z < 0) z += 360;
    // The line's start is carried onto the pivot point and the turn is made about that place.
    t.from = f;
    t.to = PointOfRef(FirstPoint(pivot));
    t.angle = StraightenTurn(code, z);
    const float q1[4] = {t.from.x, t.from.y, 0, 0}, q2[4] = {t.to.x, t.to.y, 0, 0}, turn[2] = {t.angle, t.angle};
    m_step.Set(CEditStepValues::kLine1, q1), m_step.Set(CEditStepValues::kLine2, q2);
    m_step.Set(CEditStepValues::kOffset, turn);
  }
  // The grading rules turn by the same angle as the elements; ruleMirror stays 0 because nothing
  // is mirrored.
  t.ruleAngle = t.angle;
  // Straightening never copies.
  return RunCore(c, elements, t, false);
}
