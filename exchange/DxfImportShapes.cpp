// The element builders of the DXF import: arcs, lines, polylines and their runs,
// texts and marks, each ending in one shape added to the pattern.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/RecordLayout.h"
#include "exchange/DxfImport.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

namespace {

// The mark record of a point: size, kind word and symbol part codes.
struct MarkStyle {
  // In pattern units already: AddShape scales text and notch records, but passes a symbol record
  // on unchanged.
  float size;
  int16_t kind;
  int16_t codes[3];
  // How many of the codes are written to the record; the parts after them stay zero.
  int count;
};

}  // namespace

FPoint CDxfImporter::ToPattern(float x, float y) const {
  const DxfRefPoint& off = m_convertBlock != nullptr ? m_convertBlock->m_placementOffset : DxfRefPoint{};
  return {(x + off.x) * m_unitScale, (y + off.y) * m_unitScale};
}

// The type decides how both pointers are read: an arc takes five floats, a text or notch mark one
// point and a full record, the others a point count in the first int16 of countOrData. It returns
// true even when the shape is refused, which only shows in m_skippedShapes, so a refusal does not
// stop the callers.
bool CDxfImporter::AddShape(int16_t type, const float* points, const void* countOrData, int16_t lineStyle) {
  // Points and the lengths that go with them, in centimetres.
  std::vector<float> at;
  std::vector<uint8_t> record;
  const void* second = countOrData;
  const auto take = [&](int n) {
    for (int i = 0; i < n; ++i) {
      const FPoint p = ToPattern(points[2 * i], points[2 * i + 1]);
      at.push_back(p.x);
      at.push_back(p.y);
    }
  };
  if (type == kGeomArc) {
    take(1);
    // The radius is a length, so it is scaled but not shifted; the angles stay as they are.
    at.insert(at.end(), {points[2] * m_unitScale, points[3], points[4]});
  } else if (type == kGeomText || type == kGeomTwoArmMark) {
    take(1);
    const size_t size = type == kGeomText ? TextRec::kSize : Mark37Rec::kSize;
    const uint8_t* rec = static_cast<const uint8_t*>(countOrData);
    // The caller's record is const, so its lengths are scaled in a copy, which has to live until
    // SetGeometry has read it through second.
    record.assign(rec, rec + size);
    if (type == kGeomText) {
      RecSetF32(record.data(), TextRec::kHeight, RecF32(rec, TextRec::kHeight) * m_unitScale);
    } else {
      for (size_t off = 24; off <= 52; off += 4) RecSetF32(record.data(), off, RecF32(rec, off) * m_unitScale);
    }
    second = record.data();
  } else {
    int16_t n = 0;
    // A symbol record comes this way too, so its first int16 must equal the number of points
    // passed with it.
    std::memcpy(&n, countOrData, sizeof n);
    take(n);
    if (type == kGeomSmoothCurve) at.insert(at.end(), {0.0f, 0.0f});  // the trim cell
  }

  CShape shape;
  if (shape.SetGeometry(type, at.data(), second) != 0) {
    ++m_skippedShapes;  // a shape the model refuses (a line of no length, ...)
    return true;
  }
  // Gives colours 2 to 15, repeating after 14 pieces: piece 15 gets 3, as piece 1 does.
  shape.m_colour = m_currentPiece % 14 + 2;
  shape.m_lineStyle = lineStyle;
  shape.m_markKind = 0;
  shape.m_penWidth = 1;
  // Zero means the element was not taken; its number is then used for the next shape, so the
  // numbering has no gaps.
  if (m_pattern->AddElement(m_currentPiece, m_currentLayer, m_nextElement, shape) != 0)
    ++m_nextElement;
  else
    ++m_skippedShapes;
  return true;
}

bool CDxfImporter::AddArc(const DxfArcRecord& arc) {
  const float p[5] = {arc.cx, arc.cy, arc.radius, arc.startAngle, arc.endAngle};
  const int16_t count = 1;
  return AddShape(kGeomArc, p, &count, arc.dashed);
}

bool CDxfImporter::AddLine(const DxfLineRecord& line) {
  if (m_state == kDxfStateComments) {
    if (line.layer == 3) return true;  // the grain line
  } else {
    if (line.layer == 5 || line.layer == 7) return true;  // grade reference, grain line
    if (line.layer == 6) {
      // The axis is kept in pattern units, and a later line of this layer replaces it. The line
      // itself is still added below.
      m_mirrorState = 1;
      const FPoint a = ToPattern(line.x1, line.y1);
      const FPoint b = ToPattern(line.x2, line.y2);
      m_mirrorAxis[0] = a.x;
      m_mirrorAxis[1] = a.y;
      m_mirrorAxis[2] = b.x;
      m_mirrorAxis[3] = b.y;
    }
  }
  const float p[4] = {line.x1, line.y1, line.x2, line.y2};
  const int16_t count = 2;
  return AddShape(kGeomLine, p, &count, line.dashed);
}

