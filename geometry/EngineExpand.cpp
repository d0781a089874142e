// Expanding element references into geometry arrays, components and composites, tags.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "geometry/EngineCells.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"

using namespace EngineRun;

namespace {

// An AllocMem block of `bytes`, zeroed; the caller's arrays come from the engine's
// allocator so that they free them with FreeMem.
void* NewBlock(size_t bytes) {
  void* p = AllocMem(bytes);
  if (p != nullptr) std::memset(p, 0, bytes);
  return p;
}

// Where an expansion's arrays come from: the caller's kept room, or fresh blocks.
class Blocks {
 public:
  explicit Blocks(CExpansion* room) : m_room(room) {}
  void* Counts(size_t bytes) { return m_room != nullptr ? m_room->CountRoom(bytes) : NewBlock(bytes); }
  float* Points(size_t bytes) {
    return m_room != nullptr ? m_room->PointRoom(bytes) : static_cast<float*>(NewBlock(bytes));
  }
  // One count word (room for two, the second 0).
  void* CountWord(int32_t value) {
    auto* words = static_cast<int16_t*>(Counts(4));
    if (words != nullptr) words[0] = static_cast<int16_t>(value);
    return words;
  }
  float* PointArray(const FPoint* pts, int n) {
    float* out = Points(sizeof(FPoint) * static_cast<size_t>(n));
    if (out != nullptr) std::memcpy(out, pts, sizeof(FPoint) * static_cast<size_t>(n));
    return out;
  }

 private:
  CExpansion* m_room;
};

// How far an arc's ends may lie from the points it was made through.
constexpr double kArcEndSlack = 0.001;

// Whether the arc runs between a and b (either way round) and is not the whole
// circle, which an arc between two distinct points cannot be.
bool RunsBetween(const ArcRecord& arc, const FPoint& a, const FPoint& b) {
  if (!(arc.radius > 0) || !std::isfinite(arc.radius)) return false;
  float s = 0, e = 0;
  NormalizeAngleDeg(arc.startAngle, &s);
  NormalizeAngleDeg(arc.endAngle, &e);
  if (std::fabs(static_cast<double>(e) - s) < 0.001) return false;
  const auto at = [&](float degrees) {
    const double r = arc.radius, t = degrees * geom::kPi / 180;
    return FPoint{static_cast<float>(arc.cx + r * std::cos(t)), static_cast<float>(arc.cy + r * std::sin(t))};
  };
  const FPoint from = at(arc.startAngle), to = at(arc.endAngle);
  const auto near = [](const FPoint& p, const FPoint& q) { return geom::Dist(p, q) <= kArcEndSlack; };
  return (near(from, a) && near(to, b)) || (near(from, b) && near(to, a));
}

// The arc about (ox, oy) between p1 and p3, counter-clockwise from p1 or, when
// `fromP3`, from p3.
void ArcAbout(double ox, double oy, double radius, const FPoint& p1, const FPoint& p3, bool fromP3, ArcRecord* out) {
  const auto angle = [&](const FPoint& p) {
    double a = std::atan2(p.y - oy, p.x - ox) * 180 / geom::kPi;
    if (a < 0) a += 360;
    return static_cast<float>(a >= 360 ? 0 : a);
  };
  float start = angle(p1), end = angle(p3);
  if (fromP3) std::swap(start, end);
  *out = {static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(radius), start, end};
}

// The circle through three points, worked in double precision from the first one;
// false when they lie in a line. Runs counter-clockwise from one end to the other
// through the middle point.
bool ArcThroughPointsPrecise(const FPoint& p1, const FPoint& p2, const FPoint& p3, ArcRecord* out) {
  const double bx = static_cast<double>(p2.x) - p1.x, by = static_cast<double>(p2.y) - p1.y;
  const double cx = static_cast<double>(p3.x) - p1.x, cy = static_cast<double>(p3.y) - p1.y;
  const double d = 2 * (bx * cy - by * cx);
  if (d == 0 || !std::isfinite(d)) return false;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
  const double radius = std::hypot(ux, uy);
  if (!std::isfinite(radius) || radius > 1e9) return false;
  // A counter-clockwise turn from p1 to p3 through p2 when d is positive.
  ArcAbout(p1.x + ux, p1.y + uy, radius, p1, p3, d < 0, out);
  return true;
}

// The flattest arc from p1 to p3 whose sweep floats still tell from the whole
// circle, bulging to p2's side: for points that lie in a line as far as floats
// resolve, it leaves their chord by less than floats resolve.
bool FlattestArc(const FPoint& p1, const FPoint& p2, const FPoint& p3, ArcRecord* out) {
  constexpr double kSweepDegrees = 0.01;
  const double dx = static_cast<double>(p3.x) - p1.x, dy = static_cast<double>(p3.y) - p1.y;
  const double chord = std::hypot(dx, dy);
  if (!(chord > 0) || !std::isfinite(chord)) return false;
  const double half = chord / 2, sweep = kSweepDegrees * geom::kPi / 180;
  const double radius = half / std::sin(sweep / 2);
  const double away = std::sqrt(std::max(radius * radius - half * half, 0.0));
  // The left normal of p1 -> p3; the centre lies opposite the bulge.
  const double nx = -dy / chord, ny = dx / chord;
  const double side = nx * (static_cast<double>(p2.x) - p1.x) + ny * (static_cast<double>(p2.y) - p1.y);
  const double toward = side > 0 ? -1 : 1;
  // The centre right of p1 -> p3 turns clockwise from p1: run from p3 instead.
  ArcAbout(p1.x + dx / 2 + toward * nx * away, p1.y + dy / 2 + toward * ny * away, radius, p1, p3, toward < 0, out);
  return true;
}

// The arc about a kept centre from `start` to `end` through `middle`, when all three
// lie on its circle (points moved since, by a transform of the cells alone, do not):
// no construction through the points, which floats cannot resolve on a large circle.
bool ArcAboutCentre(const ArcCentreCell& c, const FPoint& start, const FPoint& middle, const FPoint& end, ArcRecord* out) {
  const double r = c.radius;
  if (!(r > 0) || !std::isfinite(r) || !std::isfinite(c.cx) || !std::isfinite(c.cy)) return false;
  const double slack = 1e-4 + 1e-6 * (std::fabs(c.cx) + std::fabs(c.cy) + r);
  const auto angle = [&](const FPoint& p, double* degrees) {
    const double dx = static_cast<double>(p.x) - c.cx, dy = static_cast<double>(p.y) - c.cy;
    *degrees = std::atan2(dy, dx) * 180 / geom::kPi;
    return std::fabs(std::hypot(dx, dy) - r) <= slack;
  };
  double s = 0, m = 0, e = 0;
  if (!angle(start, &s) || !angle(middle, &m) || !angle(end, &e)) return false;
  const auto turn = [](double from, double to) { return std::fmod(to - from + 720, 360); };
  // Counter-clockwise from the start when the middle comes before the end that way.
  const bool fromEnd = turn(s, m) > turn(s, e);
  ArcAbout(c.cx, c.cy, r, start, end, fromEnd, out);
  return true;
}

}  // namespace

