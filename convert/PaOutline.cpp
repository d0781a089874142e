/*
 * Joins the lines, arcs, curves and polylines of a layer piece into closed chains, stores these as
 * id lists and element links, and fastens two-arm marks to nearby elements. A first chain is
 * sought among all candidates, a second among those it leaves; a lone chain counts as the net
 * line. Marks come last, because tying one writes ids into links the chains have just received. A
 * mark is changed in a local record and stored only by WriteMark, so one without a host stays as
 * it was. A shorter pass skips the chains and only attaches marks.
 */
#include "convert/PaOutline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "base/PointInPolygon.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "draw/ViewTransform.h"
#include "geometry/GeometryEngine.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"

namespace {

constexpr float kSearchHalfWidth = 0.05f;
constexpr float kEndTolerance = 0.01f;
constexpr float kArcShortestChord = 0.05f;
constexpr float kCarryLength = 5.0f;
constexpr int16_t kTiedEnd = 3;

// A range test: it relies on the kind numbers from line to polyline being consecutive, and a kind
// numbered between them would be accepted too.
bool IsCandidate(int type) { return type >= kGeomLine && type <= kGeomPolyline; }

bool CandidatePoints(const CShape& e, CPointArray* out) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (e.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return false;
  int count = 0;
  // Only curves and polylines carry a point count, as the first 16-bit word of their second block.
  // For lines and arcs the count stays 0.
  if (type == kGeomSmoothCurve || type == kGeomPolyline) count = second ? *static_cast<int16_t*>(second.get()) : 0;
  if (type == kGeomArc) {
    const float* a = points.get();
    const double s = a[3] * 0.017453292519943295, t = a[4] * 0.017453292519943295;
    // The chord comes from the radius a[2] and the angles a[3] and a[4] in degrees. Radius 1 from
    // 0 to 90 gives 1.41 and passes; radius 1 over 2 degrees gives 0.035 and is refused. A full
    // turn also ends where it starts, so its chord is near 0.
    const double chord = std::hypot(a[2] * (std::cos(t) - std::cos(s)), a[2] * (std::sin(t) - std::sin(s)));
    // Written as a negated comparison so that a NaN chord is refused as well.
    if (!(chord > kArcShortestChord)) return false;
  }
  // Success implies at least one point, which is why callers read the first and last point of a
  // list without testing its size.
  return GetPrimitiveOutlinePoints(type, points.get(), count, out) == 0 && out->GetSize() > 0;
}

// The two vectors run in parallel. A negative id means the chain passes through that element from
// its end to its start.
struct CChain {
  std::vector<CPieceElement*> elements;  // in chain order
  std::vector<int32_t> ids;             // signed element numbers
};

// The closed chain of the candidates, checked against the lists outside it: false
// when there is no closed chain (*outside false) or a list outside it leaves it
// (*outside true).
bool FindChain(const std::vector<CPieceElement*>& candidates, CChain* chain, bool* outside) {
  *outside = false;
  // The lists are held by pointer because the set stores their addresses, which must not move
  // while this vector grows. An element without points is left out of both vectors, so lists[i]
  // belongs to owners[i].
  std::vector<std::unique_ptr<CPointArray>> lists;
  std::vector<CPieceElement*> owners;
  FPoint corner{0, 0};
  bool first = true;
  for (CPieceElement* e : candidates) {
    auto list = std::make_unique<CPointArray>();
    if (!CandidatePoints(*e, list.get())) continue;
    for (int k = 0; k < list->GetSize(); ++k) {
      const FPoint& p = (*list)[k];
      if (first) corner = p;
      first = false;
      // The corner takes the smallest x and the smallest y separately, so it need not be a point
      // of any list: (2,5) and (4,1) give (2,1).
      corner.x = std::min(corner.x, p.x);
      corner.y = std::min(corner.y, p.y);
    }
    lists.push_back(std::move(list));
    owners.push_back(e);
  }
  if (lists.empty()) return false;
  // The chainer edits its lists: the polygon is made from copies.
  std::vector<CPointArray> kept;
  for (const auto& l : lists) kept.push_back(*l);
  CObjectSet set;
  for (const auto& l : lists) set.AddUnique(l.get());
  std::vector<int32_t> order(lists.size(), 0);
  int count = 0;
  if (ChainSegmentsToOutline(set, corner, order.data(), &count) != 0 || count < 1) return false;

  std::vector<FPoint> polygon;
  std::vector<bool> inChain(lists.size(), false);
  for (int k = 0; k < count; ++k) {
    const int32_t entry = order[static_cast<size_t>(k)];
    // Chain entries are list numbers counted from 1, with the direction as their sign: -3 stands
    // for lists[2] read from its last point to its first. An entry of 0 or beyond the lists
    // rejects the whole chain.
    const size_t i = static_cast<size_t>(std::abs(entry) - 1);
    if (entry == 0 || i >= lists.size()) return false;
    inChain[i] = true;
    const CPointArray& l = kept[i];
    // Neighbouring lists share their joint, so the last point so far is dropped before the next
    // list repeats it. Lists of 3, 2 and 4 points make a polygon of 7. The final point is kept and
    // closes the polygon.
    if (!polygon.empty()) polygon.pop_back();
    for (int j = 0; j < l.GetSize(); ++j) polygon.push_back(l[entry > 0 ? j : l.GetSize() - 1 - j]);
  }
  // Each list outside the chain is judged by its two end points alone. An end on the outline
  // counts as not outside; one end outside is enough to reject the chain.
  for (size_t i = 0; i < kept.size(); ++i) {
    if (inChain[i]) continue;
    const CPointArray& l = kept[i];
    const int n = static_cast<int>(polygon.size());
    if (ClassifyClosedOutline(l[0], polygon.data(), n) == 0 ||
        ClassifyClosedOutline(l[l.GetSize() - 1], polygon.data(), n) == 0) {
      *outside = true;
      return false;
    }
  }
  // The result is filled only after the checks have passed, so a false return leaves the caller's
  // chain untouched.
  for (int k = 0; k < count; ++k) {
    const int32_t entry = order[static_cast<size_t>(k)];
    CPieceElement* e = owners[static_cast<size_t>(std::abs(entry) - 1)];
    chain->elements.push_back(e);
    chain->ids.push_back(entry > 0 ? e->m_elementNumber : -e->m_elementNumber);
  }
  return true;
}

// Elements are matched by address, and those that remain keep their order.
void Remove(std::vector<CPieceElement*>& from, const std::vector<CPieceElement*>& these) {
  from.erase(std::remove_if(from.begin(), from.end(),
                            [&](CPieceElement* e) { return std::find(these.begin(), these.end(), e) != these.end(); }),
             from.end());
}

// ---- mark attachment

struct CMarkState {
  CPieceElement* mark;
  // A working copy of the mark's record. Attach and Tie change only this copy and the point below;
  // nothing reaches the element until WriteMark.
  uint8_t rec[Mark37Rec::kSize] = {};
  FPoint point;
};

bool ReadMark(CPieceElement* mark, CMarkState* m) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (mark->CopyPoints(&type, points.out(), second.out()) != 0 || !second || type != kGeomTwoArmMark) return false;
  m->mark = mark;
  std::memcpy(m->rec, second.get(), Mark37Rec::kSize);
  // The mark's place is read from the anchor in its record, not from its point block. WriteMark
  // sets both, which keeps them equal.
  m->point = {RecF32(m->rec, Mark37Rec::kAnchor), RecF32(m->rec, Mark37Rec::kAnchor + 4)};
  return true;
}

