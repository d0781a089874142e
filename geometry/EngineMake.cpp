// Making elements in the pool: points, texts, lines, arcs and circles, curves,
// polylines, record elements and tagged points.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "geometry/EngineCells.h"
#include "geometry/GeometryEngine.h"

using namespace EngineRun;

namespace {

// Builds elements as runs of consecutive 16-byte cells in the pool and returns references that
// carry the kind, a count and the run's index. Points and texts are appended first, their
// references are gathered in a local run, and one AppendCells call stores that run, so its cells
// stay together. An index of 0 means the append failed and gives an empty reference; points
// already appended stay in the pool. Lines and arcs hold references to points, not coordinates,
// which lets elements share them.
GeoCell RefCell(const CGeoRef& r) {
  GeoCell c;
  std::memcpy(c.bytes, &r, 16);
  return c;
}

// Cells holding `bytes` bytes of `data`, the last one padded with zeros.
void PushBytes(std::vector<GeoCell>& run, const void* data, size_t bytes, int32_t cells) {
  const size_t was = run.size();
  run.resize(was + static_cast<size_t>(cells), GeoCell{});
  // The address is taken after the resize, which may have moved the run.
  std::memcpy(run.data() + was, data, bytes);
}

// The point of a reference's expansion when it expands as a point.
bool ExpandsAsPoint(CGeometryEngine& e, const CGeoRef& r, FPoint* p) {
  CExpansion x;
  e.Expand(r, x);
  if (x.kind != kGeomPoint || x.points == nullptr) return false;
  *p = x.First();
  return true;
}

}  // namespace

CGeoRef CGeometryEngine::MakePoint(const float* x, const float* y) { return NewPoint({*x, *y}); }

CGeoRef CGeometryEngine::MakeText(const char* text, int16_t length) {
  if (length <= 0 || text == nullptr) return {};
  // Starting from zeros ends the copied characters without writing a terminator. The full run is
  // stored even for a short text.
  unsigned char run[kTextCells * 16] = {};
  // The run has room for 255 characters and the terminator; a longer text is cut.
  size_t n = std::strlen(text);
  if (n > static_cast<size_t>(kMaxTextChars)) n = kMaxTextChars;
  std::memcpy(run + kTextAt, text, n);
  const int32_t at = AppendCells(run, kTextCells);
  return at != 0 ? MakeRef(kGeomText, 0, static_cast<uint16_t>(length), at) : CGeoRef{};
}

// Stores the two references as given, without checking their kinds. The line follows its points:
// when a point cell moves, each line that refers to it moves too.
CGeoRef CGeometryEngine::MakeLine(CGeoRef start, CGeoRef end) {
  const GeoCell run[2] = {RefCell(start), RefCell(end)};
  const int32_t at = AppendCells(run, 2);
  return at != 0 ? MakeRef(kGeomLine, 0, 1, at) : CGeoRef{};
}

CGeoRef CGeometryEngine::MakeLineXY(const float* x1, const float* y1, const float* x2,
                                    const float* y2) {
  const CGeoRef a = NewPoint({*x1, *y1});
  const CGeoRef b = NewPoint({*x2, *y2});
  if (a.kind == kRefEmpty || b.kind == kRefEmpty) return {};
  return MakeLine(a, b);
}

// Mode 0 takes a as a composite of points and ignores b.
CGeoRef CGeometryEngine::MakeLineFromPoints(int16_t mode, CGeoRef a, CGeoRef b) {
  if (mode != 0) return MakeLine(a, b);
  return LinkPointsWithLines(a);
}

// Makes n - 1 lines from n points and needs at least two.
CGeoRef CGeometryEngine::LinkPointsWithLines(CGeoRef points) {
  if (points.kind != kRefComposite || points.count < 2) return {};
  const int n = points.count;
  // Each line's run is two consecutive cells of the composite: the points are shared.
  std::vector<CGeoRef> lines(static_cast<size_t>(n - 1));
  // With four points in cells 100 to 103, the lines start at 100, 101 and 102, and each reads its
  // own cell and the next. Only the references to the lines need new cells.
  for (int i = 0; i < n - 1; ++i) lines[static_cast<size_t>(i)] = MakeRef(kGeomLine, 0, 1, points.poolIndex + i);
  const int32_t at = AppendCells(lines.data(), n - 1);
  return at != 0 ? MakeRef(kRefComposite, points.aux, static_cast<uint16_t>(n - 1), at) : CGeoRef{};
}