CExpansion::~CExpansion() {
  DropArrays();
  FreeMem(m_countHeap);
  FreeMem(m_pointHeap);
}

void CExpansion::DropArrays() {
  if (!Owns(counts)) FreeMem(counts);
  if (!Owns(points)) FreeMem(points);
  counts = nullptr;
  points = nullptr;
}

namespace {

// Zeroed room of `bytes`: the inline room when it is large enough, else the kept
// heap block, grown when it is too small.
template <class T, size_t Inline>
T* Room(T (&inlineRoom)[Inline], T*& heap, size_t& heapBytes, size_t bytes) {
  T* at = inlineRoom;
  if (bytes > sizeof inlineRoom) {
    if (heapBytes < bytes) {
      FreeMem(heap);
      heap = static_cast<T*>(AllocMem(bytes));
      heapBytes = heap != nullptr ? bytes : 0;
      if (heap == nullptr) return nullptr;
    }
    at = heap;
  }
  std::memset(at, 0, bytes);
  return at;
}

}  // namespace

void* CExpansion::CountRoom(size_t bytes) {
  auto* heap = static_cast<unsigned char*>(m_countHeap);
  unsigned char* at = Room(m_countRoom, heap, m_countHeapBytes, bytes);
  m_countHeap = heap;
  return at;
}

float* CExpansion::PointRoom(size_t bytes) { return Room(m_pointRoom, m_pointHeap, m_pointHeapBytes, bytes); }

FPoint CGeometryEngine::RefPoint(int32_t refCell) {
  return ReadPointCell(ReadRefCell(refCell).poolIndex);
}

// ---- expansion

