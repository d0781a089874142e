// Notches at measured distances: element and sleeve notch matching, notch modify and
// replace, delete notch, the notch modify preset and the distance lists they read.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "base/ElementId.h"
#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "control/ToolGeometry.h"
#include "draw/DevicePainter.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/NotchSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

// The "$$11601"/"$$11604" record.
namespace ModifyRec {
// Byte offsets within the record. Here the two widths sit at 8 and 12 and the two depths at 16 and
// 20; ReplaceRec has the same names with the pairs the other way round, so the two sets must not
// be mixed.
constexpr size_t kOutlineOn = 0, kCutOn = 2, kOutlineStyle = 4, kCutStyle = 6;
constexpr size_t kOutlineWidth = 8, kCutWidth = 12, kOutlineDepth = 16, kCutDepth = 20;
constexpr size_t kTableMode = 24, kCount = 26, kTexts = 28, kTextSize = 80;
// The table holds one row per notch and 100 floats per row, one for each size. The offsets leave
// room for ten rows: ten texts of 80 bytes fill 28 to 828, ten rows of 400 bytes fill 828 to 4828,
// and ten element numbers fill 4832 to 4872. A higher notch limit would move every offset behind
// the texts.
constexpr size_t kTable = 828, kColumns = 100;
constexpr size_t kChain = 4828, kNumbers = 4832, kDirection = 4872, kEnds = 4874;
}  // namespace ModifyRec
// The "$$11603" sleeve record.
namespace SleeveRec {
constexpr size_t kSize = 220;
// Where the five float steps of each of the four elements start. The blocks are not evenly spaced,
// so they are listed and not computed.
constexpr size_t kSteps[4] = {24, 56, 120, 152};
constexpr size_t kFirstSide = 214, kThirdSide = 216;
}  // namespace SleeveRec
// The "$$11608" record (also "$$11611" and "$$11805").
namespace ReplaceRec {
constexpr size_t kSize = 28;
constexpr size_t kOutlineOn = 0, kCutOn = 2, kOutlineStyle = 4, kCutStyle = 6;
constexpr size_t kOutlineDepth = 8, kCutDepth = 12, kOutlineWidth = 16, kCutWidth = 20;
// 24 holds the direction mode, which a replace leaves as it is.
}  // namespace ReplaceRec

constexpr float kSleeveOffset = 5.0f;
// A sleeve step of this size or less, in either direction, counts as not filled in.
constexpr float kNoStep = 0.001f;

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A reference naming one point `count` times, as a side reference for every
// component of an element.
CGeoRef RepeatedPoint(FPoint p, uint16_t count) {
  // At least one point is made even for a count of 0, so the array handed to the composite is not
  // empty.
  std::vector<CGeoRef> points(std::max<uint16_t>(count, 1), g_geometry.MakePoint(&p.x, &p.y));
  return g_geometry.MakeCompositeFromArray(points.data(), static_cast<int16_t>(points.size()));
}

// A notch's record and anchor read from the pattern; false unless it is a notch.
bool ReadNotch(CToolController& c, int32_t id, CShape& shape, MarkShape& mark) {
  // The order of the tests matters: the mark record is read only once the element is found and
  // known to be a two-arm mark. Callers can therefore pass an id that does not exist in a size and
  // simply skip it on false.
  return c.GetElement(id, shape) != 0 && shape.GetType() == kGeomTwoArmMark && mark.Read(shape);
}

// The record written back into the notch (its anchor kept), erased and drawn around.
void StoreNotch(CToolController& c, int32_t id, CShape& shape, FPoint anchor, const uint8_t* record, int16_t flags) {
  CPatternData* data = c.GetPatternData();
  // Erased while the shape still holds its old geometry. After SetGeometry the old outline is no
  // longer known here, and its drawing could not be removed.
  DrawShapeModeInView(&c, shape, kDrawErase, data);
  const float point[2] = {anchor.x, anchor.y};
  if (shape.SetGeometry(kGeomTwoArmMark, point, record) != 0) return;
  DrawShapeModeInView(&c, shape, kDrawNormal, data);
  c.GetModel()->UpdateElement(flags, id, shape);
}

}  // namespace

