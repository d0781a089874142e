// Dart moves: the picks of the ratio move, and the moves themselves, by ratio, by
// equal division and to given lines. The geometry is iterated on a working chain of
// points; the pattern's elements are moved, strip by strip, with the cut-side
// transform only once it has converged.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "control/ToolGeometry.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/DartMoveChain.h"
#include "tools/pattern/NotchSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr int16_t kNumberClass = 7;     // a ratio or a count: a plain number or a formula
constexpr float kNarrowestDart = 0.02f;
constexpr int kMaxDivisions = 30;
constexpr float kAtEnd = 0.005f;        // another element's end this near meets a slash line
constexpr float kLooseTolerance = 0.5f;  // given lines, or a last line that is the first line

FPoint EndNearer(CGeoRef element, CGeoRef ref) {
  const float zero = 0;
  return PointOfRef(g_geometry.PointAtDistance(element, &zero, ref));
}
FPoint EndAwayFrom(CGeoRef element, CGeoRef ref) {
  const float length = g_geometry.GetLength(element);
  return PointOfRef(g_geometry.PointAtDistance(element, &length, ref));
}
CGeoRef PointRef(FPoint p) { return g_geometry.MakePoint(&p.x, &p.y); }
// An element's own first point (a pick's start point is where it was clicked).
CGeoRef FirstPoint(CGeoRef element) {
  const std::vector<FPoint> v = ComponentVertices(g_geometry, element);
  return v.empty() ? CGeoRef{} : PointRef(v.front());
}
CGeoRef One(CGeoRef r) { return g_geometry.MakeCompositeFromArray(&r, 1); }

// The position of the drawing state's current size in the command's size list.
int SizePositionInList(CToolController& c) {
  CIntArray sizes;
  c.GetApplySizes(sizes);
  const int32_t current = g_drawState.GetCurrentSize();
  for (int i = 0; i < sizes.GetSize(); ++i)
    if (sizes.GetAt(i) == current) return i;
  return -1;
}

// Whether another element of the piece has an end at p.
bool OtherElementEndsAt(CToolController& c, int32_t self, FPoint p) {
  CPatternData* data = c.GetPatternData();
  if (data == nullptr) return false;
  const int32_t piece = GetElementIdPiece(self);
  for (int32_t n = 1; n <= data->GetMaxElementNumber(); ++n) {
    const int32_t id = PackElementId(n, piece, 0);
    if (n == GetElementIdNumber(self)) continue;
    CShape shape;
    if (c.GetElement(id, shape) == 0 || shape.GetType() <= 0 || shape.GetType() == kGeomTwoArmMark) continue;
    const std::vector<FPoint> v = ShapeVertices(shape);
    if (v.size() < 2) continue;
    if (PointGap(v.front(), p) <= kAtEnd || PointGap(v.back(), p) <= kAtEnd) return true;
  }
  return false;
}

// Every component of `r` whose tag names element `id`.
void DeleteElement(CToolController& c, int32_t id) {
  CShape shape;
  if (id == 0 || c.GetElement(id, shape) == 0 || shape.GetType() <= 0) return;
  c.GetModel()->DeleteElementCascade(c.GetPainter(), id);
}

// The strips' corners as the preview draws them: opening k between entry k's B side
// and entry k + 1's A side.
std::vector<float> OpeningQuads(DartChain& chain, size_t firstEntry, size_t count) {
  std::vector<float> q;
  for (size_t k = firstEntry; k < firstEntry + count && k + 1 < chain.Entries(); ++k) {
    const FPoint corners[4] = {chain.OuterB(k), chain.InnerB(k), chain.OuterA(k + 1), chain.InnerA(k + 1)};
    for (const FPoint& p : corners) q.insert(q.end(), {p.x, p.y});
  }
  return q;
}

}  // namespace

// ---- the picks of the ratio move