void CGeometryEngine::ExpandElement(CGeoRef r, int16_t* kind, void** counts, float** points) {
  *counts = FreeMem(*counts), *counts = nullptr;
  *points = static_cast<float*>(FreeMem(*points)), *points = nullptr;
  ExpandInto(r, kind, counts, points, nullptr);
}

void CGeometryEngine::Expand(CGeoRef r, CExpansion& x) {
  x.DropArrays();
  ExpandInto(r, &x.kind, &x.counts, &x.points, &x);
}

void CGeometryEngine::ExpandInto(CGeoRef r, int16_t* kind, void** counts, float** points, CExpansion* room) {
  // Records of variable size (fills, pictures, draw blocks) always take fresh blocks;
  // the expansion frees them as it frees arrays handed to it.
  Blocks kept(room), fresh(nullptr);
  const CGeoRef c = GetComponents(r, 1, 1);
  *kind = c.kind;
  const int32_t at = c.poolIndex;
  switch (c.kind) {
    case kGeomPoint: {
      const FPoint p = ReadPointCell(at);
      *counts = kept.CountWord(1);
      *points = kept.PointArray(&p, 1);
      return;
    }
    case kRefTagged:
      ExpandTagged(c, kind, counts, points);
      return;
    case kRefTaggedNoElement: {
      const FPoint p = ReadPointCell(at);
      *kind = kGeomPoint;
      *counts = kept.CountWord(1);
      *points = kept.PointArray(&p, 1);
      return;
    }
    case kGeomLine: {
      SegmentRecord seg;
      MakeSegment(RefPoint(at), RefPoint(at + 1), &seg);
      *counts = kept.CountWord(2);
      *points = kept.Points(sizeof seg);
      if (*points != nullptr) std::memcpy(*points, &seg, sizeof seg);
      return;
    }
    case kGeomArc: {
      const FPoint start = RefPoint(at), end = RefPoint(at + 1), third = RefPoint(at + 2);
      float d = 0;
      CalcDistance(start, end, &d);
      ArcRecord arc;
      if (d >= kArcEndsMeet) {
        // A short arc of a large circle bulges by less than floats resolve: the
        // kernel's construction then gives a circle elsewhere, the whole circle or
        // none, and the arc no longer joins its neighbours. The kept centre, where
        // there is one, says which.
        ArcRecord other;
        ArcCentreCell centre{};
        if (c.aux > 0) ReadCells(c.aux, &centre, 1);
        if (c.aux > 0 && ArcAboutCentre(centre, start, third, end, &other)) {
          if (::MakeArcThroughPoints(start, third, end, &arc) != 0 || !RunsBetween(arc, start, end) ||
              geom::Dist(FPoint{arc.cx, arc.cy}, FPoint{other.cx, other.cy}) > kArcEndSlack)
            arc = other;
        } else if (::MakeArcThroughPoints(start, third, end, &arc) != 0 || !RunsBetween(arc, start, end)) {
          if (ArcThroughPointsPrecise(start, third, end, &other) && RunsBetween(other, start, end)) {
            arc = other;
          } else if (FlattestArc(start, third, end, &other) && RunsBetween(other, start, end)) {
            arc = other;
          }
        }
      } else {
        arc.cx = third.x;
        arc.cy = third.y;
        CalcDistance(start, third, &arc.radius);
      }
      *counts = kept.CountWord(1);
      *points = kept.Points(sizeof arc);
      if (*points != nullptr) std::memcpy(*points, &arc, sizeof arc);
      return;
    }
    case kGeomSmoothCurve:
    case kGeomPolyline: {
      const int n = c.count;
      const bool curve = c.kind == kGeomSmoothCurve;
      *counts = kept.CountWord(n);
      *points = kept.Points(sizeof(FPoint) * static_cast<size_t>(curve ? n + 1 : n));
      if (*points != nullptr) {
        auto* pts = reinterpret_cast<FPoint*>(*points);
        for (int i = 0; i < n; ++i) pts[i] = RefPoint(at + i);
        if (curve) pts[n] = ReadPointCell(at + n);  // trims
      }
      return;
    }
    case kGeomText: {
      const FPoint p = RefPoint(at);
      *counts = kept.Counts(TextRec::kSize);
      if (*counts != nullptr) ReadCells(at + 1, *counts, kTextCells);
      *points = kept.PointArray(&p, 1);
      return;
    }
    case kGeomPieceInfo: {
      // The point reference names two cells holding three coordinate pairs.
      unsigned char pairs[32];
      ReadCells(ReadRefCell(at).poolIndex, pairs, 2);
      unsigned char block[kPieceBlockCells * 16];
      ReadCells(at + 1, block, kPieceBlockCells);
      *counts = kept.Counts(PieceRec::kSize);
      if (*counts != nullptr) std::memcpy(*counts, block, PieceRec::kSize);
      *points = kept.Points(24);
      if (*points != nullptr) std::memcpy(*points, pairs, 24);
      return;
    }
    case kGeomTwoArmMark: {
      const FPoint p = RefPoint(at);
      *counts = kept.Counts(Mark37Rec::kSize);
      if (*counts != nullptr) ReadCells(at + 1, *counts, kMark37Cells);
      *points = kept.PointArray(&p, 1);
      return;
    }
    case kGeomSymbol: {
      const FPoint p = RefPoint(at);
      auto* rec = static_cast<unsigned char*>(kept.Counts(SymbolRec::kSize));
      if (rec != nullptr) {
        ReadCells(at + 1, rec, kSymbolHeadCells);
        size_t into = 0;
        int32_t cells = 0;
        SymbolBody(rec, &into, &cells);
        ReadCells(at + 1 + kSymbolHeadCells, rec + into, cells);
      }
      *counts = rec;
      *points = kept.PointArray(&p, 1);
      return;
    }
    case kGeomFill: {
      const FPoint p = RefPoint(at);
      HeapBlock<unsigned char> rec(static_cast<unsigned char*>(NewBlock(FillRec::kSize)));
      if (rec) {
        ReadCells(at + 1, rec.get(), kFillCells);
        const int32_t b = FillTailBytes(rec.get());
        if (b > 0) {
          if (GrowMem(rec, FillRec::kSize, (static_cast<size_t>(b) / 16 + kFillCells + 1) * 16) == 0)
            ReadCells(at + 1 + kFillCells, rec.get() + FillRec::kSize, b / 16 + 1);
          else
            rec.reset();
        }
      }
      *points = rec ? fresh.PointArray(&p, 1) : nullptr;
      *counts = rec.release();
      return;
    }
    case kGeomPicture: {
      FPoint pts[3] = {RefPoint(at), RefPoint(at + 1), RefPoint(at + 2)};
      unsigned char sizeCell[16];
      ReadCells(at + 3, sizeCell, 1);
      const int32_t s = PictureBytes(sizeCell);
      auto* block = static_cast<unsigned char*>(NewBlock(static_cast<size_t>(s / 16) * 16 + 20));
      if (block != nullptr) {
        std::memcpy(block, &s, 4);
        ReadCells(at + 4, block + 4, s / 16 + 1);
      }
      *counts = block;
      *points = block != nullptr ? fresh.PointArray(pts, 3) : nullptr;
      return;
    }
    case kGeomDrawBlock: {
      FPoint pts[2] = {RefPoint(at), RefPoint(at + 1)};
      unsigned char header[16];
      ReadCells(at + 2, header, 1);
      const int32_t m = BlockCount(header);
      auto* block = static_cast<unsigned char*>(
          NewBlock(16 + static_cast<size_t>(m) * DrawBlock::kSubSize));
      if (block != nullptr) {
        std::memcpy(block, header, 16);
        std::memcpy(block + DrawBlock::kCount, &m, 4);
        ReadCells(at + 3, block + 16, kBlockCells * m);
      }
      *counts = block;
      *points = block != nullptr ? fresh.PointArray(pts, 2) : nullptr;
      return;
    }
    default:
      return;  // empty, nested composites and kinds without geometry
  }
}

