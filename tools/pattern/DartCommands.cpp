// The dart commands: darts from the dart settings record at picked centre lines in
// every size ("$$11206", "$$11248", "$$11250"), the outline element each centre line
// opens, the centre lines drawn first at a typed length, and mirrored legs.
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/ToolController.h"
#include "control/ToolGeometry.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "pattern/JournalStep.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/DartSupport.h"
#include "tools/pattern/NotchSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

using namespace dart;

// The 310-byte dart settings record.
namespace DartRec {
constexpr size_t kType = 0, kConstruction = 2, kSpreading = 4, kDirection = 6, kOrder = 8, kTruing = 10;
constexpr size_t kKeep = 12, kNotches = 14, kMark = 16, kWidth = 18, kLength = 146, kTextSize = 128;
constexpr size_t kPerpendicular = 274, kMarkSize = 276, kMarkDistance = 280, kDrawFirst = 284, kMirror = 286;
}  // namespace DartRec

constexpr float kInside = 0.001f;  // a centre line's end this near an element's end is at a corner
// The prompt when no dart was made because no centre line ends inside an outline edge.
constexpr int32_t kTextCentreLineOffOutline = 22813;
constexpr int kSlots = 20;

std::string RecordText(const uint8_t* record, size_t at) {
  const char* text = reinterpret_cast<const char*>(record + at);
  return std::string(text, strnlen(text, DartRec::kTextSize));
}

// A value text of the record for the current size, in the display unit when asked:
// a plain number converted, a formula by the rule of every typed length (its numbers
// in the unit, its names at their value).
float EvalText(CToolController& c, const std::string& text, bool displayUnit) {
  if (c.GetFormula() == nullptr || text.empty()) return 0;
  const auto evaluate = [&c](const std::string& t) {
    return c.GetFormula()->EvaluateText(&c, t.c_str(), static_cast<int>(t.size()), 6);
  };
  if (displayUnit && text.find_first_of("[*/()") != std::string::npos)
    return EvaluateTypedLength(text, g_unitSetting, evaluate);
  float value = evaluate(text);
  if (displayUnit) g_unitSetting.Convert(1, &value);
  return value;
}

// The outline element a centre line's end lies inside (not at a corner): the first
// path element of the size through the point, other than the centre line itself.
int32_t OutlineAt(CToolController& c, int32_t centreId, FPoint p) {
  for (int32_t id : PathsThrough(c, centreId, p)) {
    CShape shape;
    c.GetElement(id, shape);
    const CGeoRef e = g_geometry.MakeElementFromShape(shape);
    CGeoRef r1, r2;
    FPoint s{}, t{};
    g_geometry.GetEndPoints(e, &r1, &r2, &s, &t);
    if (Dist(p, s) >= kInside && Dist(p, t) >= kInside) return id;
  }
  return 0;
}

// The mirrored copies of the legs and of the mark point about the line through the
// legs' feet.
void MirrorLegs(CToolController& c, const CGeoRef& legs, float markSize) {
  FPoint q{}, e1{}, e2{};
  const CGeoRef one = Part(legs, 1), two = Part(legs, 2);
  if (!PointOf(g_geometry.GetStartPoint(one), &q) || !OtherEnd(one, q, &e1)) return;
  if (!PointOf(g_geometry.GetStartPoint(two), &q) || !OtherEnd(two, q, &e2)) return;
  const CGeoRef axis = Line(e1, e2);
  for (const CGeoRef& leg : {one, two}) {
    const CGeoRef copy = g_geometry.MirrorInPlace(g_geometry.CloneElement(leg), axis);
    Insert(c, g_geometry.MakeCompositeFromArray(&copy, 1), {GetElementIdNumber(IdOf(leg))});
  }
  FPoint mark{};
  if (CGeometryEngine::GetComponentCount(legs) >= 3 && PointOf(Part(legs, 3), &mark)) {
    const CGeoRef copy = g_geometry.MirrorInPlace(Point(mark), axis);
    if (PointOf(copy, &mark)) InsertMarkPoint(c, mark, markSize);
  }
}

}  // namespace

// The centre lines drawn first: in every size a line of the typed length, from the
// first picked point toward the second, or upright on the element the first point
// was picked on, ending at that point. The lines one per size; 1 when none was made.
int16_t CPatternTool::MakeDartLines(CToolController& c, bool perpendicular, const CGeoRef& points,
                                   const std::string& text, CGeoRef* out) {
  std::vector<CGeoRef> lines;
  int made = 0;
  CDrawSizeLoop sizes(c, false);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef pick = PieceInput(points, i);
    const float length = EvalText(c, text, true);
    FPoint p1{}, p2{};
    CGeoRef line;
    if (CGeometryEngine::GetComponentCount(pick) >= 2 && PickedPoint(Part(pick, 1), &p1) && PickedPoint(Part(pick, 2), &p2)) {
      if (!perpendicular) {
        const float d = Dist(p1, p2);
        if (d > 0) line = Line(p1, {p1.x + (p2.x - p1.x) * length / d, p1.y + (p2.y - p1.y) * length / d});
      } else if (const int32_t number = GetElementIdNumber(IdOf(Part(pick, 1))); number != 0) {
        CShape shape;
        if (c.GetElement(PackElementId(number, piece, 0), shape) != 0 && shape.GetType() > 0) {
          // The direction of the element where P1 lies, turned a quarter.
          const std::vector<FPoint> course = ShapeVertices(shape);
          if (course.size() >= 2) {
            const PolylineFoot at = FootOnPolyline(course, p1);
            const FPoint a = course[at.segment], b = course[at.segment + 1];
            const float d = Dist(a, b);
            if (d > 0) {
              const FPoint n{-(b.y - a.y) / d, (b.x - a.x) / d};
              const FPoint plus{p1.x + n.x * length, p1.y + n.y * length};
              const FPoint minus{p1.x - n.x * length, p1.y - n.y * length};
              line = Line(Dist(plus, p2) < Dist(minus, p2) ? plus : minus, p1);
            }
          }
        }
      }
    }
    if (!line.IsEmpty()) ++made;
    // A size without a line keeps its place with an empty one.
    lines.push_back(line);
    sizes.Leave();
  }
  if (made == 0) return 1;
  *out = g_geometry.MakeCompositeFromArray(lines.data(), static_cast<int16_t>(lines.size()));
  return 0;
}

