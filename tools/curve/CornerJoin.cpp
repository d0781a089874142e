// Merging two curves that lie on different pieces and meet other curves at a corner
// (10835, 10837): the moving piece's corner is moved onto the fixed piece's and
// turned so that the seams meeting there lie on each other; the two curves then run
// on as one, and the edited row is cut back at the seams into both pieces, each size
// turned as the offer's join table holds it; the elements that met a curve's end
// that moved follow it.
#include <cmath>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/piece/SeamElements.h"

namespace {

constexpr float kShortest = 0.01f;
constexpr float kDefaultReach = 2.0f;
constexpr int16_t kPreviewColour = 5;
constexpr float kEndMoved = 0.001f;
constexpr int16_t kScaleOperation = 5;  // with kEndInPlace: the end nearer a tag moved, in place
constexpr int16_t kEndInPlace = 2;

float Degrees(const FPoint& from, const FPoint& to) {
  return static_cast<float>(std::atan2(to.y - from.y, to.x - from.x) * 180.0 / M_PI);
}

CGeoRef Moved(const CGeoRef& e, const FPoint& from, const FPoint& to) {
  CGeoRef copy = g_geometry.CloneElement(e);
  g_geometry.MoveElementInPlace(from.x, from.y, to.x, to.y, &copy);
  return copy;
}

// Turned about the centre by the angle (degrees counter-clockwise).
void Turn(CGeoRef* e, const FPoint& centre, float degrees) {
  const double r = degrees * M_PI / 180.0;
  g_geometry.RotateElementInPlace(centre.x, centre.y, centre.x + 1, centre.y, static_cast<float>(centre.x + std::cos(r)),
                                  static_cast<float>(centre.y + std::sin(r)), e);
}

FPoint Along(const CGeoRef& e, float t, const CGeoRef& from) {
  return PointOfRef(g_geometry.PointAtDistance(e, &t, from));
}

// One size's join: the corners, the turn and the joined chain.
struct Corner {
  int32_t moving = 0, fixed = 0;   // the elements of inputs 1 and 3
  CGeoRef placedSeam;              // input 2 moved and turned onto input 4
  CGeoRef fixedSeam;               // input 4
  FPoint p1, p2;                   // the fixed and the moving corner
  float angle = 0;                 // P1-Q2 minus P1-Q4, degrees
  CGeoRef chain;                   // input 3, then input 1 moved and turned
};

// With `turn` the moving piece is turned by it (degrees) instead of by its own seams'
// alignment.
bool BuildCorner(CToolController& c, CGeoRef* refs, int k, int32_t piece, Corner* out,
                 const float* turn = nullptr) {
  CGeoRef in[4];
  int32_t ids[4] = {};
  for (int j = 0; j < 4; ++j) {
    in[j] = PieceElement(c, PickedElements(PieceInput(refs[j], k)), 1, 1, piece, &ids[j]);
    if (in[j].IsEmpty()) return false;
  }
  float d = g_geometry.EvalTextValue(&c, 6, PieceInput(refs[4], k));
  if (std::fabs(d) < kShortest) d = kDefaultReach;
  Corner r;
  r.moving = ids[0];
  r.fixed = ids[2];
  if (!ExpandPoint(g_geometry.Intersect(in[2], in[3], g_geometry.GetStartPoint(in[2])), &r.p1) ||
      !ExpandPoint(g_geometry.Intersect(in[0], in[1], g_geometry.GetStartPoint(in[0])), &r.p2))
    return false;
  const CGeoRef p1 = g_geometry.MakePoint(&r.p1.x, &r.p1.y);
  CGeoRef curve = Moved(in[0], r.p2, r.p1);
  r.placedSeam = Moved(in[1], r.p2, r.p1);
  r.fixedSeam = in[3];
  const FPoint q2 = Along(r.placedSeam, d, p1), q4 = Along(g_geometry.CloneElement(in[3]), d, p1);
  r.angle = turn != nullptr ? *turn : Degrees(r.p1, q2) - Degrees(r.p1, q4);
  Turn(&curve, r.p1, -r.angle);
  Turn(&r.placedSeam, r.p1, -r.angle);
  const CGeoRef parts[2] = {g_geometry.CloneElement(in[2]), curve};
  r.chain = g_geometry.MakeCompositeFromArray(parts, 2);
  *out = r;
  return true;
}

// An element's ends before it is written back, and the elements of its piece that
// met each of them then.
struct OldEnds {
  int32_t id = 0;
  FPoint at[2];
  CIntArray met[2];
};

OldEnds NoteEnds(CToolController& c, int32_t piece, int32_t id, int32_t other) {
  OldEnds ends;
  if (c.GetModel() == nullptr || !ElementEnds(*c.GetModel(), id, &ends.at[0], &ends.at[1])) return ends;
  ends.id = id;
  for (int e = 0; e < 2; ++e) {
    CIntArray at;
    c.CollectElementsAtPoint(piece, id, ends.at[e], at, 0);
    // The other curve of the join is written back itself.
    for (int i = 0; i < at.GetSize(); ++i)
      if (at.GetAt(i) != GetElementIdNumber(other)) ends.met[e].Add(at.GetAt(i));
  }
  return ends;
}

// The elements that met an end the write-back moved by more than 0.001 follow it:
// the end of each nearer the old point goes to the new one, its other end staying.
void MoveNeighbours(CToolController& c, int32_t piece, const OldEnds& old) {
  FPoint now[2];
  if (old.id == 0 || !ElementEnds(*c.GetModel(), old.id, &now[0], &now[1])) return;
  // A curve written back running the other way: its old start is now its end.
  const auto d = [](const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); };
  if (d(now[1], old.at[0]) + d(now[0], old.at[1]) < d(now[0], old.at[0]) + d(now[1], old.at[1]))
    std::swap(now[0], now[1]);
  CPatternData* data = c.GetPatternData();
  for (int e = 0; e < 2; ++e) {
    if (d(now[e], old.at[e]) <= kEndMoved || old.met[e].GetSize() == 0) continue;
    std::vector<CGeoRef> tags;
    for (int i = 0; i < old.met[e].GetSize(); ++i)
      tags.push_back(g_geometry.MakeTaggedPoint(1, &old.at[e], &old.at[e], 0, GetPatternHandle(data),
                                                PackElementId(old.met[e].GetAt(i), piece, 0), nullptr));
    const CGeoRef slots[5] = {g_geometry.MakeCompositeFromArray(tags.data(), static_cast<int16_t>(tags.size())),
                              g_geometry.MakePoint(&now[e].x, &now[e].y), {}, {}, {}};
    g_geometry.TransformPatternElements(&c, kScaleOperation, kEndInPlace, slots);
  }
}