// ---- components

CGeoRef CGeometryEngine::GetComponents(CGeoRef r, uint16_t from, uint16_t to) {
  if (from > to || r.kind == kRefEmpty || r.poolIndex == 0 || GetComponentCount(r) == 0) return {};
  const bool composite = r.kind == kRefComposite || r.kind == kRefJoined;
  if (!composite && from == 1 && to == 1) return r;
  const int32_t n = to - from + 1;
  const int32_t first = r.poolIndex + from - 1;
  if (n == 1) return ReadRefCell(first);
  std::vector<GeoCell> cells(static_cast<size_t>(n));
  ReadCells(first, cells.data(), n);
  const int32_t at = AppendCells(cells.data(), n);
  if (at == 0) return {};
  return MakeRef(r.kind, r.aux, static_cast<uint16_t>(n), at);
}

int16_t CGeometryEngine::GetText(CGeoRef r, char* buffer, int16_t* length) {
  *length = 0;
  const CGeoRef c = GetComponents(r, 1, 1);
  if (c.kind != kGeomText) return c.kind;
  unsigned char run[kTextCells * 16];
  ReadCells(c.poolIndex, run, kTextCells);
  run[sizeof run - 1] = 0;  // a run without terminator still ends inside the buffer
  const size_t n = std::strlen(reinterpret_cast<const char*>(run + kTextAt));
  std::memcpy(buffer, run + kTextAt, n + 1);
  *length = static_cast<int16_t>(n);
  return static_cast<int16_t>(n + 1);
}

