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

namespace {

constexpr int kLeastRing = 4;  // a closed triangle

// The shape's outline points (GetPrimitiveOutlinePoints); false when it has none.
bool ShapeOutlinePoints(const CShape& shape, CPointArray* out) {
  out->RemoveAll();
  int16_t type = 0;
  float* points = nullptr;
  void* second = nullptr;
  bool made = false;
  if (shape.CopyPoints(&type, &points, &second) == 0 && points != nullptr) {
    int count = 0;
    if ((type == kGeomSmoothCurve || type == kGeomPolyline) && second != nullptr)
      count = *static_cast<const int16_t*>(second);
    made = GetPrimitiveOutlinePoints(type, points, count, out) == 0;
  }
  FreeMem(points);
  FreeMem(second);
  return made;
}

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

int DetectPieceOutline(CShapeGroup& group) {
  // Owned lists first, then the set of pointers to them: the chainer edits the lists.
  std::vector<std::unique_ptr<CPointArray>> lists;
  std::vector<int32_t> positions;  // the 1-based shape position of each list
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    const CShape* shape = group.GetShape(i);
    const int type = shape->GetType();
    if (type < kGeomLine || type > kGeomPolyline) continue;
    auto list = std::make_unique<CPointArray>();
    if (!ShapeOutlinePoints(*shape, list.get())) continue;
    lists.push_back(std::move(list));
    positions.push_back(i + 1);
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

  CIntArray ids;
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
  group.SetIdList(2, ids);
  return ids.GetSize() > 0 ? 0 : 1;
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