// ---- shared support

CGeoRef PieceTags(CToolController& c, const CGeoRef& slot, int i, int32_t pieceId) {
  // PieceInput takes the part of the input that belongs to size i, and PickedElements the elements
  // named in it. The loop below then swaps the piece in each id and keeps the element number, so a
  // pick of element 12 in one size becomes element 12 of pieceId.
  const CGeoRef picks = PickedElements(PieceInput(slot, i));
  std::vector<CGeoRef> tags;
  CPatternData* data = c.GetPatternData();
  for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(picks); ++k) {
    const CGeoRef pick = g_geometry.GetComponents(picks, k, k);
    const int32_t named = TaggedId(pick);
    // A pick without a tag names no element and cannot be carried over to another size.
    if (named == 0) continue;
    const int32_t own = PackElementId(GetElementIdNumber(named), pieceId, 0);
    CShape shape;
    if (c.GetElement(own, shape) == 0 || shape.GetType() <= 0) continue;
    FPoint at{};
    StartPointOf(pick, &at);
    // The picked point travels with the new tag as both its points. ModifyNotches later compares
    // it with the element's ends to learn from which end to measure.
    tags.push_back(g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(data), own, nullptr));
  }
  // An empty reference has no components, which is how the callers recognise a size that has none
  // of the picked elements.
  if (tags.empty()) return {};
  return g_geometry.MakeCompositeFromArray(tags.data(), static_cast<int16_t>(tags.size()));
}

bool StartPointOf(const CGeoRef& r, FPoint* p) {
  const CGeoRef first = g_geometry.GetComponents(r, 1, 1);
  if (first.IsEmpty()) return false;
  return ExpandPoint(g_geometry.GetStartPoint(first), p);
}

int ShownColumn(CToolController& c, int32_t pieceId) {
  CPatternData* data = c.GetPatternData();
  if (data == nullptr) return -1;
  CPieceTable& table = data->GetPieceTable();
  // The shown list counts from 1 and the result from 0, so a checked piece in third place gives 2.
  // An unchecked piece still takes up its place in the count, but gives -1 itself.
  for (int q = 1; q <= table.GetShownPieceCount(); ++q)
    if (table.GetShownPieceId(q) == pieceId) return table.IsPieceChecked(pieceId) ? q - 1 : -1;
  return -1;
}

int PlaceNotches(CCommandTool& tool, CToolController& c, bool chain, CGeoRef a, CGeoRef r,
                 const uint8_t* notchTemplate, const std::vector<float>& distances) {
  const uint16_t n = CGeometryEngine::GetComponentCount(a);
  if (n == 0) return 0;
  const int16_t mode = RecI16(notchTemplate, Mark37Rec::kMode);
  // These modes bypass the distances altogether: InsertMarks gets a count of 0 and no list, so
  // even an empty distance list does not stop them.
  if (mode == 4 || mode == 5) return tool.InsertMarks(c, 0, a, r, notchTemplate, 0, nullptr);
  // A distance this far past the end still lands on it (float sums of steps).
  constexpr float kReach = 0.001f;
  // Keeps the distances that fit a length and pulls those just past it back onto the end. With a
  // total of 30, the list 10, 30.0005, 31, -1 becomes 10, 30, -1. Negative values pass unchanged
  // because they stand for the far end.
  const auto within = [&](float total) {
    std::vector<float> kept;
    for (float d : distances)
      if (d < 0 || d <= total + kReach) kept.push_back(std::min(d, total));
    return kept;
  };
  if (chain) {
    float total = 0;
    // In a chain the limit is the summed length: two components of 20 and 15 accept a distance of
    // 30, which falls on the second one.
    for (uint16_t k = 1; k <= n; ++k) total += g_geometry.GetLength(g_geometry.GetComponents(a, k, k));
    const std::vector<float> kept = within(total);
    if (kept.empty()) return 0;
    return tool.InsertMarks(c, 1, a, r, notchTemplate, static_cast<int16_t>(kept.size()), kept.data());
  }
  int placed = 0;
  const uint16_t sides = CGeometryEngine::GetComponentCount(r);
  for (uint16_t k = 1; k <= n; ++k) {
    const CGeoRef one = g_geometry.GetComponents(a, k, k);
    // Each component takes the side reference at its own position. When there are fewer sides than
    // components, those without one share the first.
    const uint16_t s = sides >= k ? k : uint16_t{1};
    const CGeoRef side = g_geometry.GetComponents(r, s, s);
    // The distances are filtered again for each component, so with 10 and 25 a component of length
    // 30 gets two notches and one of length 20 gets one.
    const std::vector<float> kept = within(g_geometry.GetLength(one));
    if (kept.empty()) continue;
    placed += tool.InsertMarks(c, 1, g_geometry.MakeCompositeFromArray(&one, 1), g_geometry.MakeCompositeFromArray(&side, 1),
                               notchTemplate, static_cast<int16_t>(kept.size()), kept.data());
  }
  return placed;
}

