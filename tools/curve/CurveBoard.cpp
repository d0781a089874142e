// The curve board (sub-group 4): a template curve kept by the command that runs the
// board, turned and mirrored by hand, and pieces of it placed between two points.
#include <vector>

#include "base/ElementGeom.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "control/ToolController.h"
#include "formula/CommandScript.h"
#include "pattern/ElementPainter.h"
#include "platform/gdi/DC.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int kRotateOperation = 2, kMirrorOperation = 4, kFitOperation = 5;

// The turn of entries 1 to 6 and 9, in degrees counter-clockwise.
float TurnOf(int16_t entry) {
  switch (entry) {
    case 1: return 0.5f;
    case 2: return -0.5f;
    case 3: return 5;
    case 4: return -5;
    case 5: return 8;
    case 6: return -8;
    default: return 180;
  }
}

// The painter's device context draws inverting while the scope lasts.
class InvertingScope {
 public:
  explicit InvertingScope(CElementPainter* painter) : m_dc(painter != nullptr ? painter->GetDeviceContext() : nullptr) {
    if (m_dc != nullptr) m_rop = m_dc->SetROP2(R2_NOT);
  }
  ~InvertingScope() {
    if (m_dc != nullptr) m_dc->SetROP2(m_rop);
  }
  InvertingScope(const InvertingScope&) = delete;
  InvertingScope& operator=(const InvertingScope&) = delete;

 private:
  CDC* m_dc;
  int m_rop = R2_COPYPEN;
};

// The control points of the board curve the parent script holds, as a chain of
// points; empty without one.
CGeoRef BoardCurvePoints(CToolController& c) {
  const CCommandScript* board = c.GetParentScript();
  int16_t kind = 0, count = 0;
  FPoint* raw = nullptr;
  if (board == nullptr || board->CopyStoredCurve(0, &kind, &count, &raw) != 0 || raw == nullptr) return CGeoRef{};
  std::vector<CGeoRef> points;
  if (kind == kGeomSmoothCurve)
    for (int i = 0; i < count; ++i) points.push_back(g_geometry.MakePoint(&raw[i].x, &raw[i].y));
  FreeMem(raw);
  if (points.size() < 2) return CGeoRef{};
  return g_geometry.MakeCompositeFromArray(points.data(), static_cast<int16_t>(points.size()));
}

// The board curve turned or mirrored about its box's centre, in the parent script.
void TurnBoardCurve(CToolController& c, int16_t entry) {
  CCommandScript* board = c.GetParentScript();
  if (board == nullptr || board->GetShapeCount() == 0) return;
  int16_t kind = 0, count = 0;
  FPoint* raw = nullptr;
  if (board->CopyStoredCurve(0, &kind, &count, &raw) != 0 || raw == nullptr) return;
  std::vector<FPoint> points(raw, raw + count + 1);
  FreeMem(raw);
  if (count < 1) return;
  CElementPainter* painter = c.IsCurrentPieceShown() ? c.GetPainter() : nullptr;
  // Drawn inverting: drawn again, the curve comes off.
  InvertingScope inverting(painter);
  if (painter != nullptr) board->DrawShapes(painter, 0);
  FPoint lo = points[0], hi = points[0];
  for (int i = 1; i < count; ++i) {
    lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y)};
    hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y)};
  }
  const FPoint centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  const int16_t n = count;
  if (entry == 7 || entry == 8) {
    // Across the horizontal (7) or the vertical (8) through the centre.
    const FPoint other = entry == 7 ? FPoint{centre.x + 1, centre.y} : FPoint{centre.x, centre.y + 1};
    TransformElementGeometry(kMirrorOperation, 1, &centre.x, &other.x, nullptr, nullptr, kGeomPolyline, &points[0].x,
                             const_cast<int16_t*>(&n));
  } else {
    const float turn = TurnOf(entry);
    TransformElementGeometry(kRotateOperation, 1, &centre.x, &turn, nullptr, nullptr, kGeomPolyline, &points[0].x,
                             const_cast<int16_t*>(&n));
  }
  board->StoreCurve(0, kind, count, points.data());
  if (painter != nullptr) board->DrawShapes(painter, 1);
}

// The part of input 2's curve between input 1's two points, fitted between input 3's
// two points, as a new element in every size. A script that leaves input 2 empty (the
// board's points are no pattern element to pick) takes the board the parent holds.
void PlaceBoardPiece(CToolController& c, CGeoRef* refs) {
  if (refs[1].IsEmpty()) refs[1] = BoardCurvePoints(c);
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    sizes.Enter(k);
    const CGeoRef board = g_geometry.MakeCurveFromPoints(PieceInput(refs[1], k));
    const CGeoRef picks = PieceInput(refs[0], k), targets = PieceInput(refs[2], k);
    FPoint t1, t2;
    if (board.IsEmpty() || !ExpandPoint(g_geometry.GetComponents(targets, 1, 1), &t1) ||
        !ExpandPoint(g_geometry.GetComponents(targets, 2, 2), &t2)) {
      sizes.Leave();
      continue;
    }
    const CGeoRef f1 = g_geometry.ProjectPoint(board, g_geometry.GetComponents(picks, 1, 1), CGeoRef{});
    const CGeoRef f2 = g_geometry.ProjectPoint(board, g_geometry.GetComponents(picks, 2, 2), CGeoRef{});
    FPoint a, b;
    CExpansion part;
    g_geometry.Expand(g_geometry.GetSubElement(board, f1, f1, f2, f2), part);
    if (!ExpandPoint(f1, &a) || !ExpandPoint(f2, &b) || !part.HasArrays() || part.kind != kGeomSmoothCurve) {
      sizes.Leave();
      continue;
    }
    TransformElementGeometry(kFitOperation, 2, &a.x, &b.x, &t1.x, &t2.x, kGeomSmoothCurve, part.points, part.counts);
    const int16_t saved = g_geometry.GetCommitMode();
    g_geometry.SetCommitMode(1);
    g_geometry.AddToPattern(&c, g_geometry.MakeElement(kGeomSmoothCurve, part.counts, part.points), 0);
    g_geometry.SetCommitMode(saved);
    sizes.Leave();
  }
}

}  // namespace

int16_t CCurveEditTool::CurveBoard(CToolController& c, int16_t entry, CGeoRef* refs) {
  if (entry >= 1 && entry <= 9) TurnBoardCurve(c, entry);
  if (entry == 10) PlaceBoardPiece(c, refs);
  return 0;
}