int16_t CPatternTool::AddDartMovePick(CToolController& c, int16_t mode, CGeoRef* refs) {
  if (mode == 1) {
    CIntArray sizes;
    c.GetApplySizes(sizes);
    if (SizePositionInList(c) == 0 || m_dartTable.empty()) m_dartTable.assign(static_cast<size_t>(sizes.GetSize()), CDartMoveRecord{});
    return 0;
  }
  if ((mode != 2 && mode != 3) || refs == nullptr) return 1;
  const int at = SizePositionInList(c);
  if (at < 0 || static_cast<size_t>(at) >= m_dartTable.size()) return 1;
  CDartMoveRecord& r = m_dartTable[static_cast<size_t>(at)];
  const int16_t e = r.entryCount;
  // What a pick that does not fit answers: 1 while nothing is picked, else 0.
  const int16_t refused = e == 0 ? 1 : 0;
  // A record holds 20 entries and 10 darts; a dart also needs the slot after its entry.
  if (e >= CDartMoveRecord::kMaxEntries) return refused;
  if (mode == 2) {
    const CGeoRef dart = PickedElements(refs[1]);
    if (CGeometryEngine::GetComponentCount(dart) != 2 || r.dartCount >= CDartMoveRecord::kMaxDarts) return refused;
    const CGeoRef l1 = g_geometry.GetComponents(dart, 1, 1);
    const CGeoRef l2 = g_geometry.GetComponents(dart, 2, 2);
    const CGeoRef apex = g_geometry.Intersect(l1, l2, FirstPoint(l1));
    if (apex.IsEmpty()) return refused;
    r.elements[e] = l1;
    r.elements[e + 1] = l2;
    CDartMoveRecord::Entry& entry = r.entries[e];
    entry.innerA = EndNearer(l1, apex);
    entry.outerA = EndAwayFrom(l1, PointRef(entry.innerA));
    entry.innerB = EndNearer(l2, apex);
    entry.outerB = EndAwayFrom(l2, PointRef(entry.innerB));
    r.origins[e][0] = entry.outerA;
    r.origins[e][1] = entry.innerA;
    r.dartIndex[r.dartCount++] = e;
    r.ratios[e] = g_geometry.EvalTextValue(&c, kNumberClass, refs[2]);
  } else {
    const CGeoRef slash = PickedElements(refs[4]);
    if (CGeometryEngine::GetComponentCount(slash) != 1) return refused;
    const CGeoRef s = g_geometry.GetComponents(slash, 1, 1);
    const std::vector<FPoint> v = ComponentVertices(g_geometry, s);
    if (v.size() < 2) return refused;
    r.elements[e] = s;
    const FPoint inner = OtherElementEndsAt(c, TaggedId(s), v.back()) ? v.back() : v.front();
    CDartMoveRecord::Entry& entry = r.entries[e];
    entry.innerA = EndNearer(s, PointRef(inner));
    entry.outerA = EndAwayFrom(s, PointRef(inner));
    entry.outerB = entry.outerA;
    entry.innerB = entry.innerA;
    r.origins[e][0] = entry.outerA;
    r.origins[e][1] = entry.innerA;
    r.ratios[e] = g_geometry.EvalTextValue(&c, kNumberClass, refs[5]);
  }
  r.ratioSum += r.ratios[e];
  r.entryCount = static_cast<int16_t>(e + 1);
  return 0;
}

// ---- the size loop

int16_t CPatternTool::MoveDart(CToolController& c, int16_t mode, CGeoRef* refs) {
  if (refs == nullptr || c.GetModel() == nullptr || (mode != 1 && mode != 3 && mode != 4)) return 1;
  bool moved = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef outline = PieceTags(c, refs[0], i, piece);
    if (mode == 1) {
      moved = MoveDartByRatio(c, outline) == 0 || moved;
    } else {
      CGeoRef picks[5] = {outline, PieceTags(c, refs[1], i, piece), PieceTags(c, refs[2], i, piece),
                          PieceTags(c, refs[3], i, piece),
                          mode == 3 ? PieceInput(refs[4], i) : PieceTags(c, refs[4], i, piece)};
      moved = MoveDartToLines(c, mode, picks) == 0 || moved;
    }
    sizes.Leave();
  }
  // A size that could not be moved is passed over; nothing moved in any is a failure.
  return moved ? 0 : 1;
}