void WriteMark(CMarkState& m) {
  RecSetF32(m.rec, Mark37Rec::kAnchor, m.point.x);
  RecSetF32(m.rec, Mark37Rec::kAnchor + 4, m.point.y);
  const float p[2] = {m.point.x, m.point.y};
  m.mark->SetGeometry(kGeomTwoArmMark, p, m.rec);
}

// The element's geometry against the search square, as the painter clips it: its
// box first, then the course it draws, each through a view clipped to the square.
bool TouchesSquare(CPieceElement& e, const FPoint& at) {
  const float square[4] = {at.x - kSearchHalfWidth, at.y - kSearchHalfWidth, at.x + kSearchHalfWidth,
                           at.y + kSearchHalfWidth};
  CViewTransform view;
  view.SetClipBox(square);
  view.EnableClipBox(2);
  // The bounds are refreshed first, because the box read next decides whether the costlier course
  // is looked at.
  e.UpdateBounds();
  const CBoundBox& box = e.GetBox();
  const float bounds[4] = {box.xmin, box.ymin, box.xmax, box.ymax};
  if (box.IsEmpty() || view.ClassifyBox(bounds) == kClassOutside) return false;
  CPointArray course;
  if (!CandidatePoints(e, &course)) return e.GetType() == kGeomArc;  // a tiny arc: its box alone
  // The extra k == 0 condition gives a course of a single point one turn, as a segment of zero
  // length from that point to itself.
  for (int k = 0; k + 1 < course.GetSize() || k == 0; ++k) {
    const FPoint& a = course[k];
    const FPoint& b = course[std::min(k + 1, course.GetSize() - 1)];
    float segment[4] = {a.x, a.y, b.x, b.y};
    if (view.ClipSegment(segment) != kClassOutside) return true;
  }
  return false;
}