bool Near(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y) < kEndMoved; }

float DistanceOn(const CGeoRef& curve, const FPoint& p) {
  return g_geometry.DistanceAlongElement(curve, g_geometry.GetStartPoint(curve), g_geometry.MakePoint(&p.x, &p.y));
}

}  // namespace

int16_t CCurveEditTool::JoinAtCorner(CToolController& c, CGeoRef* refs, int16_t mode) {
  const int step = mode % 10;
  const RowSlots slots = MergeRowSlots(mode);
  const int32_t current = c.GetPatternData() != nullptr ? c.GetPatternData()->GetPieceTable().GetCurrentPiece() : 0;
  if (step == 2) {
    if (c.IsReplayingClick()) {
      TakeRecordedRow(c, slots.row, refs);
    } else if (MoveRowPoint(c, slots)) {
      RecordRow(c, slots.row);
    }
    return 0;
  }
  // A replayed offer leaves the row to its record; only the first size's join is kept.
  const bool replayed = c.IsReplayingClick();
  if (replayed && (step == 4 || !InFirstSize(c))) return 0;
  if (step == 1 || step == 4) {
    Corner corner;
    if (!BuildCorner(c, refs, 1, current, &corner)) return 0;
    if (c.IsCurrentPieceShown() && !replayed) {
      // The join drawn as it would be, nothing stored.
      const int16_t saved = g_geometry.GetCommitMode();
      g_geometry.SetCommitMode(0);
      g_geometry.AddToPattern(&c, corner.chain, kPreviewColour);
      g_geometry.SetCommitMode(saved);
    }
    if (step == 4) return 0;
    JoinRecord record;
    record.start = corner.p2;
    record.offset = {corner.p1.x - corner.p2.x, corner.p1.y - corner.p2.y};
    record.angle = corner.angle;
    StoreJoinTable({record});
    if (replayed) return 0;
    OfferRowAlong(c, slots.row, corner.chain, PieceInput(refs[mode / 10 == 2 ? 5 : 6], 1));
    RecordRow(c, slots.row);
    return 0;
  }
  if (step != 3) return 0;
  EraseRow(c);
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef edited = PieceInput(refs[slots.row - 1], k);
    std::vector<FPoint> row = RowPoints(edited);
    Corner corner;
    // A size whose corners do not meet is passed over.
    if (row.size() < 2 || !BuildCorner(c, refs, k, piece, &corner)) {
      sizes.Leave();
      continue;
    }
    // The turn the offer stored for this piece, when the table holds its record: one
    // whose corner and move are this size's (a record past the table holds neither).
    CCurveEditTool::JoinRecord stored;
    const FPoint move{corner.p1.x - corner.p2.x, corner.p1.y - corner.p2.y};
    if (ReadJoinRecord(k - 1, &stored) && Near(stored.start, corner.p2) && Near(stored.offset, move) &&
        stored.angle != corner.angle && !BuildCorner(c, refs, k, piece, &corner, &stored.angle)) {
      sizes.Leave();
      continue;
    }
    if (k > 1) row = FitRowToAnchors(c, edited, corner.chain);
    const CGeoRef curve = g_geometry.MakeCurveFromPoints(RowRef(row));
    const float lc = g_geometry.GetLength(curve);
    FPoint x4, x2;
    if (!ExpandPoint(g_geometry.Intersect(curve, corner.fixedSeam, g_geometry.GetStartPoint(corner.fixedSeam)), &x4) ||
        !ExpandPoint(g_geometry.Intersect(curve, corner.placedSeam, g_geometry.GetStartPoint(corner.placedSeam)), &x2)) {
      sizes.Leave();
      continue;
    }
    const OldEnds fixedEnds = NoteEnds(c, piece, corner.fixed, corner.moving);
    const OldEnds movingEnds = NoteEnds(c, piece, corner.moving, corner.fixed);
    // The fixed piece's curve: from the row's start to the fixed seam.
    WriteShare(c, corner.fixed, RowCurvePart(curve, row, 0, DistanceOn(curve, x4)));
    // The moving piece's curve: from the placed seam on, turned and moved back.
    CGeoRef moving = RowCurvePart(curve, row, DistanceOn(curve, x2), lc);
    Turn(&moving, corner.p1, corner.angle);
    g_geometry.MoveElementInPlace(corner.p1.x, corner.p1.y, corner.p2.x, corner.p2.y, &moving);
    WriteShare(c, corner.moving, moving);
    MoveNeighbours(c, piece, fixedEnds);
    MoveNeighbours(c, piece, movingEnds);
    sizes.Leave();
  }
  return 0;
}
