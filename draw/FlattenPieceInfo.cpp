// Flattening of piece information: the grain line with its arrowheads and the piece
// label's five lines (name, size quantities, shrinkage, areas, outline lengths).
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "draw/FlattenParts.h"
#include "draw/FlattenShape.h"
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
constexpr float kShrinkShown = 0.01f;
// Texts before the split counts, the lengths, the areas and the two shrinkages.
constexpr int32_t kTextFirstCount = 543, kTextSecondCount = 544, kTextLengths = 546, kTextAreas = 547,
                  kTextShrink1 = 807, kTextShrink2 = 808;

std::string TableText(int32_t number) {
  char out[128] = {};
  g_textTable.Query(1, number, out);
  out[sizeof out - 1] = 0;
  return out;
}

// A fixed text field of `room` bytes, up to its terminator.
std::string Field(const uint8_t* rec, size_t off, size_t room) {
  return std::string(reinterpret_cast<const char*>(rec + off), RecTextLen(rec, off, room));
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char buffer[1024];
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return n < 0 ? std::string() : std::string(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
}

std::string DisplayLength(float cm) {
  char out[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&cm, out);
  return out;
}

// Areas and lengths of the piece's two outlines; zeros when any step finds nothing.
struct OutlineMeasures {
  float areas[2] = {};    // A2 (seam line), A1 (net line)
  float lengths[2] = {};  // L2, L1
};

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
  if (BuildPieceOutlines(group, &outlines[0], &outlines[1], -1, 1, areas) != 0) return m;
  for (int k = 0; k < 2; ++k) {
    m.areas[k] = areas[k];
    double sum = 0;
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

int CShapeFlattener::AddPieceInfo(const CShape* shape, const CPatternData* pattern) {
  if (shape == nullptr) return 0;
  flatten::ShapeCopy g;
  if (!g.Load(*shape) || g.type != kGeomPieceInfo || !g.second) return GetCount();
  const uint8_t* rec = g.Record();
  const float* pts = g.points.get();
  const FPoint p0{pts[0], pts[1]}, p1{pts[2], pts[3]};

  // The grain line and its arrowheads.
  float a = g_sysAttr.GetValue(kWordArrowLength);
  if (!(a > 0) || !(a < kLargestArrow)) a = kDefaultArrow;
  const double gl = std::hypot(double(p1.x) - p0.x, double(p1.y) - p0.y);
  const double ux = gl > 0 ? (double(p1.x) - p0.x) / gl : 0, uy = gl > 0 ? (double(p1.y) - p0.y) / gl : 0;
  auto barb = [&](const FPoint& at, double dx, double dy, double degrees) {
    const double t = degrees * 0.017453292519943295, c = std::cos(t), s = std::sin(t);
    return FPoint{float(at.x + a * (dx * c - dy * s)), float(at.y + a * (dx * s + dy * c))};
  };
  const FPoint b0p = barb(p0, ux, uy, 30), b0m = barb(p0, ux, uy, -30);
  const FPoint b1p = barb(p1, -ux, -uy, 30), b1m = barb(p1, -ux, -uy, -30);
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
  switch (RecI16(rec, PieceRec::kGrainType)) {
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
    const std::string header(pattern->m_styleName, strnlen(pattern->m_styleName, sizeof pattern->m_styleName));
    if (!header.empty()) lines[0] = header + ":";
  }
  lines[0] += Field(rec, PieceRec::kPieceName, PieceRec::kNameRoom) + ":";
  if (pattern != nullptr) {
    CString sizeName;
    pattern->GetPieceName(size, sizeName);
    lines[0] += std::string(sizeName.GetString()) + ":";
  }
  lines[0].pop_back();  // one trailing ":"

  // The count has room for ten entries; a larger stored count is cut to them.
  const int entries = std::clamp<int>(RecI16(rec, PieceRec::kItemCount), 0, int(PieceRec::kMaxItems));
  const std::string first = TableText(kTextFirstCount), second = TableText(kTextSecondCount);
  for (int i = 0; i < entries; ++i) {
    const std::string name = Field(rec, PieceRec::kItemNames + PieceRec::kNameRoom * size_t(i), PieceRec::kNameRoom);
    const int q = RecI16(rec, PieceRec::kItemNumbers + 2 * size_t(i));
    if (q > 0) {
      lines[1] += Format("%s*%d ", name.c_str(), q);
    } else if (q < 0) {
      const int m = -q;
      // "(" and the format "%s:%s%d,%s%d" of the split counts, then ") ".
      lines[1] += Format("(%s:%s%d,%s%d) ", name.c_str(), first.c_str(), m - m / 2, second.c_str(), m / 2);
    }
  }
  if (!lines[1].empty()) lines[1].pop_back();  // one trailing " "

  lines[2] = Field(rec, PieceRec::kText, PieceRec::kTextRoom);
  const float shrink[2] = {RecF32(rec, PieceRec::kValue534), RecF32(rec, PieceRec::kValue538)};
  const int32_t shrinkText[2] = {kTextShrink1, kTextShrink2};
  for (int k = 0; k < 2; ++k) {
    if (!(std::fabs(shrink[k]) > kShrinkShown)) continue;
    if (!lines[2].empty()) lines[2] += ":";
    lines[2] += Format("%s:%5.2f", TableText(shrinkText[k]).c_str(), double(shrink[k] - 1) * 100);
  }

  const OutlineMeasures m = MeasureOutlines(*shape, pattern);
  std::string areas[2];
  for (int k = 0; k < 2; ++k) {
    // Formatted, read back and formatted again: rounded to the display precision.
    const std::string once = DisplayLength(m.areas[k]);
    areas[k] = DisplayLength(g_unitSetting.ParseLength(once.c_str()));
  }
  lines[3] = Format("%s(%s,%s)", TableText(kTextAreas).c_str(), areas[0].c_str(), areas[1].c_str());
  lines[4] = Format("%s(%s,%s)", TableText(kTextLengths).c_str(), DisplayLength(m.lengths[0]).c_str(),
                    DisplayLength(m.lengths[1]).c_str());

  // Stacked from the grain line's middle: across it for direction 0, along it else.
  const int16_t direction = RecI16(rec, PieceRec::kOption);
  const float height = RecF32(rec, PieceRec::kLength2);
  float grainAngle = 0;
  CalcSegmentAngle(p0, p1, &grainAngle);
  const FPoint mid{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
  FPoint stack{p1.x - mid.x, p1.y - mid.y};
  if (direction == 0) stack = {float(-uy * gl), float(ux * gl)};
  const double sl = std::hypot(double(stack.x), double(stack.y));
  const double sx = sl > 0 ? stack.x / sl : 0, sy = sl > 0 ? stack.y / sl : 0;
  float w = height / 2;
  bool firstLine = true;
  for (const std::string& line : lines) {
    if (&line == &lines[1] && line.empty()) continue;
    if (!firstLine) w -= height;
    firstLine = false;
    uint8_t text[TextRec::kSize];
    flatten::FillTextRecord(text, 2, 2, float(direction) * -90.0f, float(grainAngle * 180 / 3.14159265358979), height,
                            line.c_str());
    const float at[2] = {float(mid.x + w * sx), float(mid.y + w * sy)};
    AddPrimitive(kGeomText, at, text);
  }
  return GetCount();
}