// The nearest point of the element to p; false when none can be found.
bool NearestOn(CPieceElement& e, const FPoint& p, bool smoothCurves, FPoint* out) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (e.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return false;
  int count = type == kGeomLine ? 2 : 1;
  if (type == kGeomSmoothCurve || type == kGeomPolyline) count = second ? *static_cast<int16_t*>(second.get()) : 0;
  // Declared outside the branch because geometry may point into it until the end of the function.
  std::vector<FPoint> smooth;
  const void* geometry = points.get();
  int measured = type;
  if (type == kGeomSmoothCurve && smoothCurves) {
    // The buffer allows 8 points for each control point and 8 more: 4 control points reserve 40.
    // The curve is then measured as a polyline through the smoothed points.
    smooth.resize(static_cast<size_t>(count) * 8 + 8);
    int n = 0;
    if (SmoothCurve(3, reinterpret_cast<const FPoint*>(points.get()), count, smooth.data(), &n) != 0) return false;
    geometry = smooth.data();
    count = n;
    measured = kGeomPolyline;
  }
  // An arc takes the foot as it comes, with none of the vertex fallback used for the other kinds.
  if (measured == kGeomArc) return NearestPointOnElement(kGeomArc, p, geometry, 1, out), true;
  // The output is written only when a foot falls on a segment.
  FPoint foot{std::nanf(""), std::nanf("")};
  NearestPointOnElement(measured, p, geometry, count, &foot);
  if (!std::isnan(foot.x)) {
    *out = foot;
    return true;
  }
  // No foot on a segment: the nearest vertex.
  const auto* v = static_cast<const FPoint*>(geometry);
  // A curve or polyline whose count block is absent has a count of 0 and ends here without a
  // point.
  if (count < 1) return false;
  float best = -1;
  for (int k = 0; k < count; ++k) {
    const float d = std::hypot(v[k].x - p.x, v[k].y - p.y);
    if (best < 0 || d < best) {
      best = d;
      *out = v[k];
    }
  }
  return true;
}

struct CHit {
  // Null means that nothing was found; the point below has a meaning only when this is set.
  CPieceElement* element = nullptr;
  FPoint foot;
};

CHit NearestElement(const std::vector<CPieceElement*>& set, const FPoint& p, bool smoothCurves) {
  CHit hit;
  // Starting from the limit rather than from "none yet" makes the search refuse anything 0.05 or
  // farther away. The comparison is strict, so of two equally near elements the earlier one in the
  // set wins.
  float best = kSearchHalfWidth;
  for (CPieceElement* e : set) {
    if (!TouchesSquare(*e, p)) continue;
    FPoint foot;
    if (!NearestOn(*e, p, smoothCurves, &foot)) continue;
    float d = 0;
    CalcDistance(p, foot, &d);
    if (d < best) {
      best = d;
      hit = {e, foot};
    }
  }
  return hit;
}

int32_t IdOf(const CPieceElement& e, int32_t piece) { return PackElementId(e.m_elementNumber, piece, 0); }

// Nothing in the mark changes unless a position along the host is found. With `ends`, a point
// within 0.01 of an end on both axes is stored as distance 0 or the full length, though the point
// itself is kept as given. The first id names the host, the second the mark itself.
bool Attach(CMarkState& m, const CPieceElement& host, int32_t piece, const FPoint& at, bool ends) {
  float position = 0;
  if (!PositionAlongElement(host, at, ends ? kEndTolerance : 0.0f, &position)) return false;
  m.point = at;
  RecSetF32(m.rec, Mark37Rec::kDistance, position);
  RecSetI16(m.rec, Mark37Rec::kEnd, 1);
  RecSetI32(m.rec, Mark37Rec::kId1, IdOf(host, piece));
  RecSetI32(m.rec, Mark37Rec::kId2, IdOf(*m.mark, piece));
  return true;
}