// ---- distance lists

std::vector<float> CPatternTool::NotchDistances(CToolController& c, const uint8_t* record, int column) {
  using namespace ModifyRec;
  // The count comes from the record and drives reads of the texts and the table, so it is held
  // within the room they have.
  const int n = std::clamp<int>(RecI16(record, kCount), 0, kMaxDistances);
  std::vector<float> d;
  float sum = 0;
  for (int k = 0; k < n; ++k) {
    float value = 0;
    if (RecI16(record, kTableMode) != 0) {
      // Rows are notches and columns are sizes. For the third notch (k = 2) in column 3 the value
      // is read at 828 + 4 * (2 * 100 + 3) = 1640. A column outside the table leaves the step at
      // 0.
      if (column >= 0 && column < static_cast<int>(kColumns))
        value = RecF32(record, kTable + 4 * (static_cast<size_t>(k) * kColumns + static_cast<size_t>(column)));
    } else {
      // Typed in the display unit: a plain number converted, a formula by the rule
      // of every typed length (its numbers in the unit, its names at their value).
      const char* at = reinterpret_cast<const char*>(record + kTexts + kTextSize * static_cast<size_t>(k));
      // A text that fills all 80 bytes has no terminating zero, so its length is bounded by the
      // field.
      const std::string text(at, strnlen(at, kTextSize));
      const auto evaluate = [&c](const std::string& t) {
        return c.GetFormula()->EvaluateText(&c, t.c_str(), static_cast<int>(t.size()), 6);
      };
      if (c.GetFormula() != nullptr && !text.empty()) {
        // Any of these characters marks a formula, whose parts need different unit treatment. A
        // text such as 3+2 has none of them and is evaluated first, then converted as a whole.
        if (text.find_first_of("[*/()") != std::string::npos) {
          value = EvaluateTypedLength(text, g_unitSetting, evaluate);
        } else {
          value = evaluate(text);
          g_unitSetting.Convert(1, &value);
        }
      }
    }
    // The record holds steps from notch to notch, while the result holds distances from the start:
    // steps 5, 3, 2 give 5, 8, 10. A step of 0 repeats the distance before it.
    sum += value;
    d.push_back(sum);
  }
  const int16_t ends = RecI16(record, kEnds);
  // The ends flag adds entries beyond the counted ones: 1 puts a notch at the start, 2 also one at
  // the far end, written as -1. Steps 5, 3 with flag 2 give 0, 5, 8, -1, so the list can be up to
  // two longer than the count.
  if (ends != 0) d.insert(d.begin(), 0.0f);
  if (ends == 2) d.push_back(-1.0f);
  return d;
}

// ---- matching

