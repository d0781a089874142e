// The parametric length links on the pattern: the values they store per size, and
// one link applied in one size: the driven group read from the pattern, reshaped by
// the link geometry, stored back with the elements attached at its moved ends.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/LengthLinks.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"

namespace {

constexpr float kMovedEnd = 0.001f;   // an end moved less than this keeps its attached elements
constexpr int16_t kPointEdit = 5;     // the engine's pattern edit: the end nearer a point moved onto another
constexpr int16_t kPointEditMode = 2;
constexpr int16_t kEndModeReversed = 3;

// One group of a link's data block.
struct Group {
  int16_t count = 0;
  const int32_t* numbers = nullptr;
  const int16_t* reversed = nullptr;
  int16_t direction = 0;
};

Group FirstGroup(const ParamLinkData& d) {
  return {static_cast<int16_t>(std::clamp<int>(d.countA, 0, kLinkGroupRoom)), d.elementsA, d.reversedA, d.directionA};
}
Group SecondGroup(const ParamLinkData& d) {
  return {static_cast<int16_t>(std::clamp<int>(d.countB, 0, kLinkGroupRoom)), d.elementsB, d.reversedB, d.directionB};
}

// The position of the size in the list; 0 when it is not there.
int SizeIndex(const CIntArray& sizes, int32_t size) {
  const int k = sizes.Find(size);
  return k >= 0 && k < kLinkSizeRoom ? k : 0;
}

// The element's geometry in the size; false when it is missing or has none that a
// link can measure.
bool ReadInSize(const CParamPatternModel& model, int32_t number, int32_t size, CShape* shape, ElementPoints* out) {
  return model.GetElement(PackElementId(number, size, 0), *shape) != 0 && ReadElementPoints(*shape, out);
}

float GroupLengthInSize(const CParamPatternModel& model, const Group& group, int32_t size) {
  float length = 0.0f;
  for (int i = 0; i < group.count; ++i) {
    CShape shape;
    ElementPoints e;
    if (ReadInSize(model, group.numbers[i], size, &shape, &e)) length += ElementLength(e);
  }
  return length;
}

FPoint EntryPoint(const ElementPoints& e, int16_t reversed) { return reversed == 1 ? e.Last() : e.First(); }

bool EndsAt(const ElementPoints& e, const FPoint& p) {
  const std::vector<FPoint> course = ElementCourse(e);
  return !course.empty() && (geom::Dist(course.front(), p) <= kMovedEnd || geom::Dist(course.back(), p) <= kMovedEnd);
}

// The elements of the size that end at `from` (other than `id`) are brought along to
// `to` through the engine's point edit, which stores them in the pattern.
void FollowMovedEnd(CParamPatternModel& model, CCommandContext* context, int32_t size, int32_t id, const FPoint& from,
                    const FPoint& to) {
  if (geom::Dist(from, to) <= kMovedEnd) return;
  CIntArray hit;
  model.CollectElementsAtPoint(size, id, from, hit, 0.0f);
  const int32_t handle = GetPatternHandle(model.GetPatternData());
  for (int i = 0; i < hit.GetSize(); ++i) {
    const int32_t other = PackElementId(hit.GetAt(i), size, 0);
    CShape shape;
    ElementPoints e;
    // Only what is attached at the end: an element merely crossing the point there
    // has no point to move.
    if (model.GetElement(other, shape) == 0 || !ReadElementPoints(shape, &e) || !EndsAt(e, from)) continue;
    CGeoRef slots[5] = {};
    slots[0] = g_geometry.MakeTaggedPoint(1, &to, &from, 0, handle, other, nullptr);
    slots[1] = g_geometry.MakePoint(&to.x, &to.y);
    g_geometry.TransformPatternElements(context, kPointEdit, kPointEditMode, slots);
  }
}

// Start and end values of a kind-38 record exchanged, as an element turned end for
// end needs them.
void ReverseAttachRecord(uint8_t* rec) {
  const auto swap = [rec](size_t a, size_t b, size_t n) {
    uint8_t t[4];
    std::memcpy(t, rec + a, n);
    std::memcpy(rec + a, rec + b, n);
    std::memcpy(rec + b, t, n);
  };
  RecSetI16(rec, LinkRec::kStartValue, kEndModeReversed);
  RecSetI16(rec, LinkRec::kEndValue, kEndModeReversed);
  swap(LinkRec::kStartId, LinkRec::kEndId, 4);
  swap(LinkRec::kStartLength, LinkRec::kEndLength, 4);
  swap(LinkRec::kStartAmount, LinkRec::kEndAmount, 4);
  swap(LinkRec::kStartFactor, LinkRec::kEndFactor, 4);
  swap(LinkRec::kStartKind, LinkRec::kEndKind, 2);
  RecSetI16(rec, LinkRec::kSide, static_cast<int16_t>(-RecI16(rec, LinkRec::kSide)));
}

// The marks standing on an element turned end for end: on the other side, measured
// from the other end.
void TurnMarks(CParamPatternModel& model, CCommandContext* context, int32_t id) {
  CIntArray marks;
  model.CollectRelatedElements(kRelatedMarks, id, marks);
  const int32_t size = GetElementIdPiece(id);
  for (int i = 0; i < marks.GetSize(); ++i) {
    const int32_t markId = PackElementId(marks.GetAt(i), size, 0);
    CShape mark;
    int16_t type = 0;
    HeapBlock<void> block;
    if (model.GetElement(markId, mark) == 0 || mark.GetGeomData(&type, block.out()) != 0 || !block ||
        type != kGeomTwoArmMark)
      continue;
    auto* rec = static_cast<uint8_t*>(block.get());
    RecSetI16(rec, Mark37Rec::kSide, static_cast<int16_t>(-RecI16(rec, Mark37Rec::kSide)));
    const int16_t end = RecI16(rec, Mark37Rec::kEnd);
    if (end == 1 || end == 2) RecSetI16(rec, Mark37Rec::kEnd, static_cast<int16_t>(3 - end));
    DrawShapeModeInView(context, mark, kDrawErase, model.GetPatternData());
    if (mark.SetGeomData(type, rec) != 0) continue;
    DrawShapeModeInView(context, mark, kDrawNormal, model.GetPatternData());
    model.UpdateElement(kUpdateGeomData, markId, mark);
  }
}

// An element the reshaping turned end for end: its attach link and its marks are
// turned with it. Without a link record the marks stay as they are.
void TurnLinkAndMarks(CParamPatternModel& model, CCommandContext* context, int32_t id, CShape& shape) {
  HeapBlock<void> record;
  const int16_t kind = shape.GetLink(record.out());
  if (!record || (kind != kLinkAttach && kind != kLinkOutline)) return;
  if (kind == kLinkAttach) {
    ReverseAttachRecord(static_cast<uint8_t*>(record.get()));
    shape.SetLink(kLinkAttach, record.get());
    DrawShapeModeInView(context, shape, kDrawNormal, model.GetPatternData());
    model.UpdateElement(kUpdateLink, id, shape);
  }
  TurnMarks(model, context, id);
}

struct Driven {
  int32_t id = 0;
  LinkElement element;
};

int16_t ApplyLink(CParamPatternModel& model, CCommandContext* context, int32_t size, const ParamLinkData& data,
                  bool fromFirst) {
  if (model.GetPatternData() == nullptr || context == nullptr) return 0;
  // A one-way link is driven by its first group only.
  if (!fromFirst && data.mode == 1) return 0;
  const Group driverGroup = fromFirst ? FirstGroup(data) : SecondGroup(data);
  const Group drivenGroup = fromFirst ? SecondGroup(data) : FirstGroup(data);
  const float value = data.values[SizeIndex(context->GetSizeList(), size)];

  std::vector<LinkElement> driver;
  CIntArray driverChain;
  for (int i = 0; i < driverGroup.count; ++i) {
    CShape shape;
    if (model.GetElement(PackElementId(driverGroup.numbers[i], size, 0), shape) == 0) return 0;
    LinkElement e{{}, driverGroup.reversed[i]};
    if (ReadElementPoints(shape, &e.geometry)) driver.push_back(e);
    driverChain.Add(driverGroup.numbers[i]);
  }
  // From the second group its marks set those of the first: their distances along
  // the driver chain, room for a group's worth.
  float markDistances[kLinkGroupRoom] = {};
  int markCount = 0;
  if (!fromFirst && !driver.empty())
    markCount = model.MeasureMarksAlongChain(context, driverChain, markDistances, kLinkGroupRoom,
                                             EntryPoint(driver.front().geometry, driver.front().reversed));

  std::vector<Driven> driven;
  std::vector<LinkElement> drivenElements;
  CIntArray drivenChain;
  for (int i = 0; i < drivenGroup.count; ++i) {
    drivenChain.Add(drivenGroup.numbers[i]);
    CShape shape;
    Driven d{PackElementId(drivenGroup.numbers[i], size, 0), {{}, drivenGroup.reversed[i]}};
    if (model.GetElement(d.id, shape) == 0 || !ReadElementPoints(shape, &d.element.geometry)) continue;
    driven.push_back(d);
    drivenElements.push_back(d.element);
  }

  LinkApplication link;
  link.fromFirst = fromFirst;
  link.ratio = data.ratio != 0;
  link.oneWay = data.mode == 1;
  link.direction = drivenGroup.direction;
  link.value = value;
  std::vector<ElementPoints> shaped;
  if (ApplyLengthLink(driver, drivenElements, link, &shaped) != 0 || shaped.size() != driven.size()) return 1;

  for (size_t i = 0; i < driven.size(); ++i) {
    const int32_t id = driven[i].id;
    CShape shape;
    ElementPoints old;
    if (model.GetElement(id, shape) == 0 || !ReadElementPoints(shape, &old)) continue;
    const ElementPoints& now = shaped[i];
    FollowMovedEnd(model, context, size, id, old.First(), now.First());
    FollowMovedEnd(model, context, size, id, old.Last(), now.Last());

    DrawShapeModeInView(context, shape, kDrawErase, model.GetPatternData());
    int16_t count = now.count;
    if (shape.SetGeometry(now.type, now.floats.data(), &count) != 0) continue;
    DrawShapeModeInView(context, shape, kDrawNormal, model.GetPatternData());
    model.UpdateElement(kUpdateGeometry, id, shape);

    // Turned by more than a quarter turn: the element now runs the other way.
    const FPoint a0 = old.First(), a1 = old.Last(), b0 = now.First(), b1 = now.Last();
    if ((a1.x - a0.x) * (b1.x - b0.x) + (a1.y - a0.y) * (b1.y - b0.y) < 0.0f)
      TurnLinkAndMarks(model, context, id, shape);
  }
  // Where the driven chain started before the reshaping.
  if (!fromFirst)
    model.PlaceMarksAlongChain(context, drivenChain, markCount, markDistances,
                               EntryPoint(drivenElements.front().geometry, drivenElements.front().reversed));
  return 0;
}

}  // namespace

void CParamPatternModel::RecomputeLinkValues(CCommandContext* context) {
  CParametricPattern* pattern = GetParametricPattern();
  if (pattern == nullptr || context == nullptr) return;
  const CIntArray& sizes = context->GetSizeList();
  const int n = std::min(sizes.GetSize(), kLinkSizeRoom);
  CParamLinkList& links = pattern->GetLinkList();
  for (int l = 0; l < links.GetCount(); ++l) {
    ParamLinkData& data = links.GetAt(l)->Data();
    for (int k = 0; k < n; ++k) {
      const int32_t size = sizes.GetAt(k);
      ComputeLinkValue(data.ratio != 0, GroupLengthInSize(*this, FirstGroup(data), size),
                       GroupLengthInSize(*this, SecondGroup(data), size), &data.values[k]);
    }
  }
}

int16_t CParamPatternModel::ApplyLinkFromFirst(CCommandContext* context, int32_t size, ParamLinkData data) {
  return ApplyLink(*this, context, size, data, true);
}

int16_t CParamPatternModel::ApplyLinkFromSecond(CCommandContext* context, int32_t size, ParamLinkData data) {
  return ApplyLink(*this, context, size, data, false);
}