int16_t CPatternTool::MakeDart(CToolController& c, const uint8_t* record, CGeoRef* refs, bool extended) {
  using namespace DartRec;
  if (record == nullptr || refs == nullptr || c.GetModel() == nullptr) return 1;
  const int16_t construction = RecI16(record, kConstruction);
  // A zero record (no settings file) names no construction: nothing can be built.
  if (construction != 1 && construction != 2) return 1;

  if (extended && RecI16(record, kDrawFirst) == 1) {
    CGeoRef lines;
    if (MakeDartLines(c, RecI16(record, kPerpendicular) == 1, refs[2], RecordText(record, kLength), &lines) != 0)
      return 1;
    const CGeoRef made = AddComponentsForApplySizes(c, lines);
    std::array<CGeoRef, kSlots> again{};
    again[3] = made;
    again[4] = made;
    again[6] = refs[6];
    std::array<uint8_t, kDartRecordSize> copy{};
    std::memcpy(copy.data(), record, kDartRecordSize);
    RecSetI16(copy.data(), kDrawFirst, 0);
    return MakeDart(c, copy.data(), again.data(), true);
  }

  DartOptions o;
  o.type = RecI16(record, kType);
  o.truing = RecI16(record, kTruing);
  o.order = RecI16(record, kOrder);
  o.mark = RecI16(record, kMark);
  o.keep = RecI16(record, kKeep);
  o.notches = RecI16(record, kNotches);
  o.spreading = RecI16(record, kSpreading);
  o.direction = RecI16(record, kDirection);
  const float markPair[2] = {RecF32(record, kMarkDistance), RecF32(record, kMarkSize)};
  const std::string widthText = RecordText(record, kWidth);
  const int lineSlot = (extended ? 3 : 2) + (construction == 2 ? 1 : 0);
  const int fixedSlot = extended ? 6 : 5;

  CPatternData* data = c.GetPatternData();
  int built = 0;
  bool stopped = false;
  bool offOutline = false;  // a centre line with neither end inside an outline edge
  CDrawSizeLoop sizes(c, true);
  // The sizes before one without a centre line keep nothing, so that the sizes and
  // the command's history agree.
  CJournalStep command(data, CJournalStep::Open::kJoin);
  for (int i = 1; i <= sizes.Count() && !stopped; ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef lines = PieceTags(c, refs[lineSlot], i, piece);
    const uint16_t n = CGeometryEngine::GetComponentCount(lines);
    if (n == 0) {
      stopped = true;
      break;
    }
    FPoint fixed{};
    if (construction == 2) PickedPoint(Part(PieceInput(refs[fixedSlot], i), 1), &fixed);
    for (uint16_t j = 1; j <= n; ++j) {
      CGeoRef centre = Part(lines, j);
      const int32_t centreId = IdOf(centre);
      FPoint r{}, f0{}, f1{};
      const CGeoRef geometry = g_geometry.CloneElement(centre);
      if (!PointOf(g_geometry.GetStartPoint(centre), &r) || !PointAlong(geometry, 0.0f, r, &f0) ||
          !OtherEnd(geometry, r, &f1))
        continue;
      // The end away from the pick first, then the near one.
      FPoint p = f1;
      int32_t outlineId = OutlineAt(c, centreId, f1);
      if (outlineId == 0) {
        p = f0;
        outlineId = OutlineAt(c, centreId, f0);
      }
      if (outlineId == 0) {
        offOutline = true;
        continue;
      }
      CGeoRef t = g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(data), outlineId, nullptr);
      FPoint x{};
      if (!Crossing(g_geometry.CloneElement(t), geometry, p, &x)) continue;
      float width = EvalText(c, widthText, extended);
      if (construction == 1) {
        BuildDartInPlace(c, o, &t, &centre, &width, markPair, x);
        if (IdOf(centre) == centreId) continue;  // refused: nothing changed
        ++built;
        if (extended && RecI16(record, kMirror) != 0) MirrorLegs(c, centre, markPair[1]);
      } else {
        BuildSpreadDart(c, o, &t, &centre, fixed, &width, markPair, x);
        if (IdOf(Part(centre, 1)) != centreId) ++built;
      }
    }
    sizes.Leave();
  }
  if (!stopped || built == 0) command.Keep();
  // Nothing made because of where the centre lines end: the user is told what a
  // centre line needs.
  if (built == 0 && offOutline) c.SetEndReason(kTextCentreLineOffOutline);
  if (stopped) return 1;
  return built > 0 ? 0 : 1;
}
