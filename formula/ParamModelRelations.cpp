// CParamPatternModel: the elements that depend on a line, arc or curve (marks on
// it, symbols through its points, fills listing it), its mirror partner about an
// axis, and the marks along a chain of elements measured and placed again.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "pattern/ElementPainter.h"
#include "formula/CommandContext.h"
#include "formula/ElementRelations.h"
#include "formula/ModelQueries.h"
#include "formula/ParamPatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PieceElement.h"
#include "pattern/ShapeGroup.h"

namespace {

// Element numbers in lists and records may carry a sign; records may hold packed ids.
int32_t NumberOf(int32_t id) { return GetElementIdNumber(static_cast<int32_t>(std::labs(id))); }

int32_t CurrentSize() { return g_drawState.GetCurrentSize(); }

int32_t InCurrentSize(int32_t number) { return PackElementId(NumberOf(number), CurrentSize(), 0); }

// The record of a mark standing on a host (type 37), null for any other shape.
const uint8_t* MarkRecord(const CShape& shape) {
  if (shape.GetType() != kGeomTwoArmMark) return nullptr;
  return static_cast<const uint8_t*>(shape.GetGeomDataPtr());
}

// The first value of an outline link's record: the element this one was derived from.
constexpr size_t kOutlineParentAt = 0;

// The number of the element the shape's outline link names as its parent; 0 without
// such a link.
int32_t OutlineParent(const CShape& shape) {
  if (shape.GetLinkKind() != kLinkOutline) return 0;
  HeapBlock<void> link;
  if (shape.GetLink(link.out()) != kLinkOutline || !link) return 0;
  return NumberOf(RecI32(static_cast<const uint8_t*>(link.get()), kOutlineParentAt));
}

// Whether an attachment link sets either end mode.
bool HasAttachEndMode(const CShape& shape) {
  if (shape.GetLinkKind() != kLinkAttach) return false;
  HeapBlock<void> link;
  if (shape.GetLink(link.out()) != kLinkAttach || !link) return false;
  const auto* rec = static_cast<const uint8_t*>(link.get());
  return RecI16(rec, LinkRec::kStartValue) != 0 || RecI16(rec, LinkRec::kEndValue) != 0;
}

bool FillListsNumber(const uint8_t* rec, int32_t number) {
  const int count = FillIdCount(rec);
  for (int k = 0; k < count; ++k)
    if (NumberOf(RecI32(rec, FillRec::kIds + static_cast<size_t>(k) * 4)) == number) return true;
  return false;
}

// The chain's elements in the current size with their marks (in layer order); the
// marks' ids follow in the same order in `marks`.
std::vector<ChainElement> ReadChain(CParamPatternModel& model, const CIntArray& chain, std::vector<int32_t>* marks) {
  std::vector<ChainElement> out;
  for (int k = 0; k < chain.GetSize(); ++k) {
    ChainElement e;
    const int32_t id = InCurrentSize(chain.GetAt(k));
    CShape shape;
    if (model.GetElement(id, shape) == 0) {
      e.present = false;
      out.push_back(e);
      continue;
    }
    {
      CPoolScope pool(g_geometry);
      const CGeoRef ref = g_geometry.MakeElementFromShape(shape);
      CGeoRef s, t;
      g_geometry.GetEndPoints(ref, &s, &t, &e.start, &e.end);
      e.length = g_geometry.GetLength(ref);
    }
    CIntArray related;
    model.CollectRelatedElements(kRelatedMarks, id, related);
    for (int i = 0; i < related.GetSize(); ++i) {
      const int32_t markId = InCurrentSize(related.GetAt(i));
      CShape mark;
      const uint8_t* rec = model.GetElement(markId, mark) != 0 ? MarkRecord(mark) : nullptr;
      if (rec == nullptr) continue;
      e.marks.push_back(ChainMark{RecI16(rec, Mark37Rec::kEnd), RecF32(rec, Mark37Rec::kDistance)});
      if (marks != nullptr) marks->push_back(markId);
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

int32_t CParamPatternModel::CollectRelatedElements(int16_t type, int32_t id, CIntArray& list) {
  list.RemoveAll();
  CShape shape;
  if (GetElement(id, shape) == 0) return 0;
  const int16_t kind = shape.GetType();
  if (kind != kGeomLine && kind != kGeomArc && kind != kGeomSmoothCurve) return 0;
  const CPieceElement* instance = FindElement(id);
  if (instance == nullptr) return 0;
  const int32_t number = GetElementIdNumber(id);

  if ((type == kRelatedAll || type == kRelatedEndMode) && HasAttachEndMode(shape)) list.AddUnique(number);
  // Only the full listing reads the outline parent, so marks alone (type 1, which the
  // chain walks use) are the element's own.
  const int32_t parent = type == kRelatedAll || type == kRelatedParent ? OutlineParent(shape) : 0;

  const bool marks = type == kRelatedAll || type == kRelatedMarks;
  const bool symbols = type == kRelatedAll || type == kRelatedSymbols;
  const bool fills = type == kRelatedAll || type == kRelatedFills;
  if (!marks && !symbols && !fills) return 0;
  const int32_t size = CurrentSize();
  CShapeRefList layer;
  GetPieceElementsOnLayer(size, instance->m_layerNumber, layer);
  CIntArray through;
  for (int i = 0; i < layer.GetSize(); ++i) {
    const auto* other = dynamic_cast<const CPieceElement*>(layer.GetAt(i));
    if (other == nullptr || other->m_elementNumber == number) continue;
    const auto* rec = static_cast<const uint8_t*>(other->GetGeomDataPtr());
    bool related = false;
    switch (other->GetType()) {
      case kGeomFill:
        related = fills && rec != nullptr && other->m_elementNumber != 0 && FillListsNumber(rec, number);
        break;
      case kGeomTwoArmMark:
        if (marks && rec != nullptr) {
          const int32_t host = NumberOf(RecI32(rec, Mark37Rec::kId1));
          related = host == number || (parent != 0 && host == parent);
        }
        break;
      case kGeomSymbol: {
        if (!symbols) break;
        int32_t points[2] = {0, 0};
        const int n = other->GetLinks(&points[0], &points[1]);
        for (int k = 0; k < n && !related; ++k) {
          CollectElementsThroughPoint(size, points[k], through);
          related = through.Find(number) >= 0;
        }
        break;
      }
      default: break;
    }
    if (related) list.AddUnique(other->m_elementNumber);
  }
  return 0;
}

int CParamPatternModel::MeasureMarksAlongChain(CCommandContext* /*context*/, const CIntArray& chain,
                                               float* distances, int capacity, const FPoint& start) {
  if (distances == nullptr) capacity = 0;
  return ::MeasureMarksAlongChain(ReadChain(*this, chain, nullptr), start, distances, capacity);
}

int CParamPatternModel::MeasureAttachedPositions(const CIntArray& numbers, const FPoint& start,
                                                 std::vector<float>& positions) {
  const std::vector<ChainElement> chain = ReadChain(*this, numbers, nullptr);
  size_t count = 0;
  for (const ChainElement& e : chain) count += e.marks.size();
  positions.assign(count, 0.0f);
  const int measured = ::MeasureMarksAlongChain(chain, start, positions.data(), static_cast<int>(count));
  positions.resize(static_cast<size_t>(measured));
  return measured;
}

int32_t CParamPatternModel::PlaceMarksAlongChain(CCommandContext* context, const CIntArray& chain, int count,
                                                 const float* distances, const FPoint& start) {
  if (distances == nullptr) return 0;
  std::vector<int32_t> marks;
  std::vector<ChainElement> elements = ReadChain(*this, chain, &marks);
  const int placed = ::PlaceMarksAlongChain(elements, start, count, distances);
  // The placed marks are the first ones in chain order.
  int i = 0;
  for (const ChainElement& e : elements) {
    for (const ChainMark& m : e.marks) {
      if (i >= placed) return placed;
      const int32_t id = marks[static_cast<size_t>(i++)];
      CShape shape;
      if (GetElement(id, shape) == 0) continue;
      DrawShapeModeInView(context, shape, kDrawErase, GetPatternData());
      int16_t type = 0;
      HeapBlock<float> points;
      HeapBlock<void> rec;
      if (shape.CopyPoints(&type, points.out(), rec.out()) != 0 || !points || !rec) continue;
      auto* bytes = static_cast<uint8_t*>(rec.get());
      RecSetI16(bytes, Mark37Rec::kEnd, m.end);
      RecSetF32(bytes, Mark37Rec::kDistance, m.distance);
      if (shape.SetGeometry(type, points.get(), rec.get()) != 0) continue;
      DrawShapeModeInView(context, shape, kDrawNormal, GetPatternData());
      UpdateElement(kUpdateGeometry | kUpdateGeomData, id, shape);
    }
  }
  return placed;
}

namespace {

struct MirrorLine {
  FPoint a, b;
};

// The lines a mirroring about the axis element goes through, in turn: the line
// through a line's or curve's first two points; for a point, with type 21 the
// horizontal line through it, 22 the vertical one, 24 both (a half turn). Empty for
// any other axis or type.
std::vector<MirrorLine> MirrorLines(int16_t type, const CShape& axis) {
  float points[4] = {};  // a shape shows at most two points
  const int n = axis.GetPoints(points);
  switch (axis.GetType()) {
    case kGeomLine:
    case kGeomSmoothCurve:
      if (n < 2) return {};
      return {{{points[0], points[1]}, {points[2], points[3]}}};
    case kGeomPoint: {
      if (n < 1) return {};
      const FPoint p{points[0], points[1]};
      const MirrorLine across{p, {p.x + 10, p.y}}, up{p, {p.x, p.y + 10}};
      switch (type) {
        case kMirrorAcross: return {across};
        case kMirrorUp: return {up};
        case kMirrorHalfTurn: return {across, up};
        default: return {};
      }
    }
    default: return {};
  }
}

FPoint MirrorPoint(FPoint p, const std::vector<MirrorLine>& lines) {
  for (const MirrorLine& line : lines) p = MirrorPointAcross(p, line.a, line.b);
  return p;
}

}  // namespace

int32_t CParamPatternModel::FindMirroredElement(int16_t type, int32_t axis, CCommandContext* /*context*/,
                                                int32_t id) {
  CShape axisShape, shape;
  if (GetElement(InCurrentSize(axis), axisShape) == 0 || GetElement(id, shape) == 0) return 0;
  float points[4] = {};  // a shape shows at most two points
  if (shape.GetPoints(points) < 2) return 0;
  const FPoint p1{points[0], points[1]}, p2{points[2], points[3]};
  const std::vector<MirrorLine> lines = MirrorLines(type, axisShape);
  if (lines.empty()) return 0;

  const int32_t piece = GetElementIdPiece(id);
  CIntArray listA, listB;
  CollectVisibleElementsAtPoint(*this, piece, MirrorPoint(p1, lines), listA);
  CollectVisibleElementsAtPoint(*this, piece, MirrorPoint(p2, lines), listB);
  if (listA.GetSize() == 0 || listB.GetSize() == 0) {
    // An end that meets nothing: the points half a unit either side of the middle,
    // measured from the end nearer P1, stand in for it.
    CPoolScope pool(g_geometry);
    const CGeoRef element = g_geometry.MakeElementFromShape(shape);
    const CGeoRef nearP1 = g_geometry.MakePoint(&p1.x, &p1.y);
    const float half = g_geometry.GetLength(element) / 2;
    auto collectAt = [&](float along, CIntArray& list) {
      const FPoint p = g_geometry.PointOf(g_geometry.PointAtDistance(element, &along, nearP1));
      CollectVisibleElementsAtPoint(*this, piece, MirrorPoint(p, lines), list);
    };
    if (listA.GetSize() == 0) collectAt(half - 0.5f, listA);
    if (listB.GetSize() == 0) collectAt(half + 0.5f, listB);
    if (listA.GetSize() == 0 || listB.GetSize() == 0) return 0;
  }

  const int32_t own = GetElementIdNumber(id), axisNumber = NumberOf(axis);
  CIntArray candidates;
  for (int i = 0; i < listA.GetSize(); ++i) {
    const int32_t n = listA.GetAt(i);
    if (n != own && n != axisNumber && listB.Find(n) >= 0) candidates.AddUnique(n);
  }
  return candidates.GetSize() == 1 ? candidates.GetAt(0) : 0;
}

int32_t CParamPatternModel::UpdateMirroredElement(int16_t type, int32_t axis, CCommandContext* context,
                                                  int32_t target, int32_t source) {
  if (axis == 0) return 0;
  CShape axisShape;
  if (GetElement(InCurrentSize(axis), axisShape) == 0) return 0;
  const std::vector<MirrorLine> lines = MirrorLines(type, axisShape);
  if (lines.empty()) return 0;
  CShape shape;
  if (GetElement(target, shape) != 0) DrawShapeModeInView(context, shape, kDrawErase, GetPatternData());
  if (GetElement(source, shape) == 0) return 0;
  for (const MirrorLine& line : lines) shape.Mirror(3, line.a, line.b);
  DrawShapeModeInView(context, shape, kDrawNormal, GetPatternData());
  UpdateElement(kUpdateGeometry, target, shape);
  return 0;
}
