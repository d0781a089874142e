// Piece information: the grain line with its arrowheads and the column of annotation
// texts around its middle, each part under its own element-filter bit.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "draw/PainterScopes.h"
#include "draw/PieceLabel.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceOutline.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/core/String.h"

namespace {
// Draws a piece's grain line with its arrowheads and then a column of text lines beside its
// middle, each part only if its filter bit is on. DrawPieceInfo reads the shape's block into label
// fields, measures the outlines, draws the arrow as one run of line segments, and composes the
// texts. Every size draws its own grain line, but the texts are left to one size of the family.
// The column's place comes from PlaceLabelColumn, and its lines go through DrawText with one
// record whose text is exchanged. A stop signalled by the tally ends the drawing at once.
constexpr uint32_t kBitGrain = 0x20, kBitPatternName = 0x40, kBitName = 0x80, kBitCode = 0x100;
constexpr uint32_t kBitSizes = 0x200, kBitMaterial = 0x400, kBitAreas = 0x2000000, kBitPerimeters = 0x4000000;
constexpr int32_t kCaptionPerimeters = 546, kCaptionAreas = 547;
constexpr int16_t kWordArrowLength = 17;

bool FilterOn(uint32_t bit) { return g_elementFilter.TestBits(bit) != 0; }

// Adds the distances between neighbouring points; the last point is not joined to the first. A
// list of fewer than two points gives 0.
float Perimeter(const CPointArray& list) {
  float sum = 0;
  for (int i = 1; i < list.GetSize(); ++i) {
    float d = 0;
    CalcDistance(list[i - 1], list[i], &d);
    sum += d;
  }
  return sum;
}

// The areas and perimeters of the piece's two outlines, 0 when any step finds nothing.
void MeasureOutlines(const CShape& shape, CPatternData* pattern, float areas[2], float perimeters[2]) {
  // Cleared first, so that each early return below leaves zeros for the measure lines.
  areas[0] = areas[1] = perimeters[0] = perimeters[1] = 0;
  if (pattern == nullptr) return;
  const int16_t size = g_drawState.GetCurrentSize();
  const auto* instance = dynamic_cast<const CPieceElement*>(&shape);
  // A piece element is looked up by its element number, another shape by its id.
  const int32_t number = instance != nullptr ? instance->m_elementNumber : shape.m_id;
  CPieceElement* element = pattern->FindPieceElement(size, number);
  if (element == nullptr) return;
  CLayerPiece* piece = pattern->FindLayerPiece(size, element->m_layerNumber);
  if (piece == nullptr) return;
  CShapeGroup group;
  piece->ToShapeGroup(group);
  CPointArray list2, list1;
  float found[2] = {0, 0};
  if (BuildPieceOutlines(group, &list2, &list1, -1, 1, found) != 0) return;
  // Index 0 belongs to list2 and index 1 to list1, for the areas and the perimeters alike; the
  // label prints them in this order.
  areas[0] = found[0];
  areas[1] = found[1];
  perimeters[0] = Perimeter(list2);
  perimeters[1] = Perimeter(list1);
}

// The grain line's point sequence for an arrow style (S start, E end, X+ and X- the
// barbs at either end).
std::vector<FPoint> ArrowPoints(int16_t style, const FPoint& s, const FPoint& e, float barb) {
  SegmentRecord rec;
  MakeSegment(s, e, &rec);
  // Takes the point at barb length from an end along the line and turns it 30 degrees either way
  // about that end. For a line from (0,0) to (10,0) and barb 2, the point (2,0) gives barbs at
  // about (1.73,1) and (1.73,-1).
  auto barbs = [&](const FPoint& end, FPoint* plus, FPoint* minus) {
    FPoint along;
    PointAtDistanceFromNearerEnd(rec, end, barb, &along);
    RotatePoint(end, 30, along, plus);
    RotatePoint(end, -30, along, minus);
  };
  FPoint sp, sm, ep, em;
  barbs(s, &sp, &sm);
  barbs(e, &ep, &em);
  // The points are joined in sequence, so a shape may pass a point twice: style 2 runs from e
  // around the closed head and back to e before the shaft, while style 1 leaves one side of the
  // head open. An unknown style gives no points and so no line.
  switch (style) {
    case 0: return {s, e};
    case 1: return {em, ep, e, s};
    case -1: return {sm, sp, s, e};
    case 2: return {e, em, ep, e, s};
    case -2: return {s, sm, sp, s, e};
    case 3: return {sm, sp, s, e, ep, em};
    case 4: return {s, sm, sp, s, e, ep, em, e};
    default: return {};
  }
}
}  // namespace

