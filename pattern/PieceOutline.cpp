#include "pattern/PieceOutline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

bool ShapeOutlinePoints(const CShape& shape, CPointArray* out) {
  out->RemoveAll();
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return false;
  int count = 0;
  if ((type == kGeomSmoothCurve || type == kGeomPolyline) && second)
    count = *static_cast<const int16_t*>(second.get());
  return GetPrimitiveOutlinePoints(type, points.get(), count, out) == 0;
}

namespace {

constexpr int kLeastRing = 4;  // a closed triangle

// Distance of b from the line through a and c; from a when a and c coincide.
double OffLine(const FPoint& a, const FPoint& b, const FPoint& c) {
  const double dx = double(c.x) - a.x, dy = double(c.y) - a.y;
  const double length = geom::Length(dx, dy);
  if (length < 1e-6) return geom::Dist(a, b);
  return std::fabs(dx * (double(b.y) - a.y) - dy * (double(b.x) - a.x)) / length;
}

// The chained points with every point dropped that lies within the tolerance of the
// line through its kept predecessor and its successor; the list is then treated as a
// ring (its first and last point joined) and closed by repeating its first point.
void MergeCollinear(const std::vector<FPoint>& raw, double tolerance, CPointArray* out) {
  std::vector<FPoint> kept;
  for (const FPoint& p : raw) {
    if (kept.size() >= 2 && OffLine(kept[kept.size() - 2], kept.back(), p) <= tolerance) kept.pop_back();
    kept.push_back(p);
  }
  // The last point closes onto the first when it merges with it.
  if (kept.size() > 1 && OffLine(kept[kept.size() - 2], kept.back(), kept.front()) <= tolerance)
    kept.pop_back();
  // The joint at the first point; a triangle is the least a ring keeps.
  while (kept.size() > 3 && OffLine(kept.back(), kept.front(), kept[1]) <= tolerance)
    kept.erase(kept.begin());
  out->RemoveAll();
  if (kept.empty()) return;
  kept.push_back(kept.front());
  out->SetData(static_cast<int>(kept.size()), kept.data());
}

// Outcome of building the outline of one id list of a group.
enum class ListOutline { kBuilt, kFailed, kAbsent };

// The outline of the id list (signed 1-based positions of the group's shapes); an
// empty list, or one naming a position without a shape, is absent.
ListOutline BuildListOutline(const CShapeGroup& group, const CIntArray& ids, CPointArray* out,
                             int limit) {
  out->RemoveAll();
  const int n = ids.GetSize();
  if (n == 0) return ListOutline::kAbsent;
  std::vector<const CShape*> shapes(n);
  for (int i = 0; i < n; ++i) {
    const int32_t id = ids.GetAt(i);
    shapes[i] = id != 0 ? group.GetShape(std::abs(id) - 1) : nullptr;
    if (shapes[i] == nullptr) return ListOutline::kAbsent;
  }
  return BuildOutlinePoints(shapes.data(), ids.GetData(), n, out, limit) == 0 ? ListOutline::kBuilt
                                                                              : ListOutline::kFailed;
}

float EnclosedArea(const CPointArray& list) {
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(list.GetData(), list.GetSize(), &area, &orientation);
  return area;
}

}  // namespace

int BuildOutlinePoints(const CShape* const* shapes, const int32_t* numbers, int count,
                       CPointArray* out, int limit) {
  out->RemoveAll();
  std::vector<FPoint> raw;
  CPointArray piece;
  for (int i = 0; i < count; ++i) {
    if (numbers[i] == 0 || shapes[i] == nullptr || !ShapeOutlinePoints(*shapes[i], &piece)) return 1;
    const FPoint* p = piece.GetData();
    if (numbers[i] > 0)
      raw.insert(raw.end(), p, p + piece.GetSize());
    else
      raw.insert(raw.end(), std::make_reverse_iterator(p + piece.GetSize()), std::make_reverse_iterator(p));
  }
  if (raw.empty()) return 1;

  double tolerance = kOutlineMergeTolerance;
  MergeCollinear(raw, tolerance, out);
  if (limit >= 1) {
    // No point lies farther than the diagonal of the box from the line of its
    // neighbours: past it a larger tolerance merges nothing more.
    float box[4];
    CPointArray all;
    all.SetData(static_cast<int>(raw.size()), raw.data());
    all.GetBounds(box);
    const double diagonal = geom::Length(double(box[2]) - box[0], double(box[3]) - box[1]);
    CPointArray wider;
    while (out->GetSize() >= limit && std::isfinite(diagonal) && tolerance <= diagonal) {
      tolerance *= kOutlineMergeGrowth;
      MergeCollinear(raw, tolerance, &wider);
      if (wider.GetSize() < kLeastRing) break;  // merged past a triangle: keep the last ring
      out->Copy(wider);
    }
  }

  float area = 0;
  int orientation = 0;
  CalcPolygonArea(out->GetData(), out->GetSize(), &area, &orientation);
  if (orientation == -1) out->Reverse();
  return 0;
}