int16_t CPatternTool::MatchNotches(CToolController& c, int16_t mode, CGeoRef* refs) {
  if (refs == nullptr || (mode != 1 && mode != 3)) return 0;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    // Built afresh from zeros for each size, so no field set for one size carries over into the
    // next.
    std::array<uint8_t, Mark37Rec::kSize> notch{};
    RecSetI16(notch.data(), Mark37Rec::kSetMarker, 1);
    if (mode == 1) {
      const CGeoRef a = PieceTags(c, refs[0], i, piece);
      // The side input is the size's own part as it stands. Unlike the elements it is not matched
      // by element number.
      const CGeoRef r = PieceInput(refs[1], i);
      CParRecord record(kNotchRecordSize);
      if (CGeometryEngine::GetComponentCount(a) > 0 && CGeometryEngine::GetComponentCount(r) > 0 &&
          record.Read(11601)) {
        using namespace ModifyRec;
        const uint8_t* rec = record.Bytes().data();
        // Styles count from 0 in the dialog record and from 1 in the notch, where 0 means that the
        // mark is absent. Style 2 becomes 3 when the mark is switched on, and 0 when it is off.
        RecSetI16(notch.data(), Mark37Rec::kArm1, RecI16(rec, kOutlineOn) != 0 ? RecI16(rec, kOutlineStyle) + 1 : 0);
        RecSetI16(notch.data(), Mark37Rec::kArm2, RecI16(rec, kCutOn) != 0 ? RecI16(rec, kCutStyle) + 1 : 0);
        // Shifted by one like the styles. A direction of 3 or 4 thus becomes mode 4 or 5, for
        // which PlaceNotches ignores the distances computed below.
        RecSetI16(notch.data(), Mark37Rec::kMode, static_cast<int16_t>(RecI16(rec, kDirection) + 1));
        RecSetF32(notch.data(), Mark37Rec::kLength1, RecF32(rec, kOutlineDepth));
        RecSetF32(notch.data(), Mark37Rec::kLength2, RecF32(rec, kCutDepth));
        RecSetF32(notch.data(), NotchRec::kOutlineWidth, RecF32(rec, ModifyRec::kOutlineWidth));
        RecSetF32(notch.data(), NotchRec::kCutWidth, RecF32(rec, ModifyRec::kCutWidth));
        const std::vector<float> d = NotchDistances(c, rec, ShownColumn(c, piece));
        PlaceNotches(*this, c, RecI16(rec, kChain) != 0, a, r, notch.data(), d);
      }
    } else {
      CGeoRef slots[4];
      bool all = true;
      for (int k = 0; k < 4; ++k) {
        slots[k] = PieceTags(c, refs[k], i, piece);
        // All four elements must exist in the size. If one is missing, that size gets no sleeve
        // notches at all, and the loop goes on with the next size.
        all = all && CGeometryEngine::GetComponentCount(slots[k]) > 0;
      }
      CParRecord record(SleeveRec::kSize);
      if (all && record.Read(11603)) {
        const uint8_t* rec = record.Bytes().data();
        // This record has no on and off switches, so both marks take their style plus one
        // directly.
        RecSetI16(notch.data(), Mark37Rec::kArm1, static_cast<int16_t>(RecI16(rec, 0) + 1));
        RecSetI16(notch.data(), Mark37Rec::kArm2, static_cast<int16_t>(RecI16(rec, 2) + 1));
        RecSetI16(notch.data(), Mark37Rec::kMode, 1);
        RecSetF32(notch.data(), Mark37Rec::kLength1, RecF32(rec, 12));
        RecSetF32(notch.data(), Mark37Rec::kLength2, RecF32(rec, 16));
        RecSetF32(notch.data(), NotchRec::kOutlineWidth, RecF32(rec, 4));
        RecSetF32(notch.data(), NotchRec::kCutWidth, RecF32(rec, 8));
        // The side points: the first and third element's start moved 5 left (0) or
        // right (1); the second's (also the fourth's) moved 5 down.
        FPoint starts[4];
        for (int k = 0; k < 4; ++k) StartPointOf(slots[k], &starts[k]);
        const auto across = [&](FPoint p, size_t field) {
          return FPoint{p.x + (RecI16(rec, field) == 1 ? kSleeveOffset : -kSleeveOffset), p.y};
        };
        const FPoint below{starts[1].x, starts[1].y - kSleeveOffset};
        const FPoint side[4] = {across(starts[0], SleeveRec::kFirstSide), below,
                                across(starts[2], SleeveRec::kThirdSide), below};
        for (int k = 0; k < 4; ++k) {
          std::vector<float> d;
          float sum = 0;
          int m = 0;
          float steps[5];
          for (int s = 0; s < 5; ++s) {
            steps[s] = RecF32(rec, SleeveRec::kSteps[k] + 4 * static_cast<size_t>(s));
            // The number of filled steps is then used as the number of leading steps to read, so
            // the filled ones must stand first. Steps 5, 3, 0, 0, 0 give m = 2 and the distances 5
            // and 8. With none filled the list is empty and nothing is placed.
            if (std::fabs(steps[s]) > kNoStep) ++m;
          }
          for (int s = 0; s < m; ++s) d.push_back(sum += steps[s]);
          // The components of one slot are measured as a single path, and the side point is
          // repeated so that each of them has one.
          PlaceNotches(*this, c, true, slots[k], RepeatedPoint(side[k], CGeometryEngine::GetComponentCount(slots[k])),
                       notch.data(), d);
        }
      }
    }
    sizes.Leave();
  }
  return 0;
}