// The single-point crossing of the line from `from` along the mark's direction
// (5.0 long, both extended) with the elements of `set` nearest `from`.
CHit CarryOver(const std::vector<CPieceElement*>& set, const FPoint& from, const uint8_t* rec) {
  CHit hit;
  const FPoint v{RecF32(rec, Mark37Rec::kV1), RecF32(rec, Mark37Rec::kV1 + 4)};
  SegmentRecord seg;
  if (MakeSegment(from, {from.x + v.x, from.y + v.y}, &seg) < 0) return hit;
  FPoint to;
  // The segment starts at `from`, so that is its nearer end and the new point lies 5.0 along the
  // direction, whatever the length of the stored vector.
  PointAtDistanceFromNearerEnd(seg, from, kCarryLength, &to);
  float best = -1;
  for (CPieceElement* n : set) {
    CPoolScope scope(g_geometry);
    const CGeoRef line = g_geometry.MakeLineXY(&from.x, &from.y, &to.x, &to.y);
    const CGeoRef other = g_geometry.MakeElementFromShape(*n);
    if (other.kind == 0) continue;
    const CGeoRef fromRef = g_geometry.MakePoint(&from.x, &from.y);
    const CGeoRef cross = g_geometry.IntersectExtended(0, line, 0, other, fromRef);
    int16_t kind = 0;
    void* counts = nullptr;
    float* points = nullptr;
    g_geometry.ExpandElement(cross, &kind, &counts, &points);
    // Only a crossing that is a single point counts. Its distance has no sign, so a crossing
    // behind `from` competes equally with one ahead.
    if (kind == 1 && points != nullptr) {
      const FPoint i{points[0], points[1]};
      const float d = std::hypot(i.x - from.x, i.y - from.y);
      if (best < 0 || d < best) {
        best = d;
        hit = {n, i};
      }
    }
    // The expanded blocks belong to this function and are freed whether or not the crossing was
    // used. The `continue` above comes before they exist.
    FreeMem(counts);
    FreeMem(points);
  }
  return hit;
}

// The mark carried to the second outline at `second`; the two outline elements name
// each other: the cut element's kind-39 link its net element, the net element's
// kind-38 link the cut element at offset 6.
void Tie(CMarkState& m, const FPoint& second, CPieceElement& cut, CPieceElement& net, int32_t piece) {
  RecSetF32(m.rec, Mark37Rec::kP2, second.x);
  RecSetF32(m.rec, Mark37Rec::kP2 + 4, second.y);
  // The second arm takes over the first arm's direction and length, so both ends of the tied mark
  // share them.
  std::memcpy(m.rec + Mark37Rec::kV2, m.rec + Mark37Rec::kV1, 8);
  std::memcpy(m.rec + Mark37Rec::kLength2, m.rec + Mark37Rec::kLength1, 4);
  std::memcpy(m.rec + 52, m.rec + 48, 4);
  RecSetI16(m.rec, Mark37Rec::kArm2, kTiedEnd);
  HeapBlock<void> link;
  uint8_t cutLink[LinkRec::kSize39] = {};
  // An existing link of the right kind is copied before its id is replaced, so its other fields
  // survive. When several marks tie the same element, the id written last remains.
  if (cut.GetLink(link.out()) == kLinkOutline && link) std::memcpy(cutLink, link.get(), sizeof cutLink);
  RecSetI32(cutLink, 0, IdOf(net, piece));
  cut.SetLink(kLinkOutline, cutLink);
  HeapBlock<void> netLinkBlock;
  uint8_t netLink[LinkRec::kSize38] = {};
  if (net.GetLink(netLinkBlock.out()) == kLinkAttach && netLinkBlock)
    std::memcpy(netLink, netLinkBlock.get(), sizeof netLink);
  RecSetI32(netLink, LinkRec::kId1, IdOf(cut, piece));
  net.SetLink(kLinkAttach, netLink);
}

