// Point rules carried from a layer piece of the reference pattern onto one of the
// current pattern without pairing points by hand: the outline vertices of the two are
// paired by the corners of their boxes and by their relative places along the four
// sides between them, and each reference vertex's grading is copied to its partner.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/SysAttr.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingInputs.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/ReferenceGrading.h"

namespace {

constexpr int kWordSeveral = 68;
constexpr float kFirmReach = 0.1f;    // a vertex this near its corner is the corner
constexpr float kClearlyNearer = 1.5f;
constexpr float kMinSpan = 0.01f;
constexpr float kDegrees = 57.29578f;

// One outline element, taken against the outline's direction: its signed id (the
// negated outline entry) and the ends it runs between.
struct OutlineRecord {
  int32_t id = 0;
  FPoint start, end;
};

// A corner's record (0-based) and whether the choice is firm.
struct CornerChoice {
  int record = 0;
  bool firm = true;
};

// The records of the layer piece's outline list 1, from its last entry to its first.
std::vector<OutlineRecord> OutlineRecords(const CPatternData& data, int32_t piece, const CIntArray& outline) {
  std::vector<OutlineRecord> out;
  for (int i = outline.GetSize() - 1; i >= 0; --i) {
    const int32_t entry = outline.GetAt(i);
    if (entry == 0) continue;
    const CPieceElement* e = data.FindPieceElement(piece, PackElementId(std::abs(entry), piece, 0));
    float ends[4] = {};
    if (e == nullptr || e->GetPoints(ends) != 2) continue;
    const FPoint first{ends[0], ends[1]}, last{ends[2], ends[3]};
    OutlineRecord r;
    r.id = -entry;
    r.start = entry < 0 ? first : last;
    r.end = entry < 0 ? last : first;
    out.push_back(r);
  }
  return out;
}

float Distance(const FPoint& a, const FPoint& b) {
  float d = 0;
  CalcDistance(a, b, &d);
  return d;
}

int NearestStart(const std::vector<OutlineRecord>& records, const FPoint& corner) {
  int best = 0;
  float bestDistance = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const float d = Distance(records[i].start, corner);
    if (i == 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

int Before(int i, int count) { return i == 0 ? count - 1 : i - 1; }

// Corners 1 (xmin, ymin), 2 (xmax, ymin), 3 (xmax, ymax), 4 (xmin, ymax).
void Corners(const CBoundBox& b, FPoint out[4]) {
  const float x0 = std::min(b.xmin, b.xmax), x1 = std::max(b.xmin, b.xmax);
  const float y0 = std::min(b.ymin, b.ymax), y1 = std::max(b.ymin, b.ymax);
  out[0] = {x0, y0};
  out[1] = {x1, y0};
  out[2] = {x1, y1};
  out[3] = {x0, y1};
}

// The current piece's corner: the nearest vertex, or, when the corner lies between it
// and a neighbour not clearly farther, an uncertain choice of the edge between them.
CornerChoice CurrentCorner(const std::vector<OutlineRecord>& records, const FPoint& corner) {
  const int count = static_cast<int>(records.size());
  CornerChoice c;
  c.record = NearestStart(records, corner);
  const float dp = Distance(corner, records[static_cast<size_t>(Before(c.record, count))].start);
  const float dn = Distance(corner, records[static_cast<size_t>(c.record)].start);
  const float dx = Distance(corner, records[static_cast<size_t>(c.record)].end);
  if (dn < kFirmReach) return c;
  if (dp >= dx) {
    c.firm = dx / dn > kClearlyNearer;
    return c;
  }
  c.firm = dp / dn > kClearlyNearer;
  if (!c.firm) c.record = Before(c.record, count);
  return c;
}

float Direction(const FPoint& from, const FPoint& to) {
  float a = 0;
  CalcSegmentAngle(from, to, &a);
  return a;
}

// The angle between two directions in degrees, 0 to 180.
float AngleBetween(float a, float b) {
  float d = std::fmod((a - b) * kDegrees, 360.0f);
  if (d < 0) d += 360.0f;
  return d > 180.0f ? 360.0f - d : d;
}

// One side of a piece: its records from one corner's to the next, their places along
// it (0 at the first corner, 1 at the second) and the notes where it turns.
struct Side {
  int first = 0;  // the first corner's record
  int steps = 0;  // records from corner to corner
  int count = 0;  // records of the whole outline
  std::vector<float> places;
  std::vector<int> notes;
  int Record(int i) const { return (first + i) % count; }
};

Side MakeSide(const std::vector<OutlineRecord>& records, int c0, int c1, bool alongX) {
  Side s;
  s.count = static_cast<int>(records.size());
  s.first = c0;
  s.steps = ((c1 - c0) % s.count + s.count) % s.count;
  auto along = [alongX](const FPoint& p) { return alongX ? p.x : p.y; };
  auto across = [alongX](const FPoint& p) { return alongX ? p.y : p.x; };
  const float from = along(records[static_cast<size_t>(c0)].start);
  const float length = along(records[static_cast<size_t>(c1)].start) - from;
  s.places.assign(static_cast<size_t>(s.steps) + 1, 0.0f);
  if (s.steps > 0) s.places[static_cast<size_t>(s.steps)] = 1.0f;
  for (int i = 1; i < s.steps; ++i) {
    const float at = along(records[static_cast<size_t>(s.Record(i))].start) - from;
    s.places[static_cast<size_t>(i)] = length != 0 ? at / length : 0.0f;
  }
  bool acrossState = false;
  for (int i = 1; i < s.steps; ++i) {
    const OutlineRecord& r = records[static_cast<size_t>(s.Record(i))];
    const float a = std::fabs(along(r.end) - along(r.start)), x = std::fabs(across(r.end) - across(r.start));
    if (!acrossState && x > a) {
      acrossState = true;
      s.notes.push_back(i);
    } else if (acrossState && a > x) {
      acrossState = false;
      s.notes.push_back(i);
    }
  }
  s.notes.push_back(s.steps);
  return s;
}

// The position in [from, to] of the side whose value is nearest (the first of equals).
int NearestPlace(const Side& side, int from, int to, float wanted, float origin, float span) {
  int best = from;
  float bestGap = 0;
  for (int i = from; i <= to; ++i) {
    const float place = span != 0 ? (side.places[static_cast<size_t>(i)] - origin) / span : 0.0f;
    const float gap = std::fabs(place - wanted);
    if (i == from || gap < bestGap) {
      best = i;
      bestGap = gap;
    }
  }
  return best;
}

using Pair = std::pair<int32_t, int32_t>;  // signed record ids: current, reference

void PairSide(const std::vector<OutlineRecord>& cur, const std::vector<OutlineRecord>& ref, const Side& cs,
              const Side& rs, std::vector<Pair>& pairs) {
  auto pair = [&](int ci, int ri) {
    pairs.emplace_back(cur[static_cast<size_t>(cs.Record(ci))].id, ref[static_cast<size_t>(rs.Record(ri))].id);
  };
  pair(0, 0);
  if (cs.notes.size() < 2 || cs.notes.size() != rs.notes.size()) {
    for (int j = 1; j < rs.steps; ++j)
      pair(NearestPlace(cs, 0, cs.steps, rs.places[static_cast<size_t>(j)], 0.0f, 1.0f), j);
    return;
  }
  int cStart = 0, rStart = 0;
  for (size_t k = 0; k < rs.notes.size(); ++k) {
    const int cEnd = cs.notes[k], rEnd = rs.notes[k];
    const float cOrigin = cs.places[static_cast<size_t>(cStart)], rOrigin = rs.places[static_cast<size_t>(rStart)];
    const float cSpan = cs.places[static_cast<size_t>(cEnd)] - cOrigin;
    const float rSpan = rs.places[static_cast<size_t>(rEnd)] - rOrigin;
    for (int j = rStart + 1; j < rEnd; ++j) {
      if (cSpan >= kMinSpan && rSpan >= kMinSpan)
        pair(NearestPlace(cs, cStart, cEnd, (rs.places[static_cast<size_t>(j)] - rOrigin) / rSpan, cOrigin, cSpan), j);
      else
        pair(cEnd, j);
    }
    if (k + 1 < rs.notes.size()) pair(cEnd, rEnd);
    cStart = cEnd;
    rStart = rEnd;
  }
}

// The point a record starts at: the element's first linked point for a positive
// record id, its second for a negative one; 0 when the element has not two.
int32_t StartPoint(const CPatternData& data, int32_t piece, int32_t id) {
  int32_t links[2] = {};
  if (data.GetElementLinks(piece, PackElementId(std::abs(id), piece, 0), &links[0], &links[1]) != 2) return 0;
  return id > 0 ? links[0] : links[1];
}


}  // namespace

std::vector<std::pair<int32_t, int32_t>> PairOutlineVertices(const CPatternData& target, int32_t targetLayer,
                                                             const CPatternData& reference, int32_t referenceLayer) {
  std::vector<Pair> pairs;
  if (target.GetPieceTable().GetPieceCount() == 0 || reference.GetPieceTable().GetPieceCount() == 0) return pairs;
  const int32_t tPiece = target.GetPieceTable().GetCurrentPiece();
  const int32_t rPiece = reference.GetPieceTable().GetCurrentPiece();
  CLayerPiece* tlp = target.FindLayerPiece(tPiece, targetLayer);
  CLayerPiece* rlp = reference.FindLayerPiece(rPiece, referenceLayer);
  if (tlp == nullptr || rlp == nullptr) return pairs;
  CIntArray tList, rList;
  if (tlp->GetIdList(1, tList) == 0 || rlp->GetIdList(1, rList) == 0) return pairs;
  tlp->RecalcBoundingBox();
  rlp->RecalcBoundingBox();
  if (tlp->GetBox().IsEmpty() || rlp->GetBox().IsEmpty()) return pairs;
  const std::vector<OutlineRecord> cur = OutlineRecords(target, tPiece, tList);
  const std::vector<OutlineRecord> ref = OutlineRecords(reference, rPiece, rList);
  if (cur.empty() || ref.empty()) return pairs;

  FPoint tc[4], rc[4];
  Corners(tlp->GetBox(), tc);
  Corners(rlp->GetBox(), rc);
  CornerChoice cc[4], rcc[4];
  for (int k = 0; k < 4; ++k) {
    cc[k] = CurrentCorner(cur, tc[k]);
    rcc[k].record = NearestStart(ref, rc[k]);
  }
  const int rCount = static_cast<int>(ref.size());
  for (int k = 0; k < 4; ++k) {
    if (cc[k].firm) continue;
    const OutlineRecord& n = cur[static_cast<size_t>(cc[k].record)];
    const OutlineRecord& m = ref[static_cast<size_t>(rcc[k].record)];
    const OutlineRecord& before = ref[static_cast<size_t>(Before(rcc[k].record, rCount))];
    const float a = Direction(n.start, n.end);
    const float b = Direction(before.start, m.start);
    const float c = Direction(m.start, m.end);
    if (AngleBetween(a, b) < AngleBetween(a, c)) rcc[k].record = Before(rcc[k].record, rCount);
  }
  for (int k = 0; k < 4; ++k) {
    const int next = (k + 1) % 4;
    const bool alongX = k % 2 == 0;  // sides 1-2 and 3-4 run along x, 2-3 and 4-1 along y
    PairSide(cur, ref, MakeSide(cur, cc[k].record, cc[next].record, alongX),
             MakeSide(ref, rcc[k].record, rcc[next].record, alongX), pairs);
  }
  return pairs;
}

void CGradingTool::CopyPointRulesFromReference(CToolController& c, CPatternData& target, int32_t targetLayer,
                                               const CPatternData& reference, int32_t referenceLayer) {
  const std::vector<Pair> pairs = PairOutlineVertices(target, targetLayer, reference, referenceLayer);
  if (pairs.empty()) return;
  const CPieceTable& tt = target.GetPieceTable();
  const CPieceTable& rt = reference.GetPieceTable();
  const int tc = tt.GetPieceCount(), rc = rt.GetPieceCount();
  std::vector<float> tv(static_cast<size_t>(2 * tc)), rv(static_cast<size_t>(2 * rc));
  const CGradingKindScope kind(0);
  for (const Pair& p : pairs) {
    const int32_t point = StartPoint(target, tt.GetCurrentPiece(), p.first);
    const int32_t partner = StartPoint(reference, rt.GetCurrentPiece(), p.second);
    if (point == 0 || partner == 0) continue;
    CopyPointGrading(c, target, point, reference, partner, g_sysAttr.m_words[kWordSeveral], tv.data(), tc,
                     tt.GetPieceIndex(tt.GetCurrentPiece()), rv.data(), rc, rt.GetPieceIndex(rt.GetCurrentPiece()));
  }
}
