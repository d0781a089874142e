// Pattern elements moved, turned, aligned, mirrored or scaled by the points and values
// of a tool's slots, written back in place or inserted as copies through the editing
// model, which journals every change.
#include <cstring>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "geometry/EngineModelPort.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"
#include "geometry/ShapeTransform.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"

namespace {

constexpr int16_t kEraseCode = -4;
constexpr int16_t kOwnColour = 0;
// The sum of kUpdateGeometry (2) and kUpdateGeomData (4).
constexpr int16_t kUpdateGeometryAndData = 6;
constexpr int16_t kCopyFrom = 11;        // sub-mode codes from here on copy
constexpr int16_t kNoTransform = 6;      // the operation that writes the elements back as they are
constexpr int16_t kScaleOperation = 5;
constexpr int16_t kMaxRefKind = 1023;    // operation 6 sub-mode 2: a usable first word

// The transform that TransformElementGeometry receives: its operation, sub-mode
// and four operands (points, or a value in the first float).
struct Plan {
  // These codes are those of TransformShapeGeometry, not the operation and sub-mode of the caller:
  // operation 2 becomes op 1, operation 3 becomes op 2.
  int16_t op = 0;
  int16_t sub = 0;
  float a[2] = {}, b[2] = {}, c[2] = {}, d[2] = {};
  bool perElementScale = false;  // the align that scales each element between its ends
};

void Put(float* to, const FPoint& p) {
  to[0] = p.x;
  to[1] = p.y;
}

}  // namespace