void AttachPa1Mark(CPieceElement* mark, int32_t piece, const std::vector<CPieceElement*>& cut,
                   const std::vector<CPieceElement*>& net, const std::vector<CPieceElement*>& others) {
  CMarkState m;
  if (!ReadMark(mark, &m)) return;
  const CHit c = NearestElement(cut, m.point, true);
  if (c.element != nullptr) {
    const CHit e = CarryOver(net, c.foot, m.rec);
    if (e.element != nullptr) {
      // Attach comes before Tie: if no position on the net element is found, the function leaves
      // before either element's link is touched. The net foot becomes the mark's point and the cut
      // foot its second point.
      if (!Attach(m, *e.element, piece, e.foot, true)) return;
      Tie(m, c.foot, *c.element, *e.element, piece);
      WriteMark(m);
      return;
    }
    // No net element is crossed, so the mark is fastened to the cut line alone and no links are
    // written.
    if (Attach(m, *c.element, piece, c.foot, true)) WriteMark(m);
    return;
  }
  // Reached only when no cut element is near. The first set with a hit decides, even if Attach
  // then fails. Without a closed chain, cut and net are empty and `others` holds all the
  // candidates.
  for (const auto* set : {&net, &others}) {
    const CHit h = NearestElement(*set, m.point, true);
    if (h.element == nullptr) continue;
    if (Attach(m, *h.element, piece, h.foot, true)) WriteMark(m);
    return;
  }
}

void AttachPa3Mark(CPieceElement* mark, int32_t piece, const std::vector<CPieceElement*>& net,
                   const std::vector<CPieceElement*>& cut) {
  CMarkState m;
  if (!ReadMark(mark, &m)) return;
  const CHit a = NearestElement(net, m.point, false);
  // The mark's own point is passed instead of the foot found, so the mark does not move; only its
  // position along the net element is recorded.
  if (a.element == nullptr || !Attach(m, *a.element, piece, m.point, false)) return;
  const CHit b = CarryOver(cut, m.point, m.rec);
  if (b.element != nullptr) Tie(m, b.foot, *b.element, *a.element, piece);
  WriteMark(m);
}

template <typename F>
void ForEachLayerPiece(CPatternData& data, F f) {
  const CPieceTable& table = data.GetPieceTable();
  for (int position = 1; position <= table.GetPieceCount(); ++position) {
    const int32_t piece = table.GetPieceIdAt(position);
    for (int32_t layer = 1; layer <= data.GetLayerCount(); ++layer) {
      CLayerPiece* lp = data.FindLayerPiece(piece, layer);
      if (lp != nullptr) f(piece, *lp);
    }
  }
}

void OutlineLayerPiece(CLayerPiece& lp, int32_t piece, bool pa3) {
  std::vector<CPieceElement*> marks, candidates;
  for (int i = 0; i < lp.GetShapeCount(); ++i) {
    CPieceElement* e = lp.GetShapeAt(i);
    if (e == nullptr) continue;
    if (e->GetType() == kGeomTwoArmMark) marks.push_back(e);
    if (IsCandidate(e->GetType())) {
      // Old links are dropped before any chain is sought, so an element that ends up in neither
      // chain carries none.
      e->ClearLink();
      candidates.push_back(e);
    }
  }
  if (candidates.empty()) return;
  CChain cut, net;
  bool outside = false;
  const bool closed = FindChain(candidates, &cut, &outside);
  if (outside) return;  // a line outside the cut line: the piece is left as it is
  std::vector<CPieceElement*> others = candidates;
  if (closed) {
    Remove(others, cut.elements);
    bool netOutside = false;
    // A second chain that fails, or that has a leftover line outside it, only means there is no
    // separate net line; the first chain still stands.
    if (!FindChain(others, &net, &netOutside)) net = CChain{};
    Remove(others, net.elements);
    // With a single chain, that chain becomes the net line and cut is left empty. List 1 is
    // therefore filled for every closed piece, list 2 only when two chains exist.
    if (net.elements.empty()) std::swap(net, cut);
    for (size_t k = 0; k < net.elements.size(); ++k) {
      uint8_t link[LinkRec::kSize38] = {};
      if (!pa3) {
        const size_t n = net.ids.size();
        const int32_t number = net.elements[k]->m_elementNumber;
        size_t at = n;
        bool forwards = false;
        for (size_t i = 0; i < n && at == n; ++i) {
          if (net.ids[i] == number) {
            at = i;
            forwards = true;
          }
        }
        for (size_t i = 0; i < n && at == n; ++i)
          if (net.ids[i] == -number) at = i;
        // The neighbours wrap round the closed chain. For ids {4, -7, 9}, element 4 has 9 before
        // it and 7 after it. Element 7 runs backwards, so its start meets 9 and its end meets 4,
        // and its side is -1.
        const int32_t before = std::abs(net.ids[(at + n - 1) % n]), after = std::abs(net.ids[(at + 1) % n]);
        RecSetI16(link, LinkRec::kSide, forwards ? 1 : -1);
        RecSetI32(link, LinkRec::kId2, number);
        RecSetI32(link, LinkRec::kStartId, forwards ? before : after);
        RecSetI32(link, LinkRec::kEndId, forwards ? after : before);
        RecSetI16(link, LinkRec::kStartKind, 1);
        RecSetI16(link, LinkRec::kEndKind, 1);
      }
      net.elements[k]->SetLink(kLinkAttach, link);
    }
    CIntArray ids;
    for (int32_t id : net.ids) ids.Add(id);
    lp.SetIdList(1, ids);
    if (!cut.elements.empty()) {
      const uint8_t zero[LinkRec::kSize39] = {};
      // The outline link starts as zeros; Tie later enters the net element's id for cut elements
      // that a mark crosses.
      for (CPieceElement* e : cut.elements) e->SetLink(kLinkOutline, zero);
      CIntArray cutIds;
      for (int32_t id : cut.ids) cutIds.Add(id);
      lp.SetIdList(2, cutIds);
    }
  }
  // This must follow the link setup above: Tie edits those links, and setting them afterwards
  // would wipe the ids it stored.
  for (CPieceElement* mark : marks) {
    if (pa3) {
      // Without a closed chain the PA3 marks stay untouched, whereas the PA1 branch still tries
      // all the lines.
      if (closed) AttachPa3Mark(mark, piece, net.elements, cut.elements);
    } else {
      AttachPa1Mark(mark, piece, cut.elements, net.elements, others);
    }
  }
}

}  // namespace