// Cells of a composite's run, or the reference itself as one cell.
void CGeometryEngine::CollectCells(const CGeoRef& r, bool flatten, std::vector<GeoCell>& out) {
  if (flatten) {
    const int32_t n = r.count;
    if (n == 0 || r.poolIndex == 0) return;
    const size_t was = out.size();
    out.resize(was + static_cast<size_t>(n));
    ReadCells(r.poolIndex, out.data() + was, n);
    return;
  }
  GeoCell cell;
  std::memcpy(cell.bytes, &r, 16);
  out.push_back(cell);
}

CGeoRef CGeometryEngine::AppendElement(CGeoRef a, CGeoRef b) {
  if (GetComponentCount(a) == 0) return b;
  if (GetComponentCount(b) == 0) return a;
  std::vector<GeoCell> cells;
  int32_t start = 0;
  int32_t aCount = 0;
  if (a.kind == kRefComposite && a.poolIndex + a.count - 1 == m_cellCount) {
    start = a.poolIndex;  // the last run of the pool grows in place
    aCount = a.count;
  } else {
    CollectCells(a, a.kind == kRefComposite, cells);
    aCount = static_cast<int32_t>(cells.size());
  }
  const size_t before = cells.size();
  CollectCells(b, b.kind == kRefComposite, cells);
  const int32_t total = aCount + static_cast<int32_t>(cells.size() - before);
  if (total > UINT16_MAX) return a;  // the count word cannot name more components
  const int32_t at = AppendCells(cells.data(), static_cast<int32_t>(cells.size()));
  if (at == 0) return a;
  if (start == 0) start = at;
  return MakeRef(kRefComposite, b.aux, static_cast<uint16_t>(total), start);
}

CGeoRef CGeometryEngine::MakeComposite(CGeoRef head, const CGeoRef* list, int16_t count) {
  std::vector<GeoCell> cells;
  for (int i = -1; i < count; ++i) {
    const CGeoRef& r = i < 0 ? head : list[i];
    if (r.kind <= 0) continue;
    CollectCells(r, r.kind == kRefComposite, cells);
  }
  const int32_t n = static_cast<int32_t>(cells.size());
  if (n == 0 || n > UINT16_MAX) return MakeRef(kRefComposite, head.aux, 0, 0);
  const int32_t at = AppendCells(cells.data(), n);
  if (at == 0) return MakeRef(kRefComposite, head.aux, 0, 0);
  return MakeRef(kRefComposite, head.aux, static_cast<uint16_t>(n), at);
}

CGeoRef CGeometryEngine::MakeCompositeFromArray(const CGeoRef* list, int16_t count) {
  const int32_t n = count > 0 ? count : 0;
  const int32_t at = AppendCells(list, n);
  return MakeRef(kRefComposite, 0, static_cast<uint16_t>(at != 0 ? n : 0), at);
}

CGeoRef CGeometryEngine::JoinElements(CGeoRef head, const CGeoRef* list, int16_t count) {
  std::vector<GeoCell> cells;
  for (int i = -1; i < count; ++i) {
    const CGeoRef& r = i < 0 ? head : list[i];
    if (r.kind < 0 || (i < 0 && r.kind == kRefEmpty)) continue;
    CollectCells(r, r.kind == kRefJoined, cells);
  }
  CGeoRef out;
  out.flags = head.flags;
  const int32_t n = static_cast<int32_t>(cells.size());
  if (n == 0 || n > UINT16_MAX) return out;
  const int32_t at = AppendCells(cells.data(), n);
  if (at == 0) return out;
  out.kind = kRefJoined;
  out.aux = head.aux;
  out.count = static_cast<uint16_t>(n);
  out.poolIndex = at;
  return out;
}

