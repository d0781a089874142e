/*
 * Builds a draw block as one byte buffer: a header followed by a fixed-size record per element.
 * Append expands an element through the geometry engine, checks it, writes its record, and keeps
 * the header's count and the common bounds in step. MakeShape then hands the bounds and the buffer
 * to a shape as its geometry.
 */
#include "commands/DrawBlockData.h"

#include <cstring>

#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"

namespace {

using namespace DrawBlock;

// Copied bytewise because a field's offset in the buffer need not be aligned for its type.
void PutI16(uint8_t* at, int16_t v) { std::memcpy(at, &v, 2); }
void PutI32(uint8_t* at, int32_t v) { std::memcpy(at, &v, 4); }

}  // namespace

CDrawBlockData::CDrawBlockData() : m_bytes(kHeaderSize, 0) { PutI32(m_bytes.data() + kValue, 2); }

bool CDrawBlockData::Append(CGeoRef element, const CShape* attributes) {
  CExpansion x;
  g_geometry.Expand(element, x);
  const int16_t type = x.kind;
  if (x.points == nullptr) return false;
  int n = 0;
  if (type == kGeomSmoothCurve || type == kGeomPolyline) n = x.CountWord();
  const int floats = ElementGeometryFloats(type, n);
  const bool pointList = type == kGeomSmoothCurve || type == kGeomPolyline;
  const bool fits = pointList ? n <= (type == kGeomSmoothCurve ? kMaxCurvePoints : kMaxPolylinePoints) : true;
  // Every refusal comes before the buffer grows, so a false result leaves bytes, count and bounds
  // as they were. Point lists are also held to the limit of their own kind.
  if (floats < 0 || static_cast<size_t>(floats) > kSubGeometryFloats || !fits) return false;
  if (type != kGeomPoint && type != kGeomLine && type != kGeomArc && !pointList && type != kGeomText &&
      type != kGeomSymbol)
    return false;

  const size_t at = m_bytes.size();
  m_bytes.resize(at + kSubSize, 0);
  // Taken after the resize, which may move the buffer; a pointer from before it could dangle. The
  // new record starts zeroed, so fields not written below stay 0.
  uint8_t* sub = m_bytes.data() + at;
  PutI16(sub + kSubType, type);
  if (pointList) {
    PutI16(sub + kSubData, static_cast<int16_t>(n));
  } else if (type == kGeomText && x.counts != nullptr) {
    std::memcpy(sub + kSubData, x.counts, TextRec::kSize);
  } else if (type == kGeomSymbol && x.counts != nullptr) {
    std::memcpy(sub + kSubData, x.counts, SymbolRec::kSize);
  }
  if (type == kGeomLine) {
    // The engine keeps a line as start, direction and length; a block by its ends.
    SegmentRecord seg;
    seg.sx = x.points[0], seg.sy = x.points[1], seg.ux = x.points[2], seg.uy = x.points[3];
    seg.length = x.points[4];
    // For example, start (1, 2), direction (0, 1) and length 5 are stored as the ends (1, 2) and
    // (1, 7).
    const FPoint end = seg.End();
    const float ends[4] = {seg.sx, seg.sy, end.x, end.y};
    std::memcpy(sub + kSubGeometry, ends, sizeof ends);
  } else {
    std::memcpy(sub + kSubGeometry, x.points, static_cast<size_t>(floats) * 4);
  }
  if (attributes != nullptr) {
    PutI32(sub + kSubColour, attributes->m_colour);
    PutI16(sub + kSubLineStyle, attributes->m_lineStyle);
    PutI16(sub + kSubMarkKind, attributes->m_markKind);
    PutI16(sub + kSubPenWidth, attributes->m_penWidth);
    std::memcpy(sub + kSubMarkSize, &attributes->m_markSize, 4);
    std::memcpy(sub + kSubStyleData, attributes->m_styleData.Get(), StyleData::kSize);
  }
  ++m_count;
  // The count is mirrored into the header at once, so the buffer is consistent after each append.
  PutI32(m_bytes.data() + kCount, m_count);
  m_bounds.Union(g_geometry.GetBounds(element));
  return true;
}

bool CDrawBlockData::AppendShape(const CShape& shape) {
  return Append(g_geometry.MakeElementFromShape(shape), &shape);
}

bool CDrawBlockData::MakeShape(CShape& shape) const {
  // A block with no elements or with empty bounds has no box to give, so the shape is not touched.
  if (m_count == 0 || m_bounds.IsEmpty()) return false;
  const float box[4] = {m_bounds.xmin, m_bounds.ymin, m_bounds.xmax, m_bounds.ymax};
  // SetGeometry answers 0 on success, which becomes true here.
  return shape.SetGeometry(kGeomDrawBlock, box, m_bytes.data()) == 0;
}