int16_t CDevicePainter::DrawPieceInfo(CShape* shape, int16_t mode, CPatternData* pattern) {
  if (shape == nullptr) return kClassNothing;
  // The painter's own pattern stands in for a missing one, but it may be null too, so the tests
  // for null further down stay necessary.
  if (pattern == nullptr) pattern = m_pattern;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> block;
  // Leaves before the style bracket is opened, so a shape of another kind does not touch the pen.
  if (shape->CopyPoints(&type, points.out(), block.out()) != 0 || !points || !block || type != kGeomPieceInfo)
    return kClassNothing;
  const PieceLabelFields f = ReadPieceLabelFields(static_cast<const uint8_t*>(block.get()), PieceRec::kSize);
  float areas[2], perimeters[2];
  MeasureOutlines(*shape, pattern, areas, perimeters);

  CStyleBracket bracket(*this, shape, mode);
  CPartTally tally(m_hitTestMode);
  const FPoint s{points.get()[0], points.get()[1]}, e{points.get()[2], points.get()[3]};

  if (FilterOn(kBitGrain)) {
    float barb = g_sysAttr.GetValue(kWordArrowLength);
    // Written as a negated range so that a NaN setting also falls back to 2.
    if (!(barb > 0 && barb < 10)) barb = 2.0f;
    const std::vector<FPoint> p = ArrowPoints(f.arrowStyle, s, e, barb);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      const float seg[4] = {p[i].x, p[i].y, p[i + 1].x, p[i + 1].y};
      if (tally.Add(DrawPrimitive(kGeomLine, seg, nullptr))) return tally.Result();
    }
  }

  // Stops after the grain line when a different size of the family writes the texts; otherwise the
  // nested sizes would print them on one another.
  if (AnotherSizeWritesTheLabel(*shape, pattern, g_drawState.GetCurrentSize())) return tally.Any() ? tally.Result() : kClassOutside;

  // The lines of the text column, drawn beside the grain line.
  std::vector<std::string> lines;
  std::string label;
  // The empty string lets the test of the first character below work without a pattern.
  const char* styleName = pattern != nullptr ? pattern->GetDesignInfo().m_styleName : "";
  if (FilterOn(kBitPatternName) && styleName[0] != 0)
    label += std::string(styleName, strnlen(styleName, kStyleNameSize)) + ":";
  if (FilterOn(kBitCode)) label += f.code + ":";
  if (FilterOn(kBitName)) {
    CString name;
    if (pattern != nullptr) {
      pattern->GetPieceTable().GetPieceName(g_drawState.GetCurrentSize(), name);
      label += std::string(name.GetString()) + ":";
    } else {
      label += f.fallbackName + ":";
    }
  }
  if (!label.empty()) {
    // Each part was added with a colon behind it, so the last one is cut off: "A12:", "F1:" and
    // "Front:" become "A12:F1:Front".
    label.pop_back();
    lines.push_back(label);
  }
  if (FilterOn(kBitSizes)) {
    std::string sizes = ComposeSizeList(f);
    if (!sizes.empty()) lines.push_back(std::move(sizes));
  }
  if (FilterOn(kBitMaterial)) {
    std::string material = ComposeMaterialLine(f);
    if (!material.empty()) lines.push_back(std::move(material));
  }
  if (FilterOn(kBitAreas)) lines.push_back(ComposeMeasureLine(kCaptionAreas, areas[0], areas[1], true));
  if (FilterOn(kBitPerimeters))
    lines.push_back(ComposeMeasureLine(kCaptionPerimeters, perimeters[0], perimeters[1], false));
  if (lines.empty()) return tally.Any() ? tally.Result() : kClassOutside;

  const FPoint side = LabelColumnSide(s, e, f.textDirection);
  const LabelColumn column = PlaceLabelColumn(s, e, f.textDirection, f.textHeight, static_cast<int>(lines.size()),
                                              NestGrainReach(*shape, pattern, g_drawState.GetCurrentSize(), s, e, side));
  float direction = 0;
  CalcSegmentAngle(s, e, &direction);
  uint8_t record[TextRec::kSize] = {};
  // Vertical alignment 2 centres each line on its point, which the column's distances count on.
  const int16_t first = 1, vAlignment = 2;
  const float angle = static_cast<float>(f.textDirection) * -90.0f;
  // The segment angle is in radians; the long factor is 1/pi. DrawText adds both angles: an
  // upright grain at 90 degrees with text direction 1, which is -90, gives level text.
  const float angle2 = static_cast<float>(direction * 180 * 0.3183098861837907);
  std::memcpy(record + TextRec::kSetMarker, &first, 2);
  std::memcpy(record + TextRec::kHAlign, &column.hAlign, 2);
  std::memcpy(record + TextRec::kVAlign, &vAlignment, 2);
  std::memcpy(record + TextRec::kAngle, &angle, 4);
  std::memcpy(record + TextRec::kAngle2, &angle2, 4);
  std::memcpy(record + TextRec::kHeight, &f.textHeight, 4);
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t n = std::min(lines[i].size(), TextRec::kMaxText);
    // The record is reused for each line, so the rest of a longer previous text must be wiped.
    std::memset(record + TextRec::kText, 0, TextRec::kTextRoom);
    std::memcpy(record + TextRec::kText, lines[i].data(), n);
    const float k = static_cast<float>(i);
    // Line i stands i steps from the first one; the step already holds direction and spacing.
    const float at[2] = {column.first.x + k * column.step.x, column.first.y + k * column.step.y};
    if (tally.Add(DrawText(at, record))) return tally.Result();
  }
  return tally.Any() ? tally.Result() : kClassOutside;
}