// First turns the slots into one Plan, then applies it to each tagged element of slot 0. Copies
// come back as a composite of tagged points; work done in place returns an empty reference.
CGeoRef CGeometryEngine::TransformPatternElements(CEngineModelPort* context, int16_t operation, int16_t subMode,
                                                  const CGeoRef slots[5]) {
  if (slots == nullptr) return {};
  const int n = GetComponentCount(slots[0]);
  if (n == 0) return {};
  // The last digit selects the variant and the size of the code selects copying: 2 changes in
  // place and 12 copies, both with s = 2.
  const int s = subMode % 10;
  const bool copy = subMode >= kCopyFrom;

  const auto component = [&](int k, int i) {
    return GetComponents(slots[k], static_cast<uint16_t>(i), static_cast<uint16_t>(i));
  };
  const auto pointOf = [&](const CGeoRef& r) {
    ExpandedElement x(*this, r);
    return x.First();
  };
  const auto point = [&](int k, int i = 1) { return pointOf(component(k, i)); };
  const auto value = [&](int k) {
    // A slot may carry the bits of a float in place of a reference. They are copied bytewise, so
    // the caller must have stored a number there.
    float v = 0;
    std::memcpy(&v, &slots[k], sizeof v);
    return v;
  };
  const auto used = [&](int k) { return slots[k].GetKind() != kRefEmpty; };
  const auto count = [&](int k) { return GetComponentCount(slots[k]); };
  // start is the end from which PointAtDistance measures for r, and end lies the full length
  // further on.
  const auto endsOf = [&](CGeoRef e, CGeoRef r, FPoint* start, FPoint* end) {
    const float zero = 0, length = GetLength(e);
    *start = pointOf(PointAtDistance(e, &zero, r));
    *end = pointOf(PointAtDistance(e, &length, r));
  };

  Plan plan;
  // Stays false when the slots do not supply what the variant needs, so the method leaves before
  // anything is drawn or changed.
  bool ok = false;
  switch (operation) {
    case 1:
      plan.op = 0;
      ok = true;
      break;
    case 2:
      plan.op = 1;
      if (s == 1 && count(1) == 2) {
        plan.sub = 1;
        Put(plan.a, point(1));
        Put(plan.b, point(1, 2));
        ok = true;
      } else if (s >= 2 && s <= 5) {
        // Sub-modes 2 to 5 map to 4 to 7 and take a single value in place of points.
        plan.sub = static_cast<int16_t>(s + 2);
        plan.a[0] = value(1);
        ok = true;
      } else if (s == 6 && count(1) == 2) {
        plan.sub = 8;
        Put(plan.a, point(1));
        Put(plan.b, point(1, 2));
        plan.c[0] = value(2);
        ok = true;
      }
      break;
    case 3:
      plan.op = 2;
      if (s == 1 && count(1) >= 1) {
        plan.sub = 1;
        Put(plan.a, point(1));
        plan.b[0] = value(2);
        ok = true;
      } else if (s == 2 && used(1) && used(2) && used(4)) {
        // Slots 3 and 4 change places on the way: the point of slot 4 becomes operand c, the value
        // of slot 3 operand d. Slot 3 is not tested with used() because it holds a number.
        plan.sub = 4;
        Put(plan.a, point(1));
        Put(plan.b, point(2));
        Put(plan.c, point(4));
        plan.d[0] = value(3);
        ok = true;
      } else if (s == 3 && used(1) && used(2)) {
        plan.sub = 3;
        Put(plan.a, point(1));
        Put(plan.b, point(2));
        Put(plan.c, point(2, 2));
        ok = true;
      } else if (s == 4 || s == 5) {
        // The point of slot 2 turned onto (4) or back from (5) the element of slot 3.
        const CGeoRef centre = component(1, 1);
        // The circle about the centre through the point of slot 2 holds every place a turn can
        // carry that point to, so its crossing with slot 3 is the destination. Without a crossing
        // ok stays false.
        const CGeoRef circle = MakeCircle(2, &centre, &slots[2]);
        const CGeoRef x = circle.kind != kRefEmpty ? Intersect(circle, slots[3], GetStartPoint(slots[3])) : CGeoRef{};
        if (circle.kind != kRefEmpty && x.kind != kRefEmpty) {
          plan.sub = 3;
          Put(plan.a, point(1));
          // Exchanging b and c reverses the turn, which is the only difference between sub-modes 4
          // and 5.
          Put(s == 4 ? plan.b : plan.c, point(2));
          Put(s == 4 ? plan.c : plan.b, pointOf(x));
          ok = true;
        }
      }
      break;
    case 4:
      plan.op = 4;
      if (s == 1 && count(1) == 2) {
        plan.sub = 3;
        Put(plan.a, point(1));
        Put(plan.b, point(1, 2));
        ok = true;
      } else if ((s == 2 || s == 3) && used(1)) {
        // The codes cross over: sub-mode 2 stays 2, but sub-mode 3 becomes 1.
        plan.sub = static_cast<int16_t>(s == 2 ? 2 : 1);
        Put(plan.a, point(1));
        ok = true;
      } else if (s == 4 && used(1)) {
        FPoint start, end;
        endsOf(slots[1], CGeoRef{}, &start, &end);
        plan.sub = 3;
        Put(plan.a, start);
        Put(plan.b, end);
        ok = true;
      }
      break;
    case 5:
      if (s == 1) {
        plan.op = 3;
        if (count(1) == 2 && count(2) == 2) {
          plan.sub = 2;
          Put(plan.a, point(1));
          Put(plan.b, point(1, 2));
          Put(plan.c, point(2));
          Put(plan.d, point(2, 2));
          ok = true;
        }
      } else if (s == 2) {
        plan.op = kScaleOperation;
        if (used(1)) {
          // Only c is common to all elements; a, b and d depend on each element's ends and are
          // filled in the loop below.
          plan.sub = 2;
          plan.perElementScale = true;
          Put(plan.c, point(1));
          ok = true;
        }
      } else if (s == 0 || s >= 3) {
        // The element of slot 1 stood upright on the point of slot 2.
        plan.op = 3;
        ExpandedElement first(*this, slots[1]), second(*this, slots[2]);
        if (first.Has() && first.kind >= 1 && first.kind <= 7 && second.Has() && second.kind == kGeomPoint) {
          FPoint start, end;
          endsOf(slots[1], GetStartPoint(slots[1]), &start, &end);
          const FPoint c = second.First();
          plan.sub = 2;
          Put(plan.a, start);
          Put(plan.b, end);
          Put(plan.c, c);
          // The second target lies one unit above the first, so it only gives a direction: for c =
          // (4, 7) it is (4, 8).
          Put(plan.d, {c.x, c.y + 1});
          ok = true;
        }
      }
      break;
    case 6:
      plan.op = kNoTransform;
      ok = s != 2 || (slots[1].GetKind() >= 0 && slots[1].GetKind() <= kMaxRefKind);
      break;
    case 7:
      // The same op as the scaling align of operation 5, told apart by sub 1 against 2.
      plan.op = 5;
      if (used(1)) {
        plan.sub = 1;
        Put(plan.a, point(1));
        plan.b[0] = value(2);
        ok = true;
      }
      break;
    default:
      break;
  }
  if (!ok) return {};

  CEngineModelPort* model = context != nullptr && context->HasModel() ? context : nullptr;
  CGeoRef result;
  for (int i = 1; i <= n; ++i) {
    const CGeoRef target = component(0, i);
    CPatternData* data = nullptr;
    int32_t id = 0;
    // The tag names both the pattern and the element, so targets may come from different patterns.
    // One that names none is passed over and the rest still go through.
    if (GetTagPoint(target, &data, &id) == 0 || data == nullptr) continue;
    CShape shape;
    if (data->GetElementShape(id, shape) == 0 || shape.GetType() <= 0) continue;
    // Erasing has to come before the transform, while the shape still holds the position at which
    // it was drawn. A copy leaves its source on view.
    if (!copy && context != nullptr) context->DrawShapeInView(shape, kEraseCode);
    if (plan.perElementScale) {
      // The end nearer the tag's point goes onto C; the other end stays.
      FPoint nearEnd, farEnd;
      endsOf(target, GetStartPoint(target), &nearEnd, &farEnd);
      Put(plan.a, nearEnd);
      Put(plan.b, farEnd);
      Put(plan.d, farEnd);
    }
    // A refused transform leaves the shape as it was; it is still written back.
    if (plan.op != kNoTransform) TransformShapeGeometry(plan.op, plan.sub, plan.a, plan.b, plan.c, plan.d, &shape);
    if (model == nullptr) continue;
    if (!copy) {
      // context needs no test here: model is not null, and it is the same pointer.
      context->DrawShapeInView(shape, kOwnColour);
      model->UpdateElement(kUpdateGeometryAndData, id, shape);
      context->DrawShapeInView(shape, kOwnColour);
      continue;
    }
    // The copy goes to the current layer and size of the drawing state, not to those of its
    // source.
    const int32_t place = PackElementId(g_drawState.GetCurrentLayer(), g_drawState.GetCurrentSize(), 0);
    const int32_t made = model->InsertElement(GetElementIdNumber(id), 0, place, shape);
    const FPoint none{};
    // A failed insertion is entered with id 0 rather than left out, so it keeps its place in the
    // composite.
    const CGeoRef tag = MakeTaggedPoint(-1, &none, &none, 0, GetPatternHandle(data), made > 0 ? made : 0, nullptr);
    result = MakeComposite(result, &tag, 1);
    context->DrawShapeInView(shape, kOwnColour);
  }
  return result;
}