// Four or more points make one smooth curve; two or three make a straight line between each pair
// of neighbours. A run of fewer than two points is the one case that returns false.
bool CDxfImporter::AddPointRun(const std::vector<DxfVertex>& run, int16_t lineStyle) {
  const size_t n = run.size();
  if (n < 2) return false;
  std::vector<float> p;
  p.reserve(2 * n);
  for (const DxfVertex& v : run) p.insert(p.end(), {v.x, v.y});
  if (n > 3) {
    const int16_t count = int16_t(n);
    return AddShape(kGeomSmoothCurve, p.data(), &count, lineStyle);
  }
  const int16_t count = 2;
  for (size_t i = 0; i + 1 < n; ++i)
    if (!AddShape(kGeomLine, &p[2 * i], &count, lineStyle)) return false;
  return true;
}

bool CDxfImporter::AddPolyline(const DxfPolyline& line) {
  const std::vector<DxfVertex>& v = line.vertices;
  if (v.size() < 2) return true;
  if (m_state == kDxfStatePlain) {
    std::vector<float> p;
    p.reserve(2 * v.size());
    for (const DxfVertex& x : v) p.insert(p.end(), {x.x, x.y});
    const int16_t count = int16_t(v.size());
    return AddShape(kGeomPolyline, p.data(), &count, line.dashed);
  }
  // Runs between turn points: one curve, or straight lines for two or three points.
  const auto cuts = [&](int16_t kind) {
    return m_state == kDxfStateComments ? kind == kDxfTurnPoint : (kind & kDxfTurnPoint) != 0;
  };
  // Each run begins with the turn point that ended the one before, so neighbouring shapes meet.
  // With six vertices and turns at 3 and 5, vertices 0 to 3 become a curve and 3 to 5 two lines. A
  // run therefore holds at least two points when it is added.
  std::vector<DxfVertex> run{v[0]};
  for (size_t i = 1; i < v.size(); ++i) {
    run.push_back(v[i]);
    if (!cuts(v[i].kind)) continue;
    if (!AddPointRun(run, line.dashed)) return false;
    run.assign(1, v[i]);
  }
  return true;
}

bool CDxfImporter::AddText(DxfTextRecord& text) {
  if (m_par.m_internalTexts == 0) return true;
  float height = 0;
  if (m_par.m_customInternalHeight != 0) {
    height = m_par.m_internalHeight / m_unitScale;
  } else {
    height = text.height;
    if (height > 30 && m_author.Find("SHIMA SEIKI") >= 0) height /= 10;
    // The limits are 0.3 and 5 in pattern units. At scale 0.1 a height of 80 is cut to 50, which
    // AddShape turns into 5.
    height = std::max(std::min(height, 5.0f / m_unitScale), 0.3f / m_unitScale);
  }
  // This minimum is in file units and holds for the configured height too. At scale 2.54 the lower
  // limit above is about 0.118, which is raised to 0.2 here.
  if (height < 0.2f) height = 0.2f;
  text.height = height;

  uint8_t rec[TextRec::kSize] = {};
  RecSetI16(rec, TextRec::kSetMarker, 1);
  RecSetI16(rec, TextRec::kQuarterTurn, 0);
  RecSetI16(rec, TextRec::kHAlign, 2);
  RecSetI16(rec, TextRec::kVAlign, 2);
  RecSetI32(rec, TextRec::kAngle, 0);
  RecSetF32(rec, TextRec::kAngle2, text.angle);
  RecSetF32(rec, TextRec::kHeight, height);
  // Longer texts are cut at kMaxText so the copy stays within the record; the bytes after a
  // shorter one remain zero.
  const size_t n = std::min<size_t>(size_t(text.text.GetLength()), TextRec::kMaxText);
  std::memcpy(rec + TextRec::kText, text.text.GetString(), n);
  const float p[2] = {text.x, text.y};
  return AddShape(kGeomText, p, rec, 0);
}

bool CDxfImporter::AddMark(const DxfPointRecord& point) {
  // This default holds outside the comments state for layers other than 13; in the comments state
  // every branch replaces it.
  MarkStyle style{0.25f, 2, {3, 4, 0}, 2};
  if (m_state == kDxfStateComments) {
    if (point.layer == 9)
      style = {m_par.m_drillDiameter, 3, {3, 4, 9}, 3};
    else if (point.layer == 10)
      style = {m_par.m_buttonDiameter, 2, {1, 2, 0}, 2};
    else if (point.layer == 8)
      style = {0.5f, 2, {3, 4, 0}, 2};
    else
      style = {0.25f, 2, {1, 2, 0}, 2};
  } else if (point.layer == 13) {
    style = {m_par.m_drillDiameter, 3, {3, 4, 9}, 3};
  }
  std::vector<uint8_t> rec(SymbolRec::kSize, 0);
  RecSetI16(rec.data(), SymbolRec::kSetMarker, 1);
  RecSetF32(rec.data(), SymbolRec::kSizeValue, style.size);
  rec[SymbolRec::kStyle] = 1;
  RecSetI16(rec.data(), SymbolRec::kCount, style.kind);
  for (int i = 0; i < style.count; ++i) {
    const size_t at = SymbolRec::kMarks + size_t(i) * SymbolRec::kMarkSize;
    RecSetI16(rec.data(), at + SymbolRec::kMarkKind, style.codes[i]);
    RecSetF32(rec.data(), at + SymbolRec::kMarkValue32, 1.0f);
  }
  const float p[2] = {point.x, point.y};
  // A mark the pattern does not take is counted, never a reason to stop.
  AddShape(kGeomSymbol, p, rec.data(), 0);
  return true;
}