// ---- by ratio

int16_t CPatternToolCore::MoveDartByRatio(CToolController& c, CGeoRef outline) {
  const int at = SizePositionInList(c);
  if (at < 0 || static_cast<size_t>(at) >= m_dartTable.size()) return 1;
  CDartMoveRecord& r = m_dartTable[static_cast<size_t>(at)];
  if (r.entryCount < 1 || r.entryCount > CDartMoveRecord::kMaxEntries || std::fabs(r.ratioSum) < 0.0001f) return 1;
  const size_t entries = static_cast<size_t>(r.entryCount);
  const size_t n = entries - 1;

  // The iteration works on a copy: a move that fails leaves the record as picked.
  DartChain chain;
  for (size_t j = 0; j < entries; ++j) {
    const CDartMoveRecord::Entry& e = r.entries[j];
    chain.p.insert(chain.p.end(), {e.outerA, e.innerA, e.outerB, e.innerB});
  }
  std::vector<int> darts;
  for (int16_t k = 0; k < std::min<int16_t>(r.dartCount, CDartMoveRecord::kMaxDarts); ++k)
    darts.push_back(r.dartIndex[k]);
  const std::vector<float> ratios(r.ratios, r.ratios + entries);
  const FPoint p0 = chain.OuterA(0), p2 = chain.OuterB(n), p3 = chain.InnerB(n);
  if (!IterateRatioChain(chain, darts, ratios, r.ratioSum)) return 1;

  if (c.IsCurrentPieceShown() && n > 0) {
    const std::vector<float> quads = OpeningQuads(chain, 0, n);
    DrawQuadOutlines(c.GetPainter(), quads.data(), static_cast<int16_t>(n), 7);
    DrawQuadOutlines(c.GetPainter(), quads.data(), static_cast<int16_t>(n), 0);
  }

  // The side point: just outside the first outer point, away from the second entry.
  const FPoint away = entries > 1 ? r.origins[1][0] : r.origins[0][1];
  const FPoint h{p0.x < away.x ? p0.x - 0.1f : p0.x + 0.1f, p0.y < away.y ? p0.y - 0.1f : p0.y + 0.1f};
  const bool lastIsDart = darts.size() > 0 && static_cast<size_t>(darts.back()) == n;
  const auto cutOf = [&](size_t slot) { return One(r.elements[slot]); };

  // The first part stays; the cut's copy on it is not wanted.
  const float none = 0;
  TransformCutSide(c, r.origins[0][0], r.origins[0][0], &none, outline, cutOf(0), h, h, 1);
  CGeoRef working = m_keptRefs;
  if (const uint16_t made = CGeometryEngine::GetComponentCount(m_movedRefs); made > 0)
    DeleteElement(c, TaggedId(g_geometry.GetComponents(m_movedRefs, made, made)));
  size_t nextDart = 0;
  for (size_t j = 0; j <= n; ++j) {
    const float turn =
        DirectionDeg(chain.InnerA(j), chain.OuterA(j)) - DirectionDeg(r.origins[j][1], r.origins[j][0]);
    TransformCutSide(c, r.origins[j][0], chain.OuterA(j), &turn, working, cutOf(j), h, h, 1);
    working = m_keptRefs;
    if (nextDart < darts.size() && static_cast<size_t>(darts[nextDart]) == j) {
      // The closed dart's first leg goes, with the copy of it this cut made and the
      // pieces of it the cuts left in the outline.
      for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(m_movedRefs); ++k)
        DeleteElement(c, TaggedId(g_geometry.GetComponents(m_movedRefs, k, k)));
      const int32_t leg = TaggedId(r.elements[j]);
      for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(working); ++k) {
        const int32_t id = TaggedId(g_geometry.GetComponents(working, k, k));
        if (id != leg && GetElementIdNumber(id) == GetElementIdNumber(leg)) DeleteElement(c, id);
      }
      DeleteElement(c, leg);
      ++nextDart;
    }
  }
  const float lastTurn = DirectionDeg(chain.InnerB(n), chain.OuterB(n)) - DirectionDeg(p3, p2);
  const size_t lastSlot = lastIsDart ? n + 1 : n;
  TransformCutSide(c, p2, chain.OuterB(n), &lastTurn, working, cutOf(lastSlot), h, h, 1);
  DeleteElement(c, TaggedId(r.elements[lastSlot]));

  r.entryCount = 0;
  r.dartCount = 0;
  r.ratioSum = 0;
  std::fill(std::begin(r.dartIndex), std::end(r.dartIndex), int16_t{0});
  return 0;
}