// All three references must expand as points before anything is stored; the coordinates read along
// the way are not used.
CGeoRef CGeometryEngine::MakeArcThroughPoints(CGeoRef start, CGeoRef middle, CGeoRef end) {
  FPoint p;
  if (!ExpandsAsPoint(*this, start, &p) || !ExpandsAsPoint(*this, middle, &p) ||
      !ExpandsAsPoint(*this, end, &p))
    return {};
  // The end goes before the middle, unlike the parameters, because GetEndPoints reads an arc's
  // ends from its first two cells.
  const GeoCell run[3] = {RefCell(start), RefCell(end), RefCell(middle)};
  const int32_t at = AppendCells(run, 3);
  return at != 0 ? MakeRef(kGeomArc, 0, 1, at) : CGeoRef{};
}

// Takes the record form of an element, as an expansion holds it, and makes new points for it, so
// the result shares none with other elements.
CGeoRef CGeometryEngine::MakeSimpleElement(int16_t kind, const float* array) {
  switch (kind) {
    case kGeomPoint:
      return NewPoint({array[0], array[1]});
    case kGeomLine: {
      const SegmentRecord seg = SegmentAt(array);
      FPoint end;
      // The record has a direction and a length but no end point, so the end is worked out here.
      PointAtDistanceFromNearerEnd(seg, seg.Start(), seg.length, &end);
      const CGeoRef a = NewPoint(seg.Start());
      const CGeoRef b = NewPoint(end);
      if (a.kind == kRefEmpty || b.kind == kRefEmpty) return {};
      return MakeLine(a, b);
    }
    case kGeomArc: {
      const ArcRecord record = ArcAt(array);
      const ArcCells cells = ArcCellsOf(record);
      const CGeoRef s = NewPoint(cells.start);
      const CGeoRef t = NewPoint(cells.third);
      const CGeoRef e = NewPoint(cells.end);
      if (s.kind == kRefEmpty || t.kind == kRefEmpty || e.kind == kRefEmpty) return {};
      // The centre cell comes before the run, which stays the last cells appended.
      const ArcCentreCell centre = ArcCentreOf(record);
      const int32_t at = AppendCells(&centre, 1);
      CGeoRef arc = MakeArcThroughPoints(s, t, e);
      // Links the arc to its centre cell. If that cell could not be appended, aux is 0 and the arc
      // is still returned.
      if (arc.kind == kGeomArc) arc.aux = at;
      return arc;
    }
    default:
      return {};
  }
}

// Mode 1 takes a centre and a radius, mode 2 a centre and a point on the circle, and modes from 3
// up the two ends of a diameter. The parameter must point to a float in mode 1 and to a reference
// in the others.
CGeoRef CGeometryEngine::MakeCircle(int16_t mode, const CGeoRef* centre, const void* parameter) {
  if (centre->kind == kRefEmpty || mode < 1) return {};
  FPoint c{};
  float radius = 0;
  if (mode <= 2) {
    CExpansion x;
    Expand(*centre, x);
    c = x.First();
  }
  if (mode == 1) {
    radius = *static_cast<const float*>(parameter);
    if (radius < 0.001f) return {};
  } else {
    const CGeoRef other = *static_cast<const CGeoRef*>(parameter);
    if (mode == 2 && other.kind == kRefEmpty) return {};
    radius = PointDistance(*centre, other);
    if (mode >= 3) {
      // For (0, 0) and (6, 8) the distance is 10: mode 2 gives radius 10 about (0, 0), while mode
      // 3 gives radius 5 about (3, 4). The line made to find the middle stays in the pool.
      const CGeoRef mid = MidPoint(MakeLine(*centre, other));
      c = PointOf(mid);
      radius /= 2;
    }
  }
  // Equal start and end angles stand for the whole circle.
  const float circle[5] = {c.x, c.y, radius, 0, 0};
  return MakeSimpleElement(kGeomArc, circle);
}

