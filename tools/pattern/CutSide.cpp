// The cut-side transform: everything of a set on one side of a cut line turned about
// a pivot and moved, crossed lines, arcs and curves cut at the crossings first, and
// the cut line copied to the moved side.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "control/ToolController.h"
#include "control/ToolGeometry.h"
#include "draw/DevicePainter.h"
#include "formula/PatternModel.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr float kShortPiece = 0.05f;  // cut pieces shorter than this are not made

// A geometry as the shape stores it: its type, its floats, and its second array (the
// count word of curves and polylines, the record of record types) shared by the
// pieces cut from it. Lines, arcs, curves and polylines keep all their floats; any
// other type keeps its first point, written back into its whole stored array.
struct Geometry {
  int16_t type = 0;
  std::vector<float> points;
  std::shared_ptr<float> whole;  // other types: the stored points, of a length only the type knows
  std::shared_ptr<void> second;
  int16_t count = 0;  // the count word of curves and polylines

  bool Read(const CShape& shape) {
    HeapBlock<float> p;
    HeapBlock<void> s;
    if (shape.CopyPoints(&type, p.out(), s.out()) != 0 || !p) return false;
    size_t floats = 2;
    if (type == kGeomLine) {
      floats = 4;
    } else if (type == kGeomArc) {
      floats = 5;
    } else if (type == kGeomSmoothCurve || type == kGeomPolyline) {
      if (!s) return false;
      count = *static_cast<const int16_t*>(s.get());
      if (count < 1) return false;
      floats = 2 * static_cast<size_t>(count) + (type == kGeomSmoothCurve ? 2 : 0);
    }
    points.assign(p.get(), p.get() + floats);
    if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve && type != kGeomPolyline)
      whole = std::shared_ptr<float>(p.release(), [](float* q) { FreeMem(q); });
    second = std::shared_ptr<void>(s.release(), [](void* q) { FreeMem(q); });
    return true;
  }
  // The floats SetGeometry takes: the first point put back into the whole array.
  const float* Stored() const {
    if (!whole) return points.data();
    whole.get()[0] = points[0];
    whole.get()[1] = points[1];
    return whole.get();
  }
  // The number of points a transform moves: a line's two, an arc's centre, every
  // control point of a curve and every point of a polyline, else the first.
  int MovedPoints() const {
    if (type == kGeomLine) return 2;
    if (type == kGeomSmoothCurve || type == kGeomPolyline) return count;
    return 1;
  }
};

FPoint Turned(FPoint p, FPoint pivot, FPoint target, float angle) {
  FPoint q;
  RotatePoint(pivot, angle, p, &q);
  return {q.x + (target.x - pivot.x), q.y + (target.y - pivot.y)};
}

// A notch's record turned with its anchor: the cut-line mark's start and both mark
// vectors, so that its marks keep their place across the outline (a copy: the
// record may be shared with the shape it came from).
void TurnNotchRecord(Geometry& g, FPoint pivot, FPoint target, float angle) {
  if (!g.second) return;
  auto* copy = static_cast<uint8_t*>(AllocMem(Mark37Rec::kSize));
  if (copy == nullptr) return;
  std::memcpy(copy, g.second.get(), Mark37Rec::kSize);
  g.second = std::shared_ptr<void>(copy, [](void* q) { FreeMem(q); });
  const auto point = [&](size_t at, bool moves) {
    const FPoint p{RecF32(copy, at), RecF32(copy, at + 4)};
    const FPoint q = moves ? Turned(p, pivot, target, angle) : Turned(p, {0, 0}, {0, 0}, angle);
    RecSetF32(copy, at, q.x);
    RecSetF32(copy, at + 4, q.y);
  };
  point(Mark37Rec::kAnchor, true);
  point(Mark37Rec::kP2, true);
  point(Mark37Rec::kV1, false);
  point(Mark37Rec::kV2, false);
}

// Turned counter-clockwise about the pivot, then moved with the pivot to the target.
void TurnAndMove(Geometry& g, FPoint pivot, FPoint target, float angle) {
  if (g.type == kGeomArc) {
    g.points[3] += angle;
    g.points[4] += angle;
  }
  if (g.type == kGeomTwoArmMark) TurnNotchRecord(g, pivot, target, angle);
  for (int i = 0; i < g.MovedPoints(); ++i) {
    const FPoint q = Turned({g.points[2 * i], g.points[2 * i + 1]}, pivot, target, angle);
    g.points[2 * i] = q.x;
    g.points[2 * i + 1] = q.y;
  }
}

