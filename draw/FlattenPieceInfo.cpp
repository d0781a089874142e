// Flattening of piece information: the grain line with its arrowheads and the piece
// label's five lines (name, size quantities, shrinkage, areas, outline lengths).
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "draw/FlattenParts.h"
#include "draw/FlattenShape.h"
#include "draw/PieceLabel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceOutline.h"
#include "pattern/ShapeGroup.h"
#include "platform/core/String.h"

namespace {

constexpr int16_t kWordArrowLength = 17;
constexpr float kDefaultArrow = 2.0f;
constexpr float kLargestArrow = 10;
// Captions of the outline lengths and areas.
constexpr int32_t kTextLengths = 546, kTextAreas = 547;

// Areas and lengths of the piece's two outlines; zeros when any step finds nothing.
struct OutlineMeasures {
  float areas[2] = {};    // A2 (seam line), A1 (net line)
  float lengths[2] = {};  // L2, L1
};

// Goes from the shape's id to its element, from there to the layer piece, and measures the
// outlines built from that piece's shapes.
OutlineMeasures MeasureOutlines(const CShape& shape, const CPatternData* pattern) {
  OutlineMeasures m;
  if (pattern == nullptr) return m;
  const int16_t size = g_drawState.GetCurrentSize();
  const CPieceElement* element = pattern->FindPieceElement(size, shape.m_id);
  const CLayerPiece* piece = element != nullptr ? pattern->FindLayerPiece(size, element->m_layerNumber) : nullptr;
  if (piece == nullptr) return m;
  CShapeGroup group;
  piece->ToShapeGroup(group);
  CPointArray outlines[2];
  float areas[2] = {};
  // The areas go to a local array first, so a failed build still returns zeros and not half-filled
  // results.
  if (BuildPieceOutlines(group, &outlines[0], &outlines[1], -1, 1, areas) != 0) return m;
  for (int k = 0; k < 2; ++k) {
    m.areas[k] = areas[k];
    double sum = 0;
    // Sums the distances between consecutive points. No closing side is added, so it counts only
    // if the outline repeats its first point; fewer than two points give 0.
    for (int i = 1; i < outlines[k].GetSize(); ++i) {
      const FPoint& a = outlines[k][i - 1];
      const FPoint& b = outlines[k][i];
      sum += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    }
    m.lengths[k] = float(sum);
  }
  return m;
}

}  // namespace