// Stores n point references and one trim cell, but counts only the points in the reference.
CGeoRef CGeometryEngine::MakeCurve(const float* points, int16_t n) {
  if (n < 1) return {};
  std::vector<GeoCell> run;
  run.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i < n; ++i) {
    const CGeoRef p = NewPoint({points[2 * i], points[2 * i + 1]});
    if (p.kind == kRefEmpty) return {};
    run.push_back(RefCell(p));
  }
  run.push_back(GeoCell{});  // trims 0, 0: the whole curve
  const int32_t at = AppendCells(run.data(), n + 1);
  return at != 0 ? MakeRef(kGeomSmoothCurve, 0, static_cast<uint16_t>(n), at) : CGeoRef{};
}

// Reuses the points it is given, so the curve shares them with whatever else refers to them.
CGeoRef CGeometryEngine::MakeCurveFromPoints(CGeoRef points) {
  const int n = GetComponentCount(points);
  if (n == 0) return {};
  std::vector<GeoCell> run;
  CollectCells(points, points.kind == kRefComposite || points.kind == kRefJoined, run);
  run.push_back(GeoCell{});
  const int32_t at = AppendCells(run.data(), static_cast<int32_t>(run.size()));
  if (at == 0) return {};
  // Two points become a straight line, which reads its ends from the first two cells.
  return MakeRef(n == 2 ? kGeomLine : kGeomSmoothCurve, 0, static_cast<uint16_t>(n), at);
}

// Rebuilds an element of a given kind from coordinates and a record. What counts points to depends
// on the kind: a 16-bit number of points for curves and polylines, the packed record itself for
// texts, marks, symbols, fills, pictures and blocks.
CGeoRef CGeometryEngine::MakeElement(int16_t kind, const void* counts, const float* points) {
  const auto word = [&]() { return counts != nullptr ? *static_cast<const int16_t*>(counts) : 0; };
  std::vector<GeoCell> run;
  // Each point goes into the pool at once and only its reference into the run, so this must be
  // done before the run is appended.
  const auto pointRefs = [&](int n) {
    for (int i = 0; i < n; ++i) {
      const CGeoRef p = NewPoint({points[2 * i], points[2 * i + 1]});
      if (p.kind == kRefEmpty) return false;
      run.push_back(RefCell(p));
    }
    return true;
  };
  const auto finish = [&](int16_t k, uint16_t count) {
    const int32_t at = AppendCells(run.data(), static_cast<int32_t>(run.size()));
    return at != 0 ? MakeRef(k, 0, count, at) : CGeoRef{};
  };
  switch (kind) {
    case kGeomPoint:
      return NewPoint({points[0], points[1]});
    case kGeomLine:
    case kGeomArc:
      return MakeSimpleElement(kind, points);
    case kGeomSmoothCurve:
    case kGeomPolyline: {
      const int n = word();
      if (n <= 0) return {};
      if (!pointRefs(n)) return {};
      if (kind == kGeomSmoothCurve) {
        // The two trims follow the coordinates directly: with 4 points they are floats 8 and 9, so
        // a curve's array must hold 2n + 2 floats.
        const float trims[4] = {points[2 * n], points[2 * n + 1], 0, 0};
        PushBytes(run, trims, sizeof trims, 1);
      }
      return finish(kind, static_cast<uint16_t>(n));
    }
    case kGeomText:
      if (counts == nullptr || !pointRefs(1)) return {};
      PushBytes(run, counts, TextRec::kSize, kTextCells);
      return finish(kind, 1 + kTextCells);
    case kGeomPieceInfo:
      return MakeLineXY(&points[0], &points[1], &points[2], &points[3]);
    case kGeomTwoArmMark:
      if (counts == nullptr || !pointRefs(1)) return {};
      PushBytes(run, counts, Mark37Rec::kSize, kMark37Cells);
      return finish(kind, 1 + kMark37Cells);
    case kGeomSymbol: {
      if (counts == nullptr || !pointRefs(1)) return {};
      size_t from = 0;
      int32_t cells = 0;
      // Finds where the symbol's body starts in the record and how many cells it takes; the head
      // before it is stored separately.
      SymbolBody(counts, &from, &cells);
      PushBytes(run, counts, SymbolRec::kElements, kSymbolHeadCells);
      PushBytes(run, static_cast<const unsigned char*>(counts) + from, static_cast<size_t>(cells) * 16, cells);
      return finish(kind, 1);
    }
    case kGeomFill: {
      if (counts == nullptr || !pointRefs(1)) return {};
      PushBytes(run, counts, FillRec::kSize, kFillCells);
      const int32_t b = FillTailBytes(counts);
      // One cell more than the full ones: 40 bytes take 3 cells, and 32 bytes also take 3, the
      // last all zeros.
      if (b > 0)
        PushBytes(run, static_cast<const unsigned char*>(counts) + FillRec::kSize, static_cast<size_t>(b), b / 16 + 1);
      return finish(kind, 1);
    }
    case kGeomPicture: {
      if (counts == nullptr || !pointRefs(3)) return {};
      const int32_t s = PictureBytes(counts);
      const int32_t sizeCell[4] = {s, 0, 0, 0};
      PushBytes(run, sizeCell, 16, 1);
      PushBytes(run, static_cast<const unsigned char*>(counts) + PictureRec::kBytes, static_cast<size_t>(s), s / 16 + 1);
      // Counts the whole run: 3 points, 1 size cell and s / 16 + 1 data cells. For 100 bytes that
      // is 3 + 1 + 7 = 11, the same as 6 + 5.
      return finish(kind, static_cast<uint16_t>(s / 16 + 5));
    }
    case kGeomDrawBlock: {
      if (counts == nullptr || !pointRefs(2)) return {};
      const int32_t m = BlockCount(counts);
      unsigned char header[16];
      std::memcpy(header, counts, 16);
      // Writes the count used below into the copied header, so that the stored number agrees with
      // the blocks that follow it.
      std::memcpy(header + DrawBlock::kCount, &m, 4);
      PushBytes(run, header, 16, 1);
      PushBytes(run, static_cast<const unsigned char*>(counts) + 16,
                static_cast<size_t>(m) * DrawBlock::kSubSize, kBlockCells * m);
      // Two points, one header cell and the cells of the m blocks.
      return finish(kind, static_cast<uint16_t>(3 + kBlockCells * m));
    }
    default:
      return {};
  }
}

