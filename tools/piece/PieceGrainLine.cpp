// CPieceTool::MakeGrainLine: a piece's attribute element (type 36) with its grain
// line through the piece's centre, trimmed to the piece's outline, and the arrow
// point. Lengths in centimetres, angles counter-clockwise, y up.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomMath.h"
#include "base/RecordLayout.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/ElementPainter.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"

namespace {

constexpr float kHalfLength = 100.0f;
constexpr float kDiagonal = 70.710678f;  // 100 times cos 45 degrees
constexpr float kLeastOffset = 0.01f;
constexpr float kOrientLimit = 0.1f;
constexpr float kArrowLength = 1.0f;
constexpr double kArrowTurn = -30.0;

struct Segment {
  FPoint a, b;
};

FPoint EndOf(const CGeoRef& r, bool second) {
  // Both ends are fetched on every call and one is returned. The refs only receive the call's
  // other results and are dropped.
  CGeoRef refs[2];
  FPoint s{}, t{};
  g_geometry.GetEndPoints(r, &refs[0], &refs[1], &s, &t);
  return second ? t : s;
}

float Length(const Segment& s) { return static_cast<float>(geom::Dist(s.a, s.b)); }

// The untrimmed grain line of the kind through the centre c (kind 0 moves c to the
// middle of its two points); false for a kind without a line.
bool UntrimmedLine(int16_t kind, CGeoRef element, float offset, FPoint& c, Segment& out) {
  // The offset shifts kind 1 in y, kind 2 in x and kinds 5 and 6 sideways; kinds 0, 3 and 4 ignore
  // it.
  switch (kind) {
    case 0: {
      CExpansion p, q;
      g_geometry.Expand(g_geometry.GetComponents(element, 1, 1), p);
      g_geometry.Expand(g_geometry.GetComponents(element, 2, 2), q);
      if (!p.HasArrays() || !q.HasArrays()) return false;
      out = {p.First(), q.First()};
      c = {(out.a.x + out.b.x) / 2, (out.a.y + out.b.y) / 2};
      return true;
    }
    case 1: out = {{c.x - kHalfLength, c.y + offset}, {c.x + kHalfLength, c.y + offset}}; return true;
    case 2: out = {{c.x + offset, c.y - kHalfLength}, {c.x + offset, c.y + kHalfLength}}; return true;
    case 3: out = {{c.x - kDiagonal, c.y - kDiagonal}, {c.x + kDiagonal, c.y + kDiagonal}}; return true;
    case 4: out = {{c.x + kDiagonal, c.y - kDiagonal}, {c.x - kDiagonal, c.y + kDiagonal}}; return true;
    case 5:
    case 6: {
      const CGeoRef line = g_geometry.GetComponents(element, 1, 1);
      if (line.IsEmpty()) return false;
      const FPoint s = EndOf(line, false), t = EndOf(line, true);
      const double d = geom::Dist(s, t);
      // Ends that coincide give no direction, and dividing by d below would fail.
      if (d < 1e-6) return false;
      FPoint u{static_cast<float>((t.x - s.x) / d), static_cast<float>((t.y - s.y) / d)};
      // A quarter turn counter-clockwise, so the grain runs square to the picked line: (1, 0)
      // becomes (0, 1).
      if (kind == 6) u = {-u.y, u.x};
      // Only the direction comes from the picked line; the position stays with the piece's centre.
      out = {{c.x - kHalfLength * u.x, c.y - kHalfLength * u.y}, {c.x + kHalfLength * u.x, c.y + kHalfLength * u.y}};
      if (std::fabs(offset) > kLeastOffset) {
        // Sideways by the offset: to the left of the line's direction.
        const FPoint n{-u.y * offset, u.x * offset};
        out.a = {out.a.x + n.x, out.a.y + n.y};
        out.b = {out.b.x + n.x, out.b.y + n.y};
      }
      return true;
    }
    default: return false;
  }
}

// The longest part of the line inside outline 1 of the piece at the current size;
// the line itself when nothing of it is inside.
Segment TrimToOutline(CPatternData& data, const CLayerPiece& piece, const Segment& line) {
  CIntArray list;
  piece.GetIdList(1, list);
  if (list.GetSize() == 0) return line;
  const int32_t size = CurrentSizeId();
  CIntArray ids;
  std::vector<int32_t> senses;
  for (int i = 0; i < list.GetSize(); ++i) {
    const int32_t entry = list.GetAt(i);
    ids.Add(PackElementId(entry < 0 ? -entry : entry, size, 0));
    // The id drops the entry's sign, so the sense carries it, with the entry's place counted from
    // 1 because 0 could not be negative. Entries 12 and -7 give senses 1 and -2. Both lists must
    // keep the same order.
    senses.push_back(entry < 0 ? -(i + 1) : i + 1);
  }
  const CGeoRef outline = g_geometry.MakeTaggedPointsForIds(&data, ids);
  CPointArray polygon;
  g_geometry.GetOutlinePoints(outline, senses.data(), &polygon);
  // Fewer than three points enclose no area to clip against.
  if (polygon.GetSize() < 3) return line;
  const CGeoRef whole = g_geometry.MakeLineXY(&line.a.x, &line.a.y, &line.b.x, &line.b.y);
  const CGeoRef parts = g_geometry.ClipToOutline(polygon, outline, whole);
  Segment best = line;
  // Below every real length, so the first part replaces the untrimmed line even if it is very
  // short. Of equally long parts the first one stays.
  float longest = -99999.0f;
  for (int i = 1; i <= CGeometryEngine::GetComponentCount(parts); ++i) {
    const CGeoRef part = g_geometry.GetComponents(parts, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    const Segment s{EndOf(part, false), EndOf(part, true)};
    if (Length(s) > longest) {
      longest = Length(s);
      best = s;
    }
  }
  return best;
}

}  // namespace

// Returns the new element's id, or 0 when nothing was inserted. The line is trimmed first, then
// resized, then oriented, since a length rule may need the trimmed length and the arrow needs the
// final end. The block's marker and the piece's centre are already updated when a later step
// returns 0.
int32_t CPieceTool::MakeGrainLine(int16_t kind, CCommandContext& context, CLayerPiece& piece, uint8_t* block,
                                  CGeoRef element) {
  CPatternModel* model = context.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || block == nullptr) return 0;
  RecSetI16(block, PieceRec::kSetMarker, 3);
  piece.CalcCenter(*data);
  FPoint c = piece.m_centre;
  const float offset = RecF32(block, PieceRec::kGrainOffset);
  Segment line;
  if (!UntrimmedLine(kind, element, offset, c, line)) return 0;
  line = TrimToOutline(*data, piece, line);

