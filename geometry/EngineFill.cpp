// A fill element worked out again for the current size: its anchor point from its
// formula, its boundary chained from the elements it names, and its items: hatch
// segments of one or two line families clipped to the boundary, the crossing points
// of the two families, or the boundary's own segments.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "geometry/EngineModelPort.h"
#include "geometry/EngineCells.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"

using namespace EngineRun;

namespace {

// Turns a fill's stored record into drawable items in one pass: the point array and record are
// copied out of the shape, the anchor, reference directions, boundary and line families are worked
// out in that order, and the resulting segments or points are written back into the record. Each
// stage feeds the next, since families are placed from the anchor, their length and extent come
// from the outline, and crossings need both families finished. Formula texts go through the
// context's evaluator, whose point result has to be read straight after the evaluation. Item lists
// are bounded, and hitting a bound is reported to the caller while what did fit is still stored.
constexpr int16_t kFormulaMode = 6;
constexpr float kBaseRun = 1.0f;             // the base line runs one unit to the right
constexpr float kReferenceStep = 5.0f;       // the reference direction is taken 5 from the crossing
constexpr float kSameDirection = 0.01f;
constexpr float kNoDivisions = 0.001f;
constexpr float kLeastSpacing = 0.01f;
constexpr float kLeastHalfLength = 150.0f;   // the central line is at least 300 long
constexpr float kDegree = 0.017453292f;
// Bounds the pairwise crossing step to 1024 x 1024 intersections, however fine the spacing.
constexpr int kMaxFamilySegments = 1024;     // per family, while crossings are worked out
constexpr int kMaxItems = static_cast<int>(FillRec::kMaxItems);

enum : int16_t { kHatch = 0, kCrossSymbols = 1, kCrossSymbols2 = 2, kArea = 3, kAreaTail = 4 };

struct Segment {
  FPoint a, b;
};

// A formula text of the record (at most 255 characters, always terminated).
std::string RecordText(const uint8_t* rec, size_t at) {
  return std::string(reinterpret_cast<const char*>(rec + at), RecTextLen(rec, at, FillRec::kMaxText));
}

// An empty text counts as 0 and never reaches the evaluator. For a line family that 0 falls below
// both kNoDivisions and kLeastSpacing, so a family without a formula is simply left out.
float Evaluate(CEngineModelPort* context, const std::string& text) {
  if (text.empty()) return 0;
  return context->EvaluateText(text.c_str(), static_cast<int>(text.size()), kFormulaMode);
}

// The item list: what was put in, and whether more would not fit.
struct Items {
  std::vector<Segment> list;
  bool capped = false;
  void Add(const Segment& s) {
    if (static_cast<int>(list.size()) < kMaxItems)
      list.push_back(s);
    else
      capped = true;
  }
};

}  // namespace