CGeoRef CGeometryEngine::MakeLinesFromPointChains(CGeoRef chains) {
  if (chains.kind != kRefJoined) return {};
  CGeoRef result;
  for (int i = 0; i < chains.count; ++i) {
    const CGeoRef chain = ReadRefCell(chains.poolIndex + i);
    const int n = GetComponentCount(chain);
    if (n <= 1) continue;
    std::vector<CGeoRef> lines(static_cast<size_t>(n - 1));
    for (int k = 0; k < n - 1; ++k) lines[static_cast<size_t>(k)] = MakeRef(kGeomLine, 0, 1, chain.poolIndex + k);
    const int32_t at = AppendCells(lines.data(), n - 1);
    if (at == 0) return {};
    const CGeoRef composite = MakeRef(kRefComposite, chain.aux, static_cast<uint16_t>(n - 1), at);
    result = JoinElements(result, &composite, 1);
  }
  return result;
}

// ---- tagged points

int32_t CGeometryEngine::GetTagPoint(CGeoRef r, CPatternData** pattern, int32_t* elementId) {
  *pattern = nullptr;
  *elementId = 0;
  const CGeoRef c = GetComponents(r, 1, 1);
  if (c.kind != kRefTagged) return 0;
  const CGeoRef tag = ReadRefCell(c.poolIndex);
  *pattern = PatternFromHandle(tag.aux);
  *elementId = tag.poolIndex;
  return tag.poolIndex;
}

CGeoRef CGeometryEngine::MergeTaggedPoints(CGeoRef accumulated, CGeoRef add) {
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  const int n = GetComponentCount(add);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef b = GetComponents(add, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    if (b.kind == kRefEmpty) continue;
    if (b.kind == kRefTagged) {
      const int32_t bid = GetTagPoint(b, &pattern, &id);
      bool held = false;
      const int have = GetComponentCount(accumulated);
      for (int k = 1; k <= have && !held; ++k) {
        const CGeoRef a = GetComponents(accumulated, static_cast<uint16_t>(k), static_cast<uint16_t>(k));
        held = a.kind == kRefTagged && GetTagPoint(a, &pattern, &id) == bid;
      }
      if (held) continue;
    }
    accumulated = MakeComposite(accumulated, &b, 1);
  }
  return accumulated;
}

void CGeometryEngine::CollectIntoComposite(int16_t mode, CGeoRef* ref, int16_t* fill,
                                           int16_t capacity, CGeoRef* buffer,
                                           CGeoRef* accumulated) {
  switch (mode) {
    case 1:
      *fill = 0;
      *accumulated = CGeoRef{};
      for (int i = 0; i < capacity; ++i) buffer[i] = CGeoRef{};
      return;
    case 2:
      if (*fill < 0 || *fill >= capacity) return;  // a buffer without room takes nothing
      buffer[(*fill)++] = *ref;
      if (*fill >= capacity) {
        *accumulated = MakeComposite(*accumulated, buffer, *fill);
        *fill = 0;
        for (int i = 0; i < capacity; ++i) buffer[i] = CGeoRef{};
      }
      return;
    case 3:
      *ref = MakeComposite(*accumulated, buffer, *fill);
      return;
    default:
      return;
  }
}

int16_t CGeometryEngine::GetTagText(CGeoRef r, char* buffer) {
  std::memset(buffer, 0, 16);
  const CGeoRef c = GetComponents(r, 1, 1);
  int32_t cell = 0;
  if (c.kind == kRefTaggedNoElement)
    cell = c.poolIndex + 2;
  else if (c.kind == kRefTagged)
    cell = c.poolIndex + 3;
  else
    return c.kind;
  const CGeoRef text = ReadRefCell(cell);
  if (text.kind != kGeomText) return text.kind;
  int16_t length = 0;
  return GetText(text, buffer, &length);
}

int CGeometryEngine::GetTagIds(CGeoRef r, CIntArray& list) {
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  const int n = GetComponentCount(r);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    if (c.kind == kRefTagged) list.AddUnique(GetTagPoint(c, &pattern, &id));
  }
  return list.GetSize();
}

int16_t CGeometryEngine::GetTotalLength(CGeoRef r, float* out) {
  if (r.kind == kRefEmpty) return 1;
  float total = 0;
  const int n = GetComponentCount(r);
  for (int i = 1; i <= n; ++i)
    total += GetLength(GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
  *out = total;
  return 0;
}

void CGeometryEngine::ReadElementCells(CGeoRef r, int16_t position, void* buffer, int16_t n) {
  ReadCells(r.poolIndex + position - 1, buffer, n);
}

void CGeometryEngine::SetComponent(CGeoRef r, int16_t position, const CGeoRef& value) {
  WriteCells(r.poolIndex + position - 1, &value, 1);
}