// The point a geometry is filed by: a line's midpoint, an arc's middle, the middle
// sample of a curve's own course (a cut stretch by its own middle), else the first point.
FPoint Representative(const Geometry& g) {
  const float* p = g.points.data();
  if (g.type == kGeomLine) return {(p[0] + p[2]) / 2, (p[1] + p[3]) / 2};
  if (g.type == kGeomArc) {
    float end = p[4];
    if (end < p[3]) end += 360.0f;
    const float mid = (p[3] + end) / 2 / 57.29578f;
    return {p[0] + p[2] * std::cos(mid), p[1] + p[2] * std::sin(mid)};
  }
  if (g.type == kGeomSmoothCurve && g.count >= 2) {
    std::vector<FPoint> smooth;
    FPoint ref{p[0], p[1]};
    if (CPatternToolBase::SampleShape(g.type, p, g.count, &ref, smooth) == 0 && !smooth.empty())
      return smooth[(smooth.size() + 1) / 2 - 1];
  }
  return {p[0], p[1]};
}

// The piece of g between two positions along it (as MeasureCutPositions gives them).
Geometry PieceOf(const Geometry& g, float from, float to) {
  Geometry piece = g;
  float* p = piece.points.data();
  if (g.type == kGeomLine) {
    SegmentRecord seg;
    const FPoint first{g.points[0], g.points[1]};
    MakeSegment(first, {g.points[2], g.points[3]}, &seg);
    FPoint a = first, b = first;
    PointAtDistanceFromNearerEnd(seg, first, from, &a);
    PointAtDistanceFromNearerEnd(seg, first, to, &b);
    p[0] = a.x, p[1] = a.y, p[2] = b.x, p[3] = b.y;
  } else if (g.type == kGeomArc) {
    p[3] = from;
    p[4] = to;
  } else if (g.type == kGeomSmoothCurve) {
    p[2 * g.count] = from;
    p[2 * g.count + 1] = to;
  }
  return piece;
}

bool SetGeometry(CShape& shape, const Geometry& g) {
  return shape.SetGeometry(g.type, g.Stored(), g.second.get()) == 0;
}

// An id list that takes each id once and at most kMaxFiled of them.
void FileOnce(std::vector<int32_t>& list, int32_t id) {
  if (id == 0 || list.size() >= CPatternToolBase::kMaxFiled) return;
  if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

CGeoRef TaggedRefs(CToolController& c, const std::vector<int32_t>& ids) {
  std::vector<CGeoRef> tags;
  CPatternData* data = c.GetPatternData();
  for (int32_t id : ids) {
    CShape shape;
    FPoint at{};
    if (c.GetElement(id, shape) != 0) {
      std::vector<FPoint> v = ShapeVertices(shape);
      if (!v.empty()) at = v.front();
    }
    tags.push_back(g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(data), id, nullptr));
  }
  if (tags.empty()) return {};
  return g_geometry.MakeCompositeFromArray(tags.data(), static_cast<int16_t>(tags.size()));
}

CIntArray AsArray(const std::vector<int32_t>& ids) {
  CIntArray out;
  for (int32_t id : ids) out.Add(id);
  return out;
}

// The elements of the set, in order, and the lines, arcs and curves among them.
void SetMembers(CToolController& c, const CGeoRef& set, std::vector<int32_t>& members, std::vector<int32_t>& candidates) {
  for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(set); ++i) {
    const int32_t id = TaggedId(g_geometry.GetComponents(set, i, i));
    CShape shape;
    if (id == 0 || c.GetElement(id, shape) == 0) continue;
    members.push_back(id);
    const int16_t t = shape.GetType();
    if (t == kGeomLine || t == kGeomArc || t == kGeomSmoothCurve) candidates.push_back(id);
  }
}

// An element filed by the mode: 0 and 2 on its side, 1 the kept side only, -1 every
// one as kept, -3 the moved ones that moved; other modes file nothing.
void FileBySide(int16_t mode, bool movedSide, bool didMove, int32_t id, std::vector<int32_t>& moved,
                std::vector<int32_t>& kept) {
  switch (mode) {
    case 0:
    case 2: FileOnce(movedSide ? moved : kept, id); break;
    case 1:
      if (!movedSide) FileOnce(kept, id);
      break;
    case -1: FileOnce(kept, id); break;
    case -3:
      if (movedSide && didMove) FileOnce(moved, id);
      break;
    default: break;
  }
}

// Where the cut line crosses a line, arc or curve, as positions along it; none for
// other kinds or when it is not crossed.
std::vector<float> CutPositions(const CutOutline& outline, int16_t type, const Geometry& g) {
  std::vector<float> positions;
  if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve) return positions;
  std::vector<FPoint> samples, cuts;
  FPoint from{g.points[0], g.points[1]};
  if (CPatternToolBase::SampleShape(type, g.points.data(), g.count, &from, samples) != 0) return positions;
  CutBox box;
  for (const FPoint& p : samples) {
    box.v[0] = std::min(box.v[0], p.x), box.v[1] = std::min(box.v[1], p.y);
    box.v[2] = std::max(box.v[2], p.x), box.v[3] = std::max(box.v[3], p.y);
  }
  if (CPatternToolBase::FindCutPoints(outline.points, outline.box, samples, box, cuts) == 0)
    CPatternToolBase::MeasureCutPositions(type, g.points.data(), g.count, cuts, positions);
  return positions;
}

}  // namespace