// Returns 0 when the items are complete, 2 when they are stored but some were dropped at a limit,
// and 1 when the fill could not be worked out. On 1 the item list in the shape is not rewritten,
// though a newly evaluated anchor may already have been stored.
int16_t CGeometryEngine::RecomputeFill(CEngineModelPort* context, CShape& shape) {
  CEngineModelPort* model = context != nullptr && context->HasModel() ? context : nullptr;
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return 1;
  const int32_t size = g_drawState.GetCurrentSize();
  CPoolScope scope(*this);

  int16_t type = 0;
  HeapBlock<float> pointBlock;
  HeapBlock<void> recordBlock;
  if (shape.CopyPoints(&type, pointBlock.out(), recordBlock.out()) != 0 || type != kGeomFill || !pointBlock ||
      !recordBlock)
    return 1;
  float* points = pointBlock.get();
  auto* rec = static_cast<uint8_t*>(recordBlock.get());
  // Edits to the copied arrays reach the shape only through this call.
  const auto store = [&]() { shape.SetGeometry(type, points, rec); };

  // 1. The anchor.
  const std::string anchorText = RecordText(rec, FillRec::kAnchorText);
  if (!anchorText.empty() && context->HasEvaluator()) {
    // The returned number is ignored; the anchor formula yields a point, which the evaluator holds
    // until it is asked for on the next line.
    Evaluate(context, anchorText);
    const FPoint p = context->EvaluatorPoint();
    points[0] = p.x;
    points[1] = p.y;
    store();
  }
  const FPoint anchor{points[0], points[1]};
  const CGeoRef a = MakePoint(&anchor.x, &anchor.y);
  const float rightX = anchor.x + kBaseRun;
  const CGeoRef baseLine = MakeLine(a, MakePoint(&rightX, &anchor.y));

  const int16_t style = RecI16(rec, FillRec::kStyle);
  // The last decimal digit of the style, sign dropped, picks the kind of item: 10 gives 0 (hatch),
  // 21 gives 1 and -13 gives 3. Digits 5 to 9 match no kind and end with no items.
  const int16_t last = static_cast<int16_t>(std::abs(style) % 10);
  const bool area = last == kArea || last == kAreaTail;
  const int16_t spacingMode = RecI16(rec, FillRec::kSpacingMode);

  // 2. Reference elements: the two elements through the anchor.
  float referenceLength[2] = {};
  float referenceDirection[2] = {};
  // In this mode a family's spacing comes from dividing the length of an element through the
  // anchor, so two such elements must be found. Area fills have no families and skip the search.
  if (!area && spacingMode == 1) {
    CIntArray through;
    model->CollectElementsAtPoint(size, 0, anchor, through, 0);
    // The anchor may lie along a single element. The search is then repeated at whichever of its
    // first two points is nearer, where a neighbour may join it; on a tie the second point is
    // used.
    if (through.GetSize() == 1) {
      CShape only;
      if (model->GetElement(PackElementId(through.GetAt(0), size, 0), only) == 0) return 1;
      float xy[16] = {};
      const int16_t n = only.GetPoints(xy);
      if (n >= 2) {
        float d0 = 0, d1 = 0;
        CalcDistance({xy[0], xy[1]}, anchor, &d0);
        CalcDistance({xy[2], xy[3]}, anchor, &d1);
        const FPoint nearer = d0 < d1 ? FPoint{xy[0], xy[1]} : FPoint{xy[2], xy[3]};
        model->CollectElementsAtPoint(size, 0, nearer, through, 0);
      }
    }
    if (through.GetSize() < 2) return 1;
    CShape s0, s1;
    if (model->GetElement(PackElementId(through.GetAt(0), size, 0), s0) == 0 ||
        model->GetElement(PackElementId(through.GetAt(1), size, 0), s1) == 0)
      return 1;
    const CGeoRef e0 = MakeElementFromShape(s0), e1 = MakeElementFromShape(s1);
    const CGeoRef crossing = Intersect(e0, e1, a);
    if (crossing.kind == kRefEmpty) return 1;
    const FPoint i = PointOf(crossing);
    // Angle from the crossing to a point 5 along the element, so a curved element is represented
    // by its course near the crossing.
    const auto direction = [&](const CGeoRef& e) {
      ExpandedElement q(*this, PointAtDistance(e, &kReferenceStep, crossing));
      float angle = 0;
      CalcSegmentAngleDeg(i, q.First(), &angle);
      return angle;
    };
    // An element with fewer than two points gets length 0, which later makes the spacing 0 and
    // drops that family.
    const auto firstTwoApart = [](const CShape& s) {
      float xy[16] = {};
      float d = 0;
      if (s.GetPoints(xy) >= 2) CalcDistance({xy[0], xy[1]}, {xy[2], xy[3]}, &d);
      return d;
    };
    float a0 = direction(e0), a1 = direction(e1);
    float d0 = firstTwoApart(s0), d1 = firstTwoApart(s1);
    // Puts the smaller angle first and carries the lengths along, because family 0 is paired with
    // entry 0 and family 1 with entry 1. Angles 90 and 10 become 10 and 90, with their lengths
    // exchanged too.
    if (a0 - a1 > kSameDirection) {
      std::swap(a0, a1);
      std::swap(d0, d1);
    }
    // Angles above 180 are turned negative: 350 becomes -10.
    referenceDirection[0] = a0 > 180 ? a0 - 360 : a0;
    referenceDirection[1] = a1 > 180 ? a1 - 360 : a1;
    referenceLength[0] = d0;
    referenceLength[1] = d1;
  }

  // 3. The boundary: the elements the record names (or the first outline of a
  // layer piece), chained into a loop.
  const int32_t handle = GetPatternHandle(data);
  // Wraps the numbered elements in tagged points and gathers those into one composite for
  // chaining. Numbers may be negative; only their size counts. The result is empty when no tag
  // could be made or the cells could not be appended.
  const auto taggedComposite = [&](const std::vector<int32_t>& numbers) {
    std::vector<CGeoRef> tags;
    const FPoint none{};
    for (int32_t number : numbers) {
      const CGeoRef t = MakeTaggedPoint(-1, &none, &none, 0, handle, PackElementId(std::abs(number), size, 0), nullptr);
      if (t.kind != kRefEmpty) tags.push_back(t);
    }
    if (tags.empty()) return CGeoRef{};
    const int32_t at = AppendCells(tags.data(), static_cast<int32_t>(tags.size()));
    return at != 0 ? MakeRef(kRefComposite, handle, static_cast<uint16_t>(tags.size()), at) : CGeoRef{};
  };
  std::vector<int32_t> ids;
  // The count comes from the record, so it is clamped to keep the reads inside the id array.
  const int idCount = std::clamp<int>(RecI16(rec, FillRec::kIdCount), 0, static_cast<int>(FillRec::kMaxIds));
  for (int k = 0; k < idCount; ++k) ids.push_back(std::abs(RecI32(rec, FillRec::kIds + 4 * static_cast<size_t>(k))));

  CGeoRef boundary;
  CPointArray outline;
  HeapBlock<int32_t> senses;
  // The signed style is compared here, so -11 takes the other branch although its last digit is
  // the same.
  if (style == 10 || style == 11 || style == 12) {
    if (ChainComponents(3, nullptr, taggedComposite(ids), &boundary, senses.out()) == 0) return 1;
    GetOutlinePoints(boundary, senses.get(), &outline);
  } else {
    // Here the first id names a layer piece rather than an element, and that piece's own list
    // replaces the ids.
    if (RecI16(rec, FillRec::kBoundarySource) != 0) {
      const CLayerPiece* layer = ids.empty() ? nullptr : model->FindLayerPiece(size, ids[0]);
      if (layer == nullptr) return 1;
      CIntArray list;
      layer->GetIdList(1, list);
      ids.clear();
      for (int k = 0; k < list.GetSize(); ++k) ids.push_back(list.GetAt(k));
    }
    const CGeoRef parts = taggedComposite(ids);
    if (ChainComponents(1, nullptr, parts, &boundary, senses.out()) == 0) return 1;
    const std::string seedText = RecordText(rec, FillRec::kSeedText);
    if (!seedText.empty() && context->HasEvaluator()) {
      // The seed formula is evaluated in a frame taken from the boundary's box, which is why the
      // parts are chained once without a seed first. The seed then drives a second chaining, with
      // mode 1 tried if mode 2 returns less than 2.
      const CBoundBox box = GetBounds(boundary);
      const float frame[6] = {box.xmin, box.ymin, box.xmin, box.ymin, box.xmax, box.ymax};
      context->SetEvaluatorFrame(frame);
      Evaluate(context, seedText);
      const FPoint seed = context->EvaluatorPoint();
      if (ChainComponents(2, &seed, parts, &boundary, senses.out()) < 2 &&
          ChainComponents(1, &seed, parts, &boundary, senses.out()) < 2)
        return 1;
    }
    // Merging comes before the outline is read, so that the outline and the clipping below both
    // use the merged boundary.
    boundary = MergeSplitPieces(boundary, senses.get());
    GetOutlinePoints(boundary, senses.get(), &outline);
  }

  Items items;
  const int outlineCount = outline.GetSize();
  const FPoint* o = outline.GetData();
  if (area) {
    for (int k = 0; k + 1 < outlineCount; ++k) items.Add({o[k], o[k + 1]});
  } else {
    // 4. Line families. Every line of a family that meets the boundary is kept: the
    // offsets go on to the boundary's farthest point from the anchor, whatever
    // gaps a concave or separated boundary leaves between them.
    float reach = 0;
    for (int k = 0; k < outlineCount; ++k) {
      float d = 0;
      CalcDistance(anchor, o[k], &d);
      reach = std::max(reach, d);
    }
    // No outline point is farther than reach from the anchor, so a line reaching at least 1 beyond
    // that to both sides spans the outline at any offset up to reach. A reach of 40 gives 150, a
    // reach of 400 gives 401.
    const float half = std::max(kLeastHalfLength, reach + 1);
    std::vector<Segment> family[2];
    bool familyCapped = false;
    for (int f = 0; f < 2; ++f) {
      const float recordAngle = RecF32(rec, FillRec::kAngles + 4 * static_cast<size_t>(f));
      const std::string text = RecordText(rec, f == 0 ? FillRec::kFamilyText0 : FillRec::kFamilyText1);
      float spacing = 0;
      if (spacingMode == 1) {
        const float v = Evaluate(context, text);
        // Here the formula gives a number of divisions; a value near zero is skipped before it is
        // used as a divisor.
        if (std::fabs(v) < kNoDivisions) continue;
        const float delta = f == 0 ? recordAngle - referenceDirection[0] : referenceDirection[1] - recordAngle;
        // The division step along the reference element is projected onto the family's normal.
        // Length 100, 4 divisions and 30 degrees between the directions give 100 / 4 * 0.5 = 12.5.
        // A family parallel to its reference gets about 0 and is dropped below.
        spacing = std::fabs(referenceLength[f] / v * std::sin(delta * kDegree));
      } else {
        spacing = Evaluate(context, text);
      }
      // Written as a negated test so that NaN is rejected as well. The lower limit also keeps the
      // offset loop advancing.
      if (!(spacing >= kLeastSpacing)) continue;
      // The rotation is added only after the spacing is known, so turning the fill does not change
      // the distance between its lines.
      const float angle = recordAngle + RecF32(rec, FillRec::kRotation);
      const float back = angle + 180;
      const CGeoRef h = MakeLine(PointAtDistanceAndAngle(baseLine, a, &half, &back),
                                 PointAtDistanceAndAngle(baseLine, a, &half, &angle));
      // Clips one line and keeps every piece, since a concave boundary can cut a line into
      // several. Components are numbered from 1, and a line that misses the boundary has none.
      // Hatch pieces become items at once; other kinds are held per family for the crossings.
      const auto keep = [&](const CGeoRef& line) {
        const CGeoRef pieces = ClipToOutline(outline, boundary, line);
        const int m = GetComponentCount(pieces);
        for (int k = 1; k <= m; ++k) {
          CGeoRef ends[2];
          Segment s;
          GetEndPoints(GetComponents(pieces, static_cast<uint16_t>(k), static_cast<uint16_t>(k)), &ends[0], &ends[1],
                       &s.a, &s.b);
          if (last == kHatch) {
            items.Add(s);
          } else if (static_cast<int>(family[f].size()) < kMaxFamilySegments) {
            family[f].push_back(s);
          } else {
            familyCapped = true;
          }
        }
      };
      keep(h);
      // With spacing 10 and reach 35 the offsets are 10, 20 and 30, each made with codes 1 and 2,
      // giving seven lines with the central one.
      for (float t = spacing; t <= reach; t += spacing) {
        keep(OffsetElement(1, h, &t, CGeoRef{}));
        keep(OffsetElement(2, h, &t, CGeoRef{}));
      }
    }
    // A family cut short may lack crossings even when the item list has room, so it also leads to
    // the result 2.
    items.capped = items.capped || familyCapped;
    // 5. The crossings of the two families inside the boundary.
    if ((last == kCrossSymbols || last == kCrossSymbols2) && !family[0].empty()) {
      for (const Segment& s0 : family[0]) {
        for (const Segment& s1 : family[1]) {
          const CGeoRef l0 = MakeLineXY(&s0.a.x, &s0.a.y, &s0.b.x, &s0.b.y);
          const CGeoRef l1 = MakeLineXY(&s1.a.x, &s1.a.y, &s1.b.x, &s1.b.y);
          const CGeoRef x = IntersectExtended(0, l0, 0, l1, CGeoRef{});
          // Pairs that do not meet in a single point, such as parallel ones, are passed over.
          if (x.kind != kGeomPoint || ClassifyPointInPolygon(outline, x) != 1) continue;
          const FPoint p = PointOf(x);
          // Only the first point of the item carries the crossing.
          items.Add({p, {}});
        }
      }
    }
  }

  RecSetI16(rec, FillRec::kItemCount, static_cast<int16_t>(items.list.size()));
  // The whole item area is cleared first, so a shorter list leaves no entries from the previous
  // computation behind it.
  std::memset(rec + FillRec::kItems, 0, FillRec::kMaxItems * FillRec::kItemSize);
  for (size_t k = 0; k < items.list.size(); ++k) {
    const size_t at = FillRec::kItems + k * FillRec::kItemSize;
    const Segment& s = items.list[k];
    RecSetF32(rec, at, s.a.x);
    RecSetF32(rec, at + 4, s.a.y);
    RecSetF32(rec, at + 8, s.b.x);
    RecSetF32(rec, at + 12, s.b.y);
  }
  store();
  return items.capped ? 2 : 0;
}