// Appends the grain line in the recorded arrow style, then up to five label lines as text
// primitives. The arrows come first and do not depend on the label, so a size that leaves the
// label to another one still gets its grain line.
int CShapeFlattener::AddPieceInfo(const CShape* shape, const CPatternData* pattern) {
  if (shape == nullptr) return 0;
  flatten::ShapeCopy g;
  if (!g.Load(*shape) || g.type != kGeomPieceInfo || !g.second) return GetCount();
  const PieceLabelFields fields = ReadPieceLabelFields(g.Record(), PieceRec::kSize);
  const float* pts = g.points.get();
  const FPoint p0{pts[0], pts[1]}, p1{pts[2], pts[3]};

  // The grain line and its arrowheads.
  float a = g_sysAttr.GetValue(kWordArrowLength);
  // Only lengths above 0 and below 10 are taken, others become 2. The negated tests also catch a
  // value that is not a number.
  if (!(a > 0) || !(a < kLargestArrow)) a = kDefaultArrow;
  const double gl = std::hypot(double(p1.x) - p0.x, double(p1.y) - p0.y);
  // A grain line of zero length gets the direction (0,0), which puts the barbs on the end points
  // and avoids dividing by zero.
  const double ux = gl > 0 ? (double(p1.x) - p0.x) / gl : 0, uy = gl > 0 ? (double(p1.y) - p0.y) / gl : 0;
  // Turns the direction by the given degrees and goes the arrow length from the end point. The
  // direction must point into the line, hence the negated one at p1. For p0 (0,0), p1 (10,0) and
  // length 2 the barbs are (1.73,1) and (1.73,-1) at p0, (8.27,-1) and (8.27,1) at p1.
  auto barb = [&](const FPoint& at, double dx, double dy, double degrees) {
    const double t = degrees * 0.017453292519943295, c = std::cos(t), s = std::sin(t);
    return FPoint{float(at.x + a * (dx * c - dy * s)), float(at.y + a * (dx * s + dy * c))};
  };
  const FPoint b0p = barb(p0, ux, uy, 30), b0m = barb(p0, ux, uy, -30);
  const FPoint b1p = barb(p1, -ux, -uy, 30), b1m = barb(p1, -ux, -uy, -30);
  // Joins the points in order, so n points give n - 1 lines.
  auto path = [this](std::initializer_list<FPoint> points) {
    const FPoint* prev = nullptr;
    for (const FPoint& p : points) {
      if (prev != nullptr) {
        const float v[4] = {prev->x, prev->y, p.x, p.y};
        AddPrimitive(kGeomLine, v, nullptr);
      }
      prev = &p;
    }
  };
  // Positive styles 1 and 2 put the head at p1, their negatives at p0, and 3 and 4 at both ends.
  // Styles 2 and 4 close the triangle; the others leave out one side of it.
  switch (fields.arrowStyle) {
    case 0: path({p0, p1}); break;
    case 1: path({b1m, b1p, p1, p0}); break;
    case -1: path({b0m, b0p, p0, p1}); break;
    case 2: path({p1, b1m, b1p, p1, p0}); break;
    case -2: path({p0, b0m, b0p, p0, p1}); break;
    case 3:
      path({b0m, b0p, p0, p1});
      path({p1, b1p, b1m});
      break;
    case 4: path({p0, b0m, b0p, p0, p1, b1p, b1m, p1}); break;
    default: break;
  }

  // The label lines.
  std::string lines[5];
  const int16_t size = g_drawState.GetCurrentSize();
  if (pattern != nullptr) {
    const char* styleName = pattern->GetDesignInfo().m_styleName;
    // The length is bounded by the field's size, since a name that fills the field need not end in
    // a zero.
    const std::string header(styleName, strnlen(styleName, kStyleNameSize));
    if (!header.empty()) lines[0] = header + ":";
  }
  lines[0] += fields.code + ":";
  if (pattern != nullptr) {
    CString sizeName;
    pattern->GetPieceTable().GetPieceName(size, sizeName);
    lines[0] += std::string(sizeName.GetString()) + ":";
  }
  // Each part was added with its own ":", and the code's is always there, so there is a character
  // to remove. Parts S1, Front and 38 end as "S1:Front:38".
  lines[0].pop_back();  // one trailing ":"

  // Lines 2 to 5 as the painter's piece annotations compose them (the size count cut
  // to its room of ten).
  lines[1] = ComposeSizeList(fields);
  lines[2] = ComposeMaterialLine(fields);
  const OutlineMeasures m = MeasureOutlines(*shape, pattern);
  lines[3] = ComposeMeasureLine(kTextAreas, m.areas[0], m.areas[1], true);
  lines[4] = ComposeMeasureLine(kTextLengths, m.lengths[0], m.lengths[1], false);

  // Beside the grain line, clear of the other drawn sizes' grain lines; in a nest of
  // sizes one size writes them.
  if (AnotherSizeWritesTheLabel(*shape, pattern, size)) return GetCount();
  // Holds pointers into lines, which must not change from here on. Only an empty size list is left
  // out, and the lines below it then move up.
  std::vector<const std::string*> shown;
  for (const std::string& line : lines)
    if (!(&line == &lines[1] && line.empty())) shown.push_back(&line);
  const int16_t direction = fields.textDirection;
  const float height = fields.textHeight;
  float grainAngle = 0;
  CalcSegmentAngle(p0, p1, &grainAngle);
  const FPoint side = LabelColumnSide(p0, p1, direction);
  // The count of shown lines is passed, not five, so the column is placed for what is really
  // written.
  const LabelColumn column = PlaceLabelColumn(p0, p1, direction, height, static_cast<int>(shown.size()),
                                              NestGrainReach(*shape, pattern, size, p0, p1, side));
  for (size_t i = 0; i < shown.size(); ++i) {
    uint8_t text[TextRec::kSize];
    // The text direction counts quarter turns clockwise: 1 gives -90 degrees. The grain angle is
    // in radians and is converted for the record.
    flatten::FillTextRecord(text, column.hAlign, 2, float(direction) * -90.0f,
                            float(grainAngle * 180 / 3.14159265358979), height, shown[i]->c_str());
    const float k = static_cast<float>(i);
    // Line i stands i steps from the first: with a first position of (5,20) and a step of (0,-1.5)
    // the third line is at (5,17).
    const float at[2] = {column.first.x + k * column.step.x, column.first.y + k * column.step.y};
    AddPrimitive(kGeomText, at, text);
  }
  return GetCount();
}