bool PositionAlongElement(const CShape& e, const FPoint& p, float endTolerance, float* position) {
  CPoolScope scope(g_geometry);
  const CGeoRef ref = g_geometry.MakeElementFromShape(e);
  if (ref.kind == 0) return false;
  CGeoRef startRef, endRef;
  FPoint start, end;
  g_geometry.GetEndPoints(ref, &startRef, &endRef, &start, &end);
  if (endTolerance > 0) {
    if (std::fabs(p.x - start.x) < endTolerance && std::fabs(p.y - start.y) < endTolerance) {
      *position = 0;
      return true;
    }
    if (std::fabs(p.x - end.x) < endTolerance && std::fabs(p.y - end.y) < endTolerance) {
      *position = g_geometry.GetLength(ref);
      return true;
    }
  }
  const CGeoRef at = g_geometry.MakePoint(&p.x, &p.y);
  const CGeoRef part = g_geometry.GetSubElement(ref, startRef, startRef, at, at);
  if (part.kind == 0) return false;
  *position = g_geometry.GetLength(part);
  return true;
}

bool PaOutlinePoints(const CShape& shape, CPointArray* out) { return CandidatePoints(shape, out); }

int16_t ClassifyClosedOutline(const FPoint& p, const FPoint* q, int n) {
  // The last point repeats the first, so three points make at most a line out and back, which
  // encloses nothing.
  if (n <= 3) return kPolygonOutside;
  return PointInPolygonByAngles(p, q, n);
}

void RunPaOutlinePass(CPatternData& data, bool pa3) {
  ForEachLayerPiece(data, [&](int32_t piece, CLayerPiece& lp) { OutlineLayerPiece(lp, piece, pa3); });
}

void RunPaFinishingPass(CPatternData& data, bool marksOnly, bool pa3) {
  // With marksOnly set, pa3 has no effect.
  if (marksOnly) {
    RunPaMarkAttachment(data);
  } else {
    RunPaOutlinePass(data, pa3);
  }
}

void RunPaMarkAttachment(CPatternData& data) {
  ForEachLayerPiece(data, [&](int32_t piece, CLayerPiece& lp) {
    std::vector<CPieceElement*> lines;
    std::vector<CPieceElement*> marks;
    for (int i = 0; i < lp.GetShapeCount(); ++i) {
      CPieceElement* e = lp.GetShapeAt(i);
      if (e == nullptr) continue;
      if (IsCandidate(e->GetType())) lines.push_back(e);
      if (e->GetType() == kGeomTwoArmMark) marks.push_back(e);
    }
    for (CPieceElement* mark : marks) {
      CMarkState m;
      if (!ReadMark(mark, &m)) continue;
      // Curves are measured here in their stored form, without smoothing. No link or id list is
      // changed in this pass, only the marks.
      const CHit h = NearestElement(lines, m.point, false);
      if (h.element == nullptr) continue;
      // The point stays where it is; the position is that of the point.
      if (Attach(m, *h.element, piece, m.point, false)) WriteMark(m);
    }
  });
}