  const int16_t rule = RecI16(block, PieceRec::kLengthRule);
  if (rule == 1 || rule == 2) {
    const float value = RecF32(block, PieceRec::kLength);
    // Rule 1 takes the value as a share of the trimmed length, rule 2 as the length itself. For a
    // trimmed line of 40, rule 1 with 0.5 gives a half of 10, a line of 20; rule 2 with 15 gives
    // 7.5. The result is not trimmed again, so it may pass the outline.
    const float half = rule == 1 ? Length(line) * value * 0.5f : value * 0.5f;
    const float len = Length(line);
    const FPoint m{(line.a.x + line.b.x) / 2, (line.a.y + line.b.y) / 2};
    // A line without length has no direction and is laid out along x.
    const FPoint u = len > 0 ? FPoint{(line.b.x - line.a.x) / len, (line.b.y - line.a.y) / len} : FPoint{1, 0};
    line = {{m.x - half * u.x, m.y - half * u.y}, {m.x + half * u.x, m.y + half * u.y}};
  }
  if (rule > 0) {
    // Mostly horizontal lines point to increasing x, mostly vertical ones up.
    const float dx = line.b.x - line.a.x, dy = line.b.y - line.a.y;
    // A line with dx -10 and dy 0 is swapped; one with dx -3 and dy 8 already points up and stays.
    // With dx -5 and dy 5 no condition holds, so the order is kept.
    if ((dx < kOrientLimit && dy < kOrientLimit) || (std::fabs(dx) > std::fabs(dy) && dx < kOrientLimit) ||
        (std::fabs(dy) > std::fabs(dx) && dy < kOrientLimit))
      std::swap(line.a, line.b);
  }
  // The arrow point: 1 back from the end along the line, turned -30 degrees about it.
  const float len = Length(line);
  FPoint back = line.b;
  // For a line from (0, 0) to (0, 10), back is (0, 9) and the turn puts the arrow point at about
  // (-0.5, 9.13). Without length, back stays on the end and the arrow point coincides with it.
  if (len > 0) back = {line.b.x + (line.a.x - line.b.x) / len * kArrowLength, line.b.y + (line.a.y - line.b.y) / len * kArrowLength};
  const double turn = kArrowTurn * geom::kPi / 180.0;
  const double vx = back.x - line.b.x, vy = back.y - line.b.y;
  const FPoint arrow{static_cast<float>(line.b.x + vx * std::cos(turn) - vy * std::sin(turn)),
                     static_cast<float>(line.b.y + vx * std::sin(turn) + vy * std::cos(turn))};

  const float points[6] = {line.a.x, line.a.y, line.b.x, line.b.y, arrow.x, arrow.y};
  CShape shape;
  if (shape.SetGeometry(kGeomPieceInfo, points, block) != 0) return 0;
  model->ApplyCurrentLineStyle(shape);
  const int32_t id = model->InsertElement(0, 0, PackElementId(piece.m_layerNumber, CurrentSizeId(), 0), shape);
  if (id < 1) return 0;
  if (context.IsCurrentPieceShown() && context.GetPainter() != nullptr) {
    CShape drawn;
    // Drawn from the element as the model holds it after the insertion. Failing to read it back
    // only skips the drawing; the id is still returned.
    if (model->GetElement(id, drawn) != 0) context.GetPainter()->DrawShape(&drawn, 0, data);
  }
  return id;
}
