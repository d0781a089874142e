// Reshaping a line or curve by the points of its row (commands 10813, 10814) and
// squaring a curve's end to a line (command 10834).
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/SmoothCurve.h"
#include "control/ToolController.h"
#include "pattern/PatternData.h"
#include "formula/CommandScript.h"
#include "pattern/Shape.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr RowSlots kPointSlots{5, 3, 4};
constexpr RowSlots kSquareSlots{7, 5, 6};
constexpr float kTooShort = 0.01f;
constexpr float kOnRun = 0.001f;
constexpr int16_t kPartnerAcrossLine = 2;
constexpr int16_t kPointMarkBothAxes = 20;
constexpr int16_t kBothAxesCodes[] = {21, 22, 24};

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

int32_t CurrentPiece(CToolController& c) {
  return c.GetPatternData() != nullptr ? c.GetPatternData()->GetPieceTable().GetCurrentPiece() : 0;
}

// The packed id the tag of the input's first component names, re-pointed to the
// piece; 0 when it names none.
int32_t TaggedId(const CGeoRef& input, int32_t piece) {
  CPatternData* owner = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(input, 1, 1), &owner, &id);
  if (id <= 0) return id;
  return PackElementId(GetElementIdNumber(id), piece, 0);
}

// The level-3 course of a stored smooth curve, keeping the control points other
// elements share (nothing in the pattern changes).
std::vector<FPoint> CurveCourse(CToolController& c, int32_t id) {
  const CGeoRef flat = g_geometry.FlattenCurve(&c, GetElementIdPiece(id), GetElementIdNumber(id), 0);
  CExpansion x;
  g_geometry.Expand(flat, x);
  const int n = x.CountWord();
  if (x.kind != kGeomSmoothCurve || !x.HasArrays() || n < 2) return {};
  std::vector<FPoint> out(static_cast<size_t>((n - 1) * 8 + 1));
  int count = 0;
  SmoothCurve(3, reinterpret_cast<const FPoint*>(x.points), n, out.data(), &count);
  out.resize(static_cast<size_t>(count));
  return out;
}

// The line or smooth curve through the row.
CGeoRef ThroughRow(const std::vector<FPoint>& row) {
  if (row.size() == 2) {
    FPoint a = row[0], b = row[1];
    return g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y);
  }
  return g_geometry.MakeCurveFromPoints(RowRef(row));
}

// The element's symmetry partners about the controller's axis rewritten from it.
void UpdatePartners(CToolController& c, int32_t id) {
  if (c.m_symmetryRef == 0) return;
  CShape axis;
  if (c.GetElement(PackElementId(c.m_symmetryRef, GetElementIdPiece(id), 0), axis) == 0) return;
  std::vector<int16_t> codes;
  if (axis.GetType() == kGeomLine) codes = {kPartnerAcrossLine};
  else if (axis.GetType() == kGeomPoint && axis.m_markKind == kPointMarkBothAxes) codes.assign(std::begin(kBothAxesCodes), std::end(kBothAxesCodes));
  else if (axis.GetType() == kGeomPoint) codes = {axis.m_markKind};
  // All partners are found before any is rewritten.
  std::vector<std::pair<int16_t, int32_t>> found;
  for (int16_t code : codes) {
    const int32_t partner = c.FindMirroredElement(code, c.m_symmetryRef, id);
    if (partner > 0) found.push_back({code, partner});
  }
  for (const auto& [code, partner] : found) c.UpdateMirroredElement(code, c.m_symmetryRef, partner, id);
}

// The squaring construction in one size: W where the curve meets the line, the
// perpendicular to the line at W (unit direction u), D the foot of the guide point
// on it and q = |WD|.
struct Square {
  FPoint w, u, d;
  float q = 0;
  FPoint Foot(const FPoint& p) const {
    const float t = (p.x - w.x) * u.x + (p.y - w.y) * u.y;
    return {w.x + t * u.x, w.y + t * u.y};
  }
  bool OnRun(const FPoint& p) const { return std::fabs(q - Dist(p, w) - Dist(p, d)) < kOnRun; }
};

bool BuildSquare(const CGeoRef& curve, const CGeoRef& line, const CGeoRef& guide, Square* s) {
  FPoint a, b, g;
  CGeoRef ra, rb;
  if (curve.IsEmpty() || line.IsEmpty() || !ExpandPoint(guide, &g)) return false;
  g_geometry.GetEndPoints(line, &ra, &rb, &a, &b);
  const float len = Dist(a, b);
  if (len < kOnRun) return false;
  if (!ExpandPoint(g_geometry.Intersect(curve, line, g_geometry.GetStartPoint(line)), &s->w)) return false;
  s->u = {-(b.y - a.y) / len, (b.x - a.x) / len};
  s->d = s->Foot(g);
  s->q = Dist(s->w, s->d);
  return true;
}