// ---- modify, replace, delete

int16_t CPatternTool::ModifyNotches(CToolController& c, int16_t mode, CGeoRef* refs) {
  if (refs == nullptr || (mode != 1 && mode != 2) || c.GetModel() == nullptr) return 0;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    if (mode == 1) {
      using namespace ModifyRec;
      const int column = ShownColumn(c, piece);
      // A size that is not shown or not checked has no table column to read, so its notches stay
      // as they are. Leave is called before each continue because the one at the end of the loop
      // is skipped.
      if (column < 0) {
        sizes.Leave();
        continue;
      }
      CParRecord record(kNotchRecordSize);
      if (!record.Read(11604)) return 1;
      const uint8_t* rec = record.Bytes().data();
      const CGeoRef e = g_geometry.GetComponents(PieceTags(c, refs[0], i, piece), 1, 1);
      if (e.IsEmpty()) {
        sizes.Leave();
        continue;
      }
      CGeoRef firstRef, secondRef;
      FPoint first, second, start;
      g_geometry.GetEndPoints(e, &firstRef, &secondRef, &first, &second);
      StartPointOf(e, &start);
      // Measures from the end nearer to the picked point. A tie goes to the second end, as in
      // LoadNotchModifyRecord, so that distances loaded from one end are applied from the same
      // end.
      const int16_t endFlag = Dist(second, start) > Dist(first, start) ? 1 : 2;
      const CGeoRef from = endFlag == 1 ? firstRef : secondRef;
      const float length = g_geometry.GetLength(e);
      const std::vector<float> d = NotchDistances(c, rec, column);
      // The record keeps the numbers of at most kMaxDistances notches; distances past
      // them (the far end of a full list) have no notch to move.
      const size_t count = std::min(d.size(), static_cast<size_t>(kMaxDistances));
      for (size_t k = 0; k < count; ++k) {
        // The k-th number belongs to the k-th distance. The list of numbers includes the notches
        // at the ends, and NotchDistances puts 0 and -1 back at the front and back, so both lists
        // line up again.
        const int32_t number = GetElementIdNumber(RecI32(rec, kNumbers + 4 * k));
        const int32_t id = PackElementId(number, piece, 0);
        CShape shape;
        MarkShape mark;
        // A number of 0 is an unused place in the list. A notch that the size lacks, or whose new
        // distance lies beyond the element, is left as it was.
        if (number == 0 || !ReadNotch(c, id, shape, mark) || d[k] > length) continue;
        // A negative distance is resolved to the full length just for finding the point. The notch
        // itself stores the -1 below, so it stays tied to the far end and not to today's length.
        float at = d[k] >= -0.001f ? d[k] : length;
        const FPoint point = g_geometry.PointOf(g_geometry.PointAtDistance(e, &at, from));
        uint8_t* notch = mark.Bytes();
        RecSetI16(notch, Mark37Rec::kEnd, endFlag);
        RecSetF32(notch, Mark37Rec::kDistance, d[k]);
        RecSetI16(notch, Mark37Rec::kMode, static_cast<int16_t>(RecI16(rec, kDirection) + 1));
        // A mark switched off in the record is left unchanged and not removed. One switched on is
        // written even if the notch did not have it, unlike in the replace branch.
        if (RecI16(rec, kOutlineOn) != 0) {
          RecSetI16(notch, Mark37Rec::kArm1, static_cast<int16_t>(RecI16(rec, kOutlineStyle) + 1));
          RecSetF32(notch, NotchRec::kOutlineWidth, RecF32(rec, ModifyRec::kOutlineWidth));
          RecSetF32(notch, Mark37Rec::kLength1, RecF32(rec, kOutlineDepth));
        }
        if (RecI16(rec, kCutOn) != 0) {
          RecSetI16(notch, Mark37Rec::kArm2, static_cast<int16_t>(RecI16(rec, kCutStyle) + 1));
          RecSetF32(notch, NotchRec::kCutWidth, RecF32(rec, ModifyRec::kCutWidth));
          RecSetF32(notch, Mark37Rec::kLength2, RecF32(rec, kCutDepth));
        }
        // Runs after all the fields are written, since it is handed the record with the new end,
        // distance, mode and marks.
        RecomputeMark(c, 0, point, notch);
        StoreNotch(c, id, shape, point, notch, kUpdateGeometry | kUpdateGeomData);
      }
    } else {
      using namespace ReplaceRec;
      CParRecord record(ReplaceRec::kSize);
      if (!record.Read(11608)) return 1;
      const uint8_t* rec = record.Bytes().data();
      const CGeoRef picks = PieceTags(c, refs[0], i, piece);
      for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(picks); ++k) {
        const int32_t id = TaggedId(g_geometry.GetComponents(picks, k, k));
        CShape shape;
        MarkShape mark;
        // The picks here are the notches themselves. Any other kind of element among them is
        // passed over.
        if (!ReadNotch(c, id, shape, mark)) continue;
        uint8_t* notch = mark.Bytes();
        // A mark the notch does not have is not added.
        if (RecI16(rec, kOutlineOn) != 0 && RecI16(notch, Mark37Rec::kArm1) != 0) {
          RecSetI16(notch, Mark37Rec::kArm1, static_cast<int16_t>(RecI16(rec, kOutlineStyle) + 1));
          RecSetF32(notch, Mark37Rec::kLength1, RecF32(rec, ReplaceRec::kOutlineDepth));
          RecSetF32(notch, NotchRec::kOutlineWidth, RecF32(rec, ReplaceRec::kOutlineWidth));
        }
        if (RecI16(rec, kCutOn) != 0 && RecI16(notch, Mark37Rec::kArm2) != 0) {
          RecSetI16(notch, Mark37Rec::kArm2, static_cast<int16_t>(RecI16(rec, kCutStyle) + 1));
          RecSetF32(notch, Mark37Rec::kLength2, RecF32(rec, ReplaceRec::kCutDepth));
          RecSetF32(notch, NotchRec::kCutWidth, RecF32(rec, ReplaceRec::kCutWidth));
        }
        // The anchor goes back as it was read, so the notch keeps its place. Therefore only the
        // geometry data flag is needed, and no recomputing as in the modify branch.
        StoreNotch(c, id, shape, mark.Anchor(), notch, kUpdateGeomData);
      }
    }
    sizes.Leave();
  }
  return 0;
}