// The size of the mode chooses the layout: 1 puts a tagged reference with the element's id in
// front, making four cells, and 2 leaves it out, making three. A negative mode stores zeros
// instead of the points, yet both pointers must still be valid.
CGeoRef CGeometryEngine::MakeTaggedPoint(int16_t mode, const FPoint* q, const FPoint* p,
                                         uint16_t count, int32_t aux, int32_t elementId,
                                         const char* text) {
  if (mode != 1 && mode != -1 && mode != 2 && mode != -2) return {};
  // Made before the run because a text appends cells of its own. A null or empty text leaves an
  // empty reference in the last cell, so the layout stays the same.
  const CGeoRef textRef = text != nullptr && text[0] != 0
                              ? MakeText(text, static_cast<int16_t>(std::min<size_t>(std::strlen(text), kMaxTextChars)))
                              : CGeoRef{};
  std::vector<GeoCell> run;
  const float zero[4] = {};
  const float pCell[4] = {p->x, p->y, 0, 0};
  const float qCell[4] = {q->x, q->y, 0, 0};
  const bool keepPoints = mode > 0;
  int16_t kind = kRefTaggedNoElement;
  if (mode == 1 || mode == -1) {
    kind = kRefTagged;
    run.push_back(RefCell(MakeRef(kRefTagged, aux, count, elementId)));
  }
  // P is stored before Q, the reverse of the parameters.
  PushBytes(run, keepPoints ? pCell : zero, 16, 1);
  PushBytes(run, keepPoints ? qCell : zero, 16, 1);
  run.push_back(RefCell(textRef));
  const int32_t at = AppendCells(run.data(), static_cast<int32_t>(run.size()));
  return at != 0 ? MakeRef(kind, aux, count, at) : CGeoRef{};
}