// The squared row: the list's run next to W laid onto the perpendicular, then the
// midpoint and D put in between.
std::vector<FPoint> SquaredRow(std::vector<FPoint> list, const Square& s) {
  const int n = static_cast<int>(list.size());
  if (n == 0) return {};
  const bool backwards = Dist(list.front(), s.w) >= Dist(list.back(), s.w);
  int replaced = 0;
  for (int k = 0; k < n; ++k) {
    FPoint& p = list[static_cast<size_t>(backwards ? n - 1 - k : k)];
    const FPoint f = s.Foot(p);
    if (!s.OnRun(f) || Dist(f, s.w) >= s.q) break;
    p = f;
    ++replaced;
  }
  const int a = backwards ? n - replaced : replaced;
  std::vector<FPoint> row(list.begin(), list.begin() + a);
  const FPoint before = a > 0 ? list[static_cast<size_t>(a - 1)] : s.w;
  row.push_back({(before.x + s.d.x) / 2, (before.y + s.d.y) / 2});
  row.push_back(s.d);
  row.insert(row.end(), list.begin() + a, list.end());
  return row;
}

}  // namespace

int16_t CCurveEditTool::ModifyCurvePoints(int16_t /*type*/, CToolController& c, int16_t step, CGeoRef* refs) {
  if (step == 1) {
    if (refs[0].IsEmpty()) return 1;
    const int32_t id = TaggedId(refs[0], CurrentPiece(c));
    std::vector<FPoint> row;
    if (id > 0) {
      CShape shape;
      if (c.GetElement(id, shape) == 0) return 1;
      if (shape.GetType() == kGeomSmoothCurve) {
        row = CurveCourse(c, id);
      } else {
        const CGeoRef e = g_geometry.MakeElementFromShape(shape);
        const float length = g_geometry.GetLength(e);
        if (length < kTooShort) return 1;
        // One point about every 8 units, at least two.
        const int n = static_cast<int>(length * 0.125f + 2);
        row = DivisionPoints(e, n);
      }
    }
    OfferRow(c, kPointSlots.row, row);
    return 0;
  }
  if (step == 2) {
    MoveRowPoint(c, kPointSlots);
    return 0;
  }
  if (step != 5) return 0;
  EraseRow(c);
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef element = PieceInput(refs[0], k);
    const std::vector<FPoint> row = RowPoints(PieceInput(refs[kPointSlots.row - 1], k));
    const int32_t id = element.IsEmpty() ? 0 : TaggedId(element, piece);
    if (id > 0 && row.size() >= 2 && WriteGeometry(c, id, ThroughRow(row))) UpdatePartners(c, id);
    sizes.Leave();
  }
  return 0;
}

int16_t CCurveEditTool::SquareCurveToLine(CToolController& c, CGeoRef* refs, int16_t mode) {
  const int step = mode % 10;
  if (step == 1) {
    const int32_t piece = CurrentPiece(c);
    const int32_t id = refs[0].IsEmpty() ? 0 : TaggedId(refs[0], piece);
    if (id <= 0) return 1;
    Square s;
    const CGeoRef curve = PieceElement(c, PickedElements(refs[0]), 1, 1, piece);
    const CGeoRef line = PieceElement(c, PickedElements(refs[1]), 1, 1, piece);
    if (!BuildSquare(curve, line, g_geometry.GetComponents(refs[2], 1, 1), &s)) return 1;
    const std::vector<FPoint> list = CurveCourse(c, id);
    if (list.empty()) return 1;
    OfferRow(c, kSquareSlots.row, SquaredRow(list, s));
    return 0;
  }
  if (step == 2) {
    MoveRowPoint(c, kSquareSlots);
    return 0;
  }
  if (step != 3) return 0;
  EraseRow(c);
  // What the first size learns of the row: which points lie on the squared run, and
  // where the others lie between the row's ends.
  std::vector<bool> onRun;
  std::vector<FPoint> ratios;
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    std::vector<FPoint> row = RowPoints(PieceInput(refs[kSquareSlots.row - 1], k));
    const CGeoRef picked = PieceInput(refs[0], k);
    Square s;
    const bool built =
        !row.empty() && BuildSquare(PieceElement(c, PickedElements(picked), 1, 1, piece),
                                    PieceElement(c, PickedElements(PieceInput(refs[1], k)), 1, 1, piece),
                                    g_geometry.GetComponents(PieceInput(refs[2], k), 1, 1), &s);
    if (!built) {
      sizes.Leave();
      continue;
    }
    const FPoint first = row.front(), last = row.back();
    const float spanX = last.x - first.x, spanY = last.y - first.y;
    if (k == 1) {
      for (const FPoint& p : row) {
        onRun.push_back(s.OnRun(p));
        ratios.push_back({std::fabs(spanX) < kOnRun ? 1.0f : (p.x - first.x) / spanX,
                          std::fabs(spanY) < kOnRun ? 1.0f : (p.y - first.y) / spanY});
      }
    } else {
      // A later row is walked by position: points past the first row's keep their place.
      for (size_t i = 0; i < row.size() && i < onRun.size(); ++i) {
        if (onRun[i]) {
          row[i] = s.Foot(row[i]);
        } else if (i > 0 && i + 1 < row.size()) {
          row[i].x = std::fabs(ratios[i].x - 1) < kOnRun ? first.x : first.x + ratios[i].x * spanX;
          row[i].y = std::fabs(ratios[i].y - 1) < kOnRun ? first.y : first.y + ratios[i].y * spanY;
        }
      }
    }
    // A curve missing or empty in this size stays so: nothing is stored into it.
    const int32_t id = TaggedId(picked, piece);
    if (id > 0) WriteGeometry(c, id, ThroughRow(row));
    sizes.Leave();
  }
  return 0;
}