int16_t CPatternTool::DeleteNotches(CToolController& c, CGeoRef* refs) {
  if (refs == nullptr || c.GetModel() == nullptr) return 0;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef picks = PieceTags(c, refs[0], i, piece);
    for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(picks); ++k) {
      const int32_t id = TaggedId(g_geometry.GetComponents(picks, k, k));
      CShape shape;
      // Looked up again just before each deletion, because an earlier cascade may already have
      // removed a later pick.
      if (id == 0 || c.GetElement(id, shape) == 0 || shape.GetType() != kGeomTwoArmMark) continue;
      // The painter is handed over only when the current piece is on screen. Other sizes change in
      // the model alone.
      c.GetModel()->DeleteElementCascade(IsCurrentPieceShown(&c) ? c.GetPainter() : nullptr, id);
    }
    sizes.Leave();
  }
  return 0;
}

// ---- the notch modify preset

int16_t CPatternTool::LoadNotchModifyRecord(CToolController& c, CGeoRef picked, uint8_t* record) {
  using namespace ModifyRec;
  const CGeoRef pick = g_geometry.GetComponents(picked, 1, 1);
  const int32_t id = TaggedId(pick);
  FPoint at{};
  CShape element;
  CPatternModel* model = c.GetModel();
  CPatternData* data = c.GetPatternData();
  // All the checks that can fail come before the first write, so on a result of 1 the caller's
  // record is untouched.
  if (model == nullptr || data == nullptr || id == 0 || !StartPointOf(pick, &at) || c.GetElement(id, element) == 0 ||
      element.GetType() <= 0)
    return 1;
  const std::vector<FPoint> line = ShapeVertices(element);
  if (line.size() < 2) return 1;
  // The picked end: the second when the pick is as near to it as to the first.
  const bool fromSecond = Dist(at, line.back()) <= Dist(at, line.front());
  const int32_t number = GetElementIdNumber(id);
  const int32_t layer = model->GetElementLayer(id);

  // The preset switches both marks on and selects the table. The direction, the chain flag and the
  // texts are not written here and keep the values the caller put there.
  RecSetI16(record, kOutlineOn, 1);
  RecSetI16(record, kCutOn, 1);
  RecSetI16(record, kTableMode, 1);
  RecSetI16(record, kCount, 0);
  std::memset(record + kTable, 0, kColumns * kMaxDistances * 4);

  // The columns: the shown checked sizes that have the element.
  struct Column {
    int32_t piece;
    std::vector<FPoint> line;
  };
  std::vector<Column> columns;
  CPieceTable& table = data->GetPieceTable();
  // Stops at 100 columns, the width of a table row; a further size would spill into the next
  // notch's row.
  for (int q = 1; q <= table.GetShownPieceCount() && columns.size() < kColumns; ++q) {
    const int32_t piece = table.GetShownPieceId(q);
    CShape there;
    if (!table.IsPieceChecked(piece) || c.GetElement(PackElementId(number, piece, 0), there) == 0 || there.GetType() <= 0)
      continue;
    columns.push_back({piece, ShapeVertices(there)});
  }
  // The distance along the course from the picked end. On a course of length 50 a foot at 12 gives
  // 12 from the first end and 38 from the second. The end is decided once, on the picked element,
  // and used for all sizes.
  const auto measure = [&](const std::vector<FPoint>& course, FPoint p) {
    const PolylineFoot foot = FootOnPolyline(course, p);
    return fromSecond ? PolylineLength(course) - foot.along : foot.along;
  };

  // The notches on the element, on its layer, in the current size.
  struct Row {
    int32_t notch;
    std::vector<float> values;
  };
  std::vector<Row> rows;
  const int32_t piece = GetElementIdPiece(id);
  for (int32_t n = 1; n <= data->GetMaxElementNumber(); ++n) {
    const int32_t notchId = PackElementId(n, piece, 0);
    CShape shape;
    MarkShape mark;
    // The notch's record names the element it sits on, and the comparison is by element number.
    // Notches on other elements or layers are skipped.
    if (!ReadNotch(c, notchId, shape, mark) || model->GetElementLayer(notchId) != layer ||
        GetElementIdNumber(RecI32(mark.Bytes(), Mark37Rec::kId1)) != number)
      continue;
    // The record has room for kMaxDistances notches: the others are left out.
    if (rows.size() >= static_cast<size_t>(kMaxDistances)) break;
    const uint8_t* notch = mark.Bytes();
    // The first notch found, the one with the lowest number, supplies the styles and sizes for
    // all. Subtracting one reverses the shift made when writing, so an absent mark comes out as -1
    // and returns to 0 when it is written back.
    if (rows.empty()) {
      RecSetI16(record, kOutlineStyle, static_cast<int16_t>(RecI16(notch, Mark37Rec::kArm1) - 1));
      RecSetI16(record, kCutStyle, static_cast<int16_t>(RecI16(notch, Mark37Rec::kArm2) - 1));
      RecSetF32(record, ModifyRec::kOutlineWidth, RecF32(notch, NotchRec::kOutlineWidth));
      RecSetF32(record, ModifyRec::kCutWidth, RecF32(notch, NotchRec::kCutWidth));
      RecSetF32(record, kOutlineDepth, RecF32(notch, Mark37Rec::kLength1));
      RecSetF32(record, kCutDepth, RecF32(notch, Mark37Rec::kLength2));
    }
    // A size that lacks this notch keeps 0 in its column.
    Row row{n, std::vector<float>(columns.size(), 0.0f)};
    for (size_t q = 0; q < columns.size(); ++q) {
      CShape other;
      MarkShape otherMark;
      if (ReadNotch(c, PackElementId(n, columns[q].piece, 0), other, otherMark))
        row.values[q] = measure(columns[q].line, otherMark.Anchor());
    }
    rows.push_back(std::move(row));
  }
  // Element numbers say nothing about position, so the rows are put in order along the element by
  // their first column. Equal distances stay in number order.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return (a.values.empty() ? 0 : a.values[0]) < (b.values.empty() ? 0 : b.values[0]);
  });
  // Written before the end notches are taken out below, so the numbers cover every row.
  // ModifyNotches relies on this to pair them with distances that include the ends.
  for (size_t k = 0; k < rows.size(); ++k) RecSetI32(record, kNumbers + 4 * k, rows[k].notch);

  // Notches at the picked end and at the far end become the ends flag.
  std::vector<std::vector<float>> values;
  for (const Row& r : rows) values.push_back(r.values);
  RecSetI16(record, kEnds, 0);
  const float fullLength = columns.empty() ? 0 : PolylineLength(columns[0].line);
  // Judged by the first column alone. On a length of 20, notches at 0, 5, 8, 20 set the flag to 2
  // and leave 5 and 8. The far end is looked at only if there is a notch at the start; otherwise
  // that notch remains an ordinary row.
  if (!values.empty() && !values[0].empty() && values[0][0] < 0.001f) {
    RecSetI16(record, kEnds, 1);
    values.erase(values.begin());
    if (!values.empty() && !values.back().empty() && std::fabs(values.back()[0] - fullLength) <= 0.001f) {
      RecSetI16(record, kEnds, 2);
      values.pop_back();
    }
  }
  // Steps between successive notches.
  for (size_t k = values.size(); k-- > 1;)
    for (size_t q = 0; q < values[k].size(); ++q) values[k][q] -= values[k - 1][q];
  // The rows now hold steps. The loop above runs from the last row down so that each one subtracts
  // a neighbour that is still a full distance: 5, 8, 10 becomes 5, 3, 2, which NotchDistances sums
  // up again.
  for (size_t k = 0; k < values.size(); ++k)
    for (size_t q = 0; q < values[k].size(); ++q) RecSetF32(record, kTable + 4 * (k * kColumns + q), values[k][q]);
  // Counts the rows left in the table, without the notches that the ends flag stands for.
  RecSetI16(record, kCount, static_cast<int16_t>(values.size()));
  return 0;
}