namespace {

// A plot item's view of an arc: its start and end points, and its middle at the mean
// angle when the ends lie more than 0.05 apart (an end below the start is a turn later).
bool PlotArcPoints(const CShape& shape, CPointArray* out) {
  out->RemoveAll();
  int16_t type = 0;
  HeapBlock<float> held;
  HeapBlock<void> second;
  bool made = false;
  if (shape.CopyPoints(&type, held.out(), second.out()) == 0 && held && type == kGeomArc) {
    const float* points = held.get();
    const double cx = points[0], cy = points[1], r = points[2];
    const double a1 = points[3], a2 = points[4] < points[3] ? points[4] + 360.0 : points[4];
    auto at = [&](double deg) {
      const double rad = deg * M_PI / 180.0;
      return FPoint{static_cast<float>(cx + r * std::cos(rad)), static_cast<float>(cy + r * std::sin(rad))};
    };
    const FPoint start = at(a1), end = at(a2);
    out->Add(start.x, start.y);
    if (geom::Dist(start, end) > 0.05) {
      const FPoint middle = at((a1 + a2) / 2);
      out->Add(middle.x, middle.y);
    }
    out->Add(end.x, end.y);
    made = true;
  }
  return made;
}

// Chains the point lists of the lines, arcs, curves and polylines among `shapes`
// (from the box's lower-left corner) into `ids`: signed 1-based shape positions.
// 0 found; 1 none found (ids empty); 2 a chain was found but came out empty.
int ChainShapeOutline(const std::vector<const CShape*>& shapes, bool plotArcs, CIntArray& ids) {
  ids.RemoveAll();
  // Owned lists first, then the set of pointers to them: the chainer edits the lists.
  std::vector<std::unique_ptr<CPointArray>> lists;
  std::vector<int32_t> positions;  // the 1-based shape position of each list
  for (size_t i = 0; i < shapes.size(); ++i) {
    const CShape* shape = shapes[i];
    const int type = shape->GetType();
    if (type < kGeomLine || type > kGeomPolyline) continue;
    auto list = std::make_unique<CPointArray>();
    const bool made = (plotArcs && type == kGeomArc) ? PlotArcPoints(*shape, list.get())
                                                      : ShapeOutlinePoints(*shape, list.get());
    if (!made) continue;
    lists.push_back(std::move(list));
    positions.push_back(static_cast<int32_t>(i) + 1);
  }
  if (lists.empty()) return 1;

  CObjectSet set;
  FPoint corner{1e30f, 1e30f};
  for (const auto& list : lists) {
    set.AddUnique(list.get());
    for (int k = 0; k < list->GetSize(); ++k) {
      corner.x = std::min(corner.x, (*list)[k].x);
      corner.y = std::min(corner.y, (*list)[k].y);
    }
  }
  std::vector<int32_t> chain(lists.size(), 0);
  int count = 0;
  if (ChainSegmentsToOutline(set, corner, chain.data(), &count) != 0) return 1;

  for (int k = 0; k < count; ++k) {
    const int32_t entry = chain[k];
    if (entry == 0 || std::abs(entry) > static_cast<int32_t>(positions.size())) {
      ids.RemoveAll();
      break;
    }
    const int32_t position = positions[std::abs(entry) - 1];
    if (ids.Add(entry > 0 ? position : -position) == 0) {
      ids.RemoveAll();
      break;
    }
  }
  return ids.GetSize() > 0 ? 0 : 2;
}

}  // namespace

int DetectPieceOutline(CShapeGroup& group) {
  std::vector<const CShape*> shapes;
  for (int i = 0; i < group.GetShapeCount(); ++i) shapes.push_back(group.GetShape(i));
  CIntArray ids;
  const int result = ChainShapeOutline(shapes, false, ids);
  if (result == 1) return 1;  // no outline: the list stays as it was
  group.SetIdList(2, ids);
  return result == 0 ? 0 : 1;
}

int ChainPlotShapes(const CShapeRefList& shapes, CIntArray& out) {
  std::vector<const CShape*> list;
  for (int i = 0; i < shapes.GetSize(); ++i) list.push_back(shapes.GetAt(i));
  return ChainShapeOutline(list, true, out) == 0 ? 0 : 1;
}

int BuildPieceOutlines(CShapeGroup& group, CPointArray* list2, CPointArray* list1, int limit,
                       int force, float* areas) {
  list1->RemoveAll();
  list2->RemoveAll();
  if (areas != nullptr) areas[0] = areas[1] = 0;
  for (int pass = 0; pass < 2; ++pass) {
    if (group.m_ids1.GetSize() == 0 && group.m_ids2.GetSize() == 0 && force == 0) return 1;
    const ListOutline first = BuildListOutline(group, group.m_ids1, list1, limit);
    if (first == ListOutline::kFailed) return 1;
    if (first == ListOutline::kAbsent && pass == 0) {
      // No usable net line: take the outline the shapes form as the seam line.
      if (DetectPieceOutline(group) != 0) return 1;
      force = 0;
      continue;
    }
    if (BuildListOutline(group, group.m_ids2, list2, limit) == ListOutline::kFailed) return 1;
    if (areas != nullptr) {
      areas[0] = EnclosedArea(*list2);
      areas[1] = EnclosedArea(*list1);
    }
    return 0;
  }
  return 1;
}