// ---- by division lines

int16_t CPatternToolCore::MoveDartToLines(CToolController& c, int16_t mode, CGeoRef* picks) {
  CGeoRef working = picks[0];
  const CGeoRef f = g_geometry.GetComponents(picks[1], 1, 1);
  const CGeoRef a = g_geometry.GetComponents(picks[2], 1, 1);
  const CGeoRef b = g_geometry.GetComponents(picks[2], 2, 2);
  const CGeoRef edge = g_geometry.GetComponents(picks[3], 1, 1);
  if (CGeometryEngine::GetComponentCount(working) == 0 || f.IsEmpty() || a.IsEmpty() || b.IsEmpty() || edge.IsEmpty())
    return 1;
  const int n = mode == 3 ? static_cast<int>(g_geometry.EvalTextValue(&c, kNumberClass, picks[4]))
                          : CGeometryEngine::GetComponentCount(picks[4]);
  if (n < 1 || n > kMaxDivisions) return 1;

  const CGeoRef apexRef = g_geometry.Intersect(a, b, FirstPoint(a));
  if (apexRef.IsEmpty()) return 1;
  const FPoint apex = PointOfRef(apexRef);
  const FPoint a1 = EndAwayFrom(a, apexRef);
  const FPoint b1 = EndAwayFrom(b, apexRef);
  const float width = PointGap(a1, b1);
  if (width < kNarrowestDart) return 1;
  const CGeoRef cornerRef = g_geometry.Intersect(f, edge, FirstPoint(f));
  if (cornerRef.IsEmpty()) return 1;
  const FPoint corner = PointOfRef(cornerRef);
  const FPoint e3 = EndNearer(edge, PointRef(a1));
  const CGeoRef part = g_geometry.GetSubElement(edge, cornerRef, cornerRef, PointRef(e3), PointRef(e3));

  // The division lines: drawn at equal steps from the first leg to the edge's part,
  // or the picked ones.
  std::vector<CGeoRef> lines;
  if (mode == 3) {
    // Drawn here, inserted only once the move has converged: a size that cannot be
    // moved keeps no stray lines.
    if (part.IsEmpty()) return 1;
    const float lenA = g_geometry.GetLength(a), lenP = g_geometry.GetLength(part);
    for (int k = 1; k <= n; ++k) {
      const float share = static_cast<float>(n + 1 - k) / static_cast<float>(n + 1);
      const float onA = lenA * share, onP = lenP * share;
      lines.push_back(g_geometry.MakeLine(g_geometry.PointAtDistance(a, &onA, PointRef(a1)),
                                          g_geometry.PointAtDistance(part, &onP, PointRef(e3))));
    }
  } else {
    for (int k = 1; k <= n; ++k)
      lines.push_back(g_geometry.GetComponents(picks[4], static_cast<uint16_t>(k), static_cast<uint16_t>(k)));
  }

  // Which end of the first leg the strips turn about.
  FPoint pivot = apex;
  FPoint q0 = EndNearer(a, apexRef);
  const FPoint firstStart = PointOfRef(FirstPoint(lines.front()));
  const FPoint lastStart = PointOfRef(FirstPoint(lines.back()));
  if (PointGap(firstStart, q0) > PointGap(lastStart, q0)) pivot = q0 = a1;

  // Each line's inner end meets the first leg; a line that misses it takes the end
  // nearer the leg's course.
  DivisionInput in;
  in.corner = corner;
  in.apex = apex;
  in.e3 = e3;
  in.a1 = a1;
  in.q0 = q0;
  in.b1 = b1;
  in.width = width;
  const std::vector<FPoint> legCourse = ComponentVertices(g_geometry, a);
  for (const CGeoRef& line : lines) {
    const std::vector<FPoint> v = ComponentVertices(g_geometry, line);
    if (v.size() < 2) return 1;
    FPoint s = v.front(), e = v.back();
    const CGeoRef crossing = g_geometry.Intersect(line, a, g_geometry.MidPoint(a));
    if (!crossing.IsEmpty()) {
      const FPoint x = PointOfRef(crossing);
      if (PointGap(e, x) < PointGap(s, x)) std::swap(s, e);
    } else if (FootOnPolyline(legCourse, e).distance < FootOnPolyline(legCourse, s).distance) {
      std::swap(s, e);
    }
    in.inner.push_back(s);
    in.outer.push_back(e);
  }
  if (mode == 4 || TaggedId(lines.back()) == TaggedId(f)) in.tolerance = kLooseTolerance;

  std::vector<float> amounts(static_cast<size_t>(n), width / static_cast<float>(n + 1));
  DartChain chain;
  if (!IterateDivisionChain(in, chain, amounts)) return 1;
  if (mode == 3) {
    const CIntArray none;
    const CGeoRef made = g_geometry.AddComponentsToPattern(
        none, &c, g_geometry.MakeCompositeFromArray(lines.data(), static_cast<int16_t>(lines.size())), none);
    if (CGeometryEngine::GetComponentCount(made) != static_cast<uint16_t>(n)) return 1;
    for (int k = 1; k <= n; ++k) {
      lines[static_cast<size_t>(k - 1)] = g_geometry.GetComponents(made, static_cast<uint16_t>(k), static_cast<uint16_t>(k));
      working = g_geometry.AppendElement(working, lines[static_cast<size_t>(k - 1)]);
    }
  }
  if (c.IsCurrentPieceShown()) {
    const std::vector<float> quads = OpeningQuads(chain, 0, static_cast<size_t>(n));
    DrawQuadOutlines(c.GetPainter(), quads.data(), static_cast<int16_t>(n), 5);
    DrawQuadOutlines(c.GetPainter(), quads.data(), static_cast<int16_t>(n), 0);
  }

  // The part beyond the first line stays; each strip then moves with its chain entry.
  const float none = 0;
  TransformCutSide(c, {0, 0}, {0, 0}, &none, working, One(f), a1, pivot, 2);
  working = m_movedRefs;
  for (int j = 0; j < n; ++j) {
    const size_t k = static_cast<size_t>(j);
    const float turn = DirectionDeg(chain.OuterB(k), chain.InnerB(k)) - DirectionDeg(in.outer[k], in.inner[k]);
    TransformCutSide(c, in.outer[k], chain.OuterB(k), &turn, working, One(lines[k]), q0, pivot, 1);
    working = m_keptRefs;
  }
  const size_t last = static_cast<size_t>(n);
  const float turn =
      DirectionDeg(chain.OuterA(last), chain.InnerA(last)) - DirectionDeg(in.outer[last - 1], in.inner[last - 1]);
  TransformCutSide(c, in.outer[last - 1], chain.OuterA(last), &turn, working, One(lines.back()), b1, pivot, 1);
  if (!(mode == 4 && TaggedId(lines.back()) == TaggedId(f))) DeleteElement(c, TaggedId(lines.back()));
  return 0;
}