int16_t CPatternToolBase::TransformCutSide(CToolController& c, FPoint pivot, FPoint target, const float* angle,
                                           CGeoRef set, CGeoRef cut, FPoint side, FPoint start, int16_t mode) {
  CPatternModel* model = c.GetModel();
  m_movedRefs = CGeoRef{};
  m_keptRefs = CGeoRef{};
  if (model == nullptr) return 0;
  CPatternData* data = model->GetPatternData();
  const float turn = angle != nullptr ? *angle : 0.0f;

  std::vector<int32_t> members, candidates;
  SetMembers(c, set, members, candidates);
  std::vector<int32_t> moved, kept;

  CutOutline outline;
  BuildCutOutline(c, cut, start, outline);
  if (outline.ids.empty()) return 0;
  const auto sideOf = [&](FPoint p) {
    return PointSideOfPolyline(outline.points.data(), static_cast<int>(outline.points.size()), p);
  };
  const int16_t reference = sideOf(side);

  const auto file = [&](int32_t id, int16_t where, bool didMove) {
    FileBySide(mode, where == reference, didMove, id, moved, kept);
  };

  const auto relinkNotch = [&](int32_t notch) {
    CIntArray one;
    one.Add(notch);
    RelinkAttachedShapes(3, c, one, AsArray(candidates));
  };

  // One geometry of element `id` (the whole, or piece `index` of a cut, from 1) put
  // into the pattern and filed.
  const auto place = [&](int32_t id, const CShape& original, Geometry g, int index) {
    const int16_t where = sideOf(Representative(g));
    const bool moves = where == reference;
    if (moves) TurnAndMove(g, pivot, target, turn);
    const bool first = index <= 1;
    const bool notch = original.GetType() == kGeomTwoArmMark;
    int32_t filed = id;
    const auto insert = [&]() -> int32_t {
      CShape made;
      made.CopyFrom(original);
      if (!SetGeometry(made, g)) return 0;
      const int32_t layer = model->GetElementLayer(id);
      const int32_t newId =
          model->InsertElement(GetElementIdNumber(id), 0, PackElementId(layer, GetElementIdPiece(id), 0), made);
      if (newId < 1) return 0;
      DrawShapeModeInView(&c, made, kDrawNormal, data);
      return newId;
    };
    if (mode != -3) {
      if (first) {
        CShape shown;
        if (c.GetElement(id, shown) != 0) DrawShapeModeInView(&c, shown, kDrawErase, data);
        CShape changed;
        changed.CopyFrom(original);
        if (SetGeometry(changed, g)) {
          model->UpdateElement(kUpdateGeometry, id, changed);
          DrawShapeModeInView(&c, changed, kDrawNormal, data);
        }
        if (notch) relinkNotch(id);
      } else {
        filed = insert();
        if (filed != 0) candidates.push_back(filed);
      }
    } else {
      filed = 0;
      if (moves) {
        filed = insert();
        if (filed != 0 && !notch) candidates.push_back(filed);
        if (filed != 0 && notch) relinkNotch(filed);
      }
    }
    file(filed, where, moves);
  };

  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t id : members) {
      CShape shape;
      if (c.GetElement(id, shape) == 0) continue;
      const int16_t type = shape.GetType();
      if (type == -99 || type < 1) continue;
      if ((type == kGeomTwoArmMark) != (pass == 1)) continue;
      if (std::find(outline.ids.begin(), outline.ids.end(), id) != outline.ids.end()) {
        file(id, 0, false);
        continue;
      }
      Geometry g;
      if (!g.Read(shape)) continue;
      const std::vector<float> positions = CutPositions(outline, type, g);
      if (positions.size() <= 2) {
        place(id, shape, g, 0);
        continue;
      }
      int index = 0;
      for (size_t k = 1; k < positions.size(); ++k) {
        if (positions[k] - positions[k - 1] < kShortPiece) continue;
        place(id, shape, PieceOf(g, positions[k - 1], positions[k]), ++index);
      }
    }
  }

  // The cut line's own elements get moved copies on the moved side.
  for (int32_t id : outline.ids) {
    CShape shape;
    if (c.GetElement(id, shape) == 0 || shape.GetType() < 1) continue;
    Geometry g;
    if (!g.Read(shape)) continue;
    TurnAndMove(g, pivot, target, turn);
    CShape made;
    made.CopyFrom(shape);
    if (!SetGeometry(made, g)) continue;
    const int32_t layer = model->GetElementLayer(id);
    const int32_t newId =
        model->InsertElement(GetElementIdNumber(id), 0, PackElementId(layer, GetElementIdPiece(id), 0), made);
    if (newId < 1) continue;
    FileOnce(moved, newId);
    if (shape.GetType() == kGeomTwoArmMark)
      relinkNotch(newId);
    else
      candidates.push_back(newId);
  }

  m_keptRefs = TaggedRefs(c, kept);
  m_movedRefs = TaggedRefs(c, moved);
  return 0;
}
