// Cutting a style piece in two along a line: split, trim, classify, allowance, chain.
#include "nesting/PieceCut.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Outline.h"
#include "geometry/GeometryEngine.h"
#include "marker/StylePiece.h"
#include "nesting/ElementOps.h"
#include "pattern/PieceOutline.h"
#include "base/RecordLayout.h"
#include "pattern/Shape.h"
#include "pattern/ShapeList.h"

namespace {

// Cuts a group's outline elements along one of its own elements and fills two style pieces with
// the halves. CutPieceByLine sorts the elements into net and cutting outlines, and each goes
// through the same path: split where the line meets it, trim the line to the outline, and sign
// each element by its side. The cutting outline also gets offset edges; without one it is derived
// from the net parts when an allowance is asked for. The shapes are then handed to the two pieces
// and chained into closed outlines. Side flags must be set before AddCutAllowance, which groups
// the elements by them.
constexpr float kSame = 0.005f;         // coincidence of end points and crossings
constexpr double kNoCrossing = 1000.0;  // a crossing farther from a line end is not its own
constexpr float kShortest = 0.01f;      // an element shorter than this has no direction
constexpr double kTwoPi = 6.283185307179586;

// Where an output element came from (1-based, negative for a split element's second
// half) and how: 1 whole, 2 a half; the sign of the flag is the side (+ left, - right).
struct SideRec {
  int16_t source;
  int16_t flag;
};

// recs[i] describes shapes[i], so whatever adds a shape must add its record in the same order.
struct Outline {
  CShapeList shapes;
  std::vector<SideRec> recs;
};

// Shapes of other types are not split or trimmed against; they travel with the outline as they are
// and are left out of the chaining.
bool IsElement(int16_t type) {
  return type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve || type == kGeomPolyline;
}

// The tolerance holds for x and y separately, so two points may be a little more than kSame apart
// diagonally and still match.
bool Near(const FPoint& a, const FPoint& b) {
  return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame;
}

double Dist(const FPoint& a, const FPoint& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Null when the copy fails; the callers turn that into a failed cut.
std::unique_ptr<CShape> Copy(const CShape& shape) {
  auto copy = std::make_unique<CShape>();
  if (copy->CopyFrom(shape) != 0) return nullptr;
  return copy;
}

// Gives the shape a fresh, zeroed link record of that kind.
void GiveLink(CShape& shape, int16_t kind) {
  // The buffer must be as long as the record of the chosen kind, which differs between the two.
  std::vector<uint8_t> zero(kind == kLinkAttach ? LinkRec::kSize38 : LinkRec::kSize39, 0);
  shape.SetLink(kind, zero.data());
}

// The polyline must have at least one point; with just one, the result is the distance to it.
double DistanceToPolyline(const std::vector<FPoint>& poly, const FPoint& p) {
  double best = Dist(poly.front(), p);
  for (size_t i = 1; i < poly.size(); ++i) {
    const double dx = double(poly[i].x) - poly[i - 1].x, dy = double(poly[i].y) - poly[i - 1].y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(p.x) - poly[i - 1].x) * dx + (double(p.y) - poly[i - 1].y) * dy) / len2 : 0;
    // Clamping keeps the foot on the segment: from (0,0) to (10,0), the point (13,4) has t = 1.3,
    // taken as 1, and so a distance of 5. A segment of no length uses t = 0.
    t = std::fmax(0.0, std::fmin(1.0, t));
    best = std::fmin(best, std::hypot(poly[i - 1].x + t * dx - p.x, poly[i - 1].y + t * dy - p.y));
  }
  return best;
}

// Every element the line meets once is split there; one it meets twice fails the cut.
bool SplitOutlineAtCut(const CShapeList& elements, const CShape& cut, Outline* out) {
  for (int i = 0; i < elements.GetSize(); ++i) {
    const CShape& e = *elements.GetAt(i);
    const int16_t index = int16_t(i + 1);
    FPoint at[2];
    const int met = IsElement(e.GetType()) ? IntersectElements(e, cut, at) : 0;
    if (met == 2) return false;
    if (met == 1) {
      int count = 0;
      if (SplitElementAtPoint(e, at[0], &out->shapes, &count) != 0) return false;
      // A count other than 2 means the line meets the element without dividing it, so it is
      // recorded as whole. When element 3 is divided, its halves are recorded as 3 and -3.
      if (count == 2) {
        out->recs.push_back({index, 2});
        out->recs.push_back({int16_t(-index), 2});
      } else {
        out->recs.push_back({index, 1});
      }
      continue;
    }
    auto whole = Copy(e);
    if (whole == nullptr) return false;
    out->shapes.AddNew(std::move(whole));
    out->recs.push_back({index, 1});
  }
  return true;
}

// The part of the line between the outline crossings nearest its two ends.
std::unique_ptr<CShape> TrimCutLine(const CShapeList& elements, const CShape& cut) {
  FPoint ends[2];
  if (!elementops::EndPoints(cut, &ends[0], &ends[1])) return nullptr;
  // Starting at the limit means a crossing 1000 or more from an end is not accepted for that end.
  double best[2] = {kNoCrossing, kNoCrossing};
  FPoint nearest[2];
  bool found[2] = {false, false};
  for (int i = 0; i < elements.GetSize(); ++i) {
    const CShape& e = *elements.GetAt(i);
    if (!IsElement(e.GetType())) continue;
    FPoint at[2];
    const int met = IntersectElements(e, cut, at);
    for (int k = 0; k < met; ++k)
      for (int end = 0; end < 2; ++end) {
        const double d = Dist(at[k], ends[end]);
        if (d < best[end]) {
          best[end] = d;
          nearest[end] = at[k];
          found[end] = true;
        }
      }
  }
  // An end with no crossing of its own while the other has one: the cut is refused.
  if (!found[0] || !found[1]) return nullptr;
  // An end already lying on the outline needs no trimming there, which avoids splitting the line
  // at its own end point.
  const bool firstOn = Near(ends[0], nearest[0]), secondOn = Near(ends[1], nearest[1]);
  auto keep = [](const CShape& line, const FPoint& at, int part) -> std::unique_ptr<CShape> {
    CShapeList parts;
    int count = 0;
    if (SplitElementAtPoint(line, at, &parts, &count) != 0) return nullptr;
    // When the split leaves a single part, that part is the whole line and is kept whichever part
    // was asked for.
    return Copy(*parts.GetAt(count == 2 ? part : 0));
  };
  if (firstOn && secondOn) return Copy(cut);
  if (firstOn) return keep(cut, nearest[1], 0);
  // The stretch before the first crossing goes first, then the one after the second. A line from 0
  // to 10 with crossings at 2 and 8 becomes 2 to 10, then 2 to 8. The second split must work on
  // the already shortened line, or the first trim would be lost.
  std::unique_ptr<CShape> after = keep(cut, nearest[0], 1);
  if (after == nullptr || secondOn) return after;
  return keep(*after, nearest[1], 0);
}

// Signs each record's flag by the side of the trimmed line its element lies on.
bool ClassifyBySide(const CShape& trimmed, Outline* outline) {
  std::vector<FPoint> poly;
  if (!elementops::PointForm(trimmed, &poly)) return false;
  const int n = int(poly.size());
  for (int i = 0; i < outline->shapes.GetSize(); ++i) {
    float ends[4] = {};
    const int count = outline->shapes.GetAt(i)->GetPoints(ends);
    bool left = true;
    if (count == 1) {
      // A single point lying exactly on the line counts as left.
      left = PointSideOfPolyline(poly.data(), n, {ends[0], ends[1]}) >= 0;
    } else if (count == 2) {
      const FPoint a{ends[0], ends[1]}, b{ends[2], ends[3]};
      const int sa = PointSideOfPolyline(poly.data(), n, a), sb = PointSideOfPolyline(poly.data(), n, b);
      // When one end lies on the line, as it does for a freshly split half, its zero leaves the
      // verdict to the other end.
      if (sa + sb != 0) {
        left = sa + sb > 0;
      } else if (sa != 0) {  // ends on opposite sides: the farther end decides
        left = DistanceToPolyline(poly, a) >= DistanceToPolyline(poly, b);
      }
    } else {
      return false;
    }
    SideRec& rec = outline->recs[size_t(i)];
    // The magnitude, whole or half, is kept and only the sign is set, so an earlier sign has no
    // influence.
    rec.flag = int16_t(left ? std::abs(rec.flag) : -std::abs(rec.flag));
  }
  return true;
}

float LengthOf(const CShape& shape) {
  CPoolScope scope(g_geometry);
  const CGeoRef e = g_geometry.MakeElementFromShape(shape);
  // An element that cannot be built has length 0, which ChooseEndNeighbour treats as too short to
  // have a direction.
  return e.IsEmpty() ? 0.0f : g_geometry.GetLength(e);
}

// Of two elements of one side touching one end of the cut, the one turning less far
// from the cut's direction stays: 1 the current stays, 2 the candidate replaces it,
// 0 neither can be judged.
int ChooseEndNeighbour(const CShape& current, const CShape& candidate, const CShape& cut, const FPoint& end) {
  const float lengths[3] = {LengthOf(current), LengthOf(candidate), LengthOf(cut)};
  // The current element is tested first, so when both are too short the candidate takes its place.
  if (lengths[0] < kShortest) return 2;
  if (lengths[1] < kShortest) return 1;
  // All three directions are measured over the same distance from the shared end, and the shortest
  // element sets it so that the point exists on each. Lengths 4, 0.5 and 30 give d = 0.5.
  const float d = std::fmin(lengths[0], std::fmin(lengths[1], lengths[2]));
  // Both neighbours have passed the test by now, so this catches a cut line that is itself too
  // short.
  if (d < kShortest) return 0;
  const CShape* shapes[3] = {&current, &candidate, &cut};
  float angles[3] = {};
  for (int k = 0; k < 3; ++k) {
    FPoint along;
    if (PointAlongElement(*shapes[k], d, end, &along) != 0) return 0;
    CalcSegmentAngle(end, along, &angles[k]);
  }
  auto turn = [&](int k) {
    // The angle from the cut to the element, brought into the range from 0 up to a full turn: 0.5
    // - 6.0 = -5.5 becomes about 0.78.
    double a = double(angles[k]) - angles[2];
    while (a < 0) a += kTwoPi;
    while (a >= kTwoPi) a -= kTwoPi;
    return a;
  };
  return turn(0) > turn(1) ? 1 : 2;
}

// Moves the neighbour's touching end (+ its first, - its second) to where the offset
// line meets it, its other end staying.
bool MeetOffset(CShape& neighbour, int touching, const CGeoRef& offset, const FPoint& near) {
  const CGeoRef n = g_geometry.MakeElementFromShape(neighbour);
  if (n.IsEmpty()) return false;
  // The cut's old end serves as the hint for which crossing is wanted, since a curved neighbour
  // may meet the offset line more than once.
  const CGeoRef hint = g_geometry.MakePoint(&near.x, &near.y);
  const CGeoRef x = g_geometry.Intersect(offset, n, hint);
  if (x.IsEmpty()) return false;
  CGeoRef startRef, endRef;
  FPoint a, b;
  if (g_geometry.GetEndPoints(n, &startRef, &endRef, &a, &b) != 0) return false;
  // The stretch that is kept runs from the crossing to the end away from the cut, and the result
  // overwrites the neighbour's own shape.
  const CGeoRef part = touching > 0 ? g_geometry.GetSubElement(n, x, x, endRef, endRef)
                                    : g_geometry.GetSubElement(n, startRef, startRef, x, x);
  return !part.IsEmpty() && g_geometry.StoreIntoShape(part, neighbour) == 0;
}

// Gives the cutting outline its cut edges: the trimmed line offset away from each part
// by the allowance, the elements touching the cut's ends brought to meet them.
bool AddCutAllowance(const CShape& trimmed, Outline* outline, float allowance, int16_t lineIndex) {
  FPoint ends[2];
  if (!elementops::EndPoints(trimmed, &ends[0], &ends[1])) return false;
  // Zero means that no neighbour has been found yet, which is why the indices start at 1. The sign
  // tells which end touches: shape 4 touching with its second end is stored as -4.
  int neighbour[2][2] = {{0, 0}, {0, 0}};  // [side: left, right][line end]: signed 1-based index
  for (int i = 0; i < outline->shapes.GetSize(); ++i) {
    const CShape& e = *outline->shapes.GetAt(i);
    FPoint a, b;
    if (!IsElement(e.GetType()) || !elementops::EndPoints(e, &a, &b)) continue;
    // The side comes from the record's sign, so the outline must have been classified against this
    // same trimmed line.
    const int side = outline->recs[size_t(i)].flag > 0 ? 0 : 1;
    for (int end = 0; end < 2; ++end) {
      const int touching = Near(a, ends[end]) ? i + 1 : Near(b, ends[end]) ? -(i + 1) : 0;
      if (touching == 0) continue;
      // Several elements of one side can touch the same end of the line; they are compared in
      // pairs as they turn up, and one remains.
      int& slot = neighbour[side][end];
      if (slot == 0) {
        slot = touching;
        continue;
      }
      const int choice =
          ChooseEndNeighbour(*outline->shapes.GetAt(std::abs(slot) - 1), e, trimmed, ends[end]);
      if (choice == 0) return false;
      if (choice == 2) slot = touching;
    }
  }
  for (const auto& side : neighbour)
    if (side[0] == 0 || side[1] == 0) return false;

  CPoolScope scope(g_geometry);
  const CGeoRef line = g_geometry.MakeElementFromShape(trimmed);
  if (line.IsEmpty()) return false;
  // The left part's allowance lies to the line's right, the right part's to its left.
  CGeoRef offsets[2] = {line, line};
  if (allowance > 0) {
    offsets[0] = g_geometry.OffsetElement(2, line, &allowance, CGeoRef{});
    offsets[1] = g_geometry.OffsetElement(1, line, &allowance, CGeoRef{});
    if (offsets[0].IsEmpty() || offsets[1].IsEmpty()) return false;
  }
  std::unique_ptr<CShape> edges[2];
  for (int side = 0; side < 2; ++side) {
    const CGeoRef hints[2] = {g_geometry.MakePoint(&ends[0].x, &ends[0].y),
                              g_geometry.MakePoint(&ends[1].x, &ends[1].y)};
    CGeoRef cuts[2];
    for (int end = 0; end < 2; ++end) {
      const int slot = neighbour[side][end];
      const CGeoRef n = g_geometry.MakeElementFromShape(*outline->shapes.GetAt(std::abs(slot) - 1));
      // Both crossings are found before either neighbour is altered, and the new edge is cut from
      // the offset line between them.
      cuts[end] = n.IsEmpty() ? CGeoRef{} : g_geometry.Intersect(offsets[side], n, hints[end]);
      if (cuts[end].IsEmpty()) return false;
    }
    const CGeoRef edge = g_geometry.GetSubElement(offsets[side], cuts[0], cuts[0], cuts[1], cuts[1]);
    // The copy supplies a complete shape whose geometry is then replaced by the offset edge.
    edges[side] = Copy(trimmed);
    if (edge.IsEmpty() || edges[side] == nullptr || g_geometry.StoreIntoShape(edge, *edges[side]) != 0)
      return false;
    // ChainPieceOutline picks cutting elements by this link kind, so an edge without it would be
    // missing from the chain.
    GiveLink(*edges[side], kLinkOutline);
    for (int end = 0; end < 2; ++end) {
      const int slot = neighbour[side][end];
      if (!MeetOffset(*outline->shapes.GetAt(std::abs(slot) - 1), slot, offsets[side], ends[end])) return false;
    }
  }
  // The edges are appended only once both sides have succeeded. A failure before this can leave
  // neighbours already moved, so the outline must be discarded when the result is false.
  outline->shapes.AddNew(std::move(edges[0]));
  outline->recs.push_back({lineIndex, 1});
  outline->shapes.AddNew(std::move(edges[1]));
  outline->recs.push_back({lineIndex, -1});
  return true;
}

// Chains the piece's outline elements of one kind (1 net, 2 cutting) into its id list
// of that number.
bool ChainPieceOutline(CStylePiece& piece, int kind) {
  const int16_t link = kind == 1 ? kLinkAttach : kLinkOutline;
  // Holds the 1-based place in the piece of each element taken. Skipped shapes leave gaps, so
  // these differ from the numbers the chaining returns.
  std::vector<int> positions;
  std::vector<std::unique_ptr<CPointArray>> lists;
  CObjectSet set;
  FPoint low{0, 0};
  for (int i = 0; i < piece.GetShapeCount(); ++i) {
    const CShape& s = *piece.GetShape(i);
    std::vector<FPoint> form;
    if (!IsElement(s.GetType()) || s.GetLinkKind() != link || !elementops::PointForm(s, &form)) continue;
    auto list = std::make_unique<CPointArray>();
    for (const FPoint& p : form) {
      list->Add(p.x, p.y);
      // The first point of the first element replaces the initial (0,0), which would otherwise
      // pull the low corner to the origin for a piece lying wholly at positive coordinates.
      if (lists.empty() && list->GetSize() == 1) low = p;
      low.x = std::fmin(low.x, p.x);
      low.y = std::fmin(low.y, p.y);
    }
    positions.push_back(i + 1);
    // The set is given the bare pointer while `lists` keeps ownership, so the arrays must stay
    // alive until the chaining is done.
    set.AddKnownNew(list.get());
    lists.push_back(std::move(list));
  }
  if (positions.empty()) return false;
  std::vector<int32_t> order(positions.size(), 0);
  int count = 0;
  // A chain that leaves out any of the collected elements is a failure, not a shorter outline.
  if (ChainSegmentsToOutline(set, low, order.data(), &count) != 0 || count != int(positions.size())) return false;
  CIntArray ids;
  for (int k = 0; k < count; ++k) {
    const int32_t n = order[size_t(k)];
    if (n == 0) return false;
    // Translates chain numbers into places in the piece and keeps the sign. With positions 2, 5, 7
    // and the order 3, -1, 2, the ids are 7, -2, 5.
    ids.Add(n > 0 ? positions[size_t(n - 1)] : -positions[size_t(-n - 1)]);
  }
  piece.SetIdList(kind, ids);
  return true;
}

}  // namespace

int16_t CutPieceByLine(CShapeGroup& group, int cutIndex, float allowance, CStylePiece* left,
                       CStylePiece* right) {
  CShape* cut = group.GetShape(cutIndex - 1);
  if (cut == nullptr || left == nullptr || right == nullptr || !IsElement(cut->GetType())) return 1;
  // This changes the line in the caller's group, and the change stays even if the cut fails later.
  // The net edge is made from this line and needs the net link kind to be chained.
  if (cut->GetLinkKind() != kLinkAttach) GiveLink(*cut, kLinkAttach);

  CShapeList net, cutting;
  // Only shapes in front of the line are taken as outline, so the line's place in the group
  // matters and whatever follows it is ignored.
  for (int i = 0; i < cutIndex - 1; ++i) {
    auto copy = Copy(*group.GetShape(i));
    if (copy == nullptr) return 1;
    (copy->GetLinkKind() == kLinkOutline ? cutting : net).AddNew(std::move(copy));
  }
  if (net.GetSize() == 0) return 1;

  Outline netParts, cutParts;
  if (!SplitOutlineAtCut(net, *cut, &netParts)) return 1;
  std::unique_ptr<CShape> netEdge = TrimCutLine(net, *cut);
  if (netEdge == nullptr || !ClassifyBySide(*netEdge, &netParts)) return 1;

  const int16_t lineIndex = int16_t(cutIndex);
  // Without a cutting outline and without an allowance nothing is added here, and the pieces get a
  // net outline only.
  if (cutting.GetSize() == 0) {
    if (allowance > 0) {
      for (int i = 0; i < netParts.shapes.GetSize(); ++i) {
        const CShape& s = *netParts.shapes.GetAt(i);
        // Only elements linked as net outline are turned into cutting outline; other shapes stay
        // with the net parts and are not doubled.
        if (s.GetLinkKind() != kLinkAttach) continue;
        auto copy = Copy(s);
        if (copy == nullptr) return 1;
        GiveLink(*copy, kLinkOutline);
        cutParts.shapes.AddNew(std::move(copy));
        // The net record is reused with its side, so these copies need no classification of their
        // own.
        cutParts.recs.push_back(netParts.recs[size_t(i)]);
      }
      if (!AddCutAllowance(*netEdge, &cutParts, allowance, lineIndex)) return 1;
    }
  } else {
    if (!SplitOutlineAtCut(cutting, *cut, &cutParts)) return 1;
    // The line is trimmed afresh, because it meets the cutting outline at other points than the
    // net one. The edges are added even when the allowance is 0, since the existing cutting
    // outline has to be closed along the cut.
    std::unique_ptr<CShape> cutEdge = TrimCutLine(cutting, *cut);
    if (cutEdge == nullptr || !ClassifyBySide(*cutEdge, &cutParts) ||
        !AddCutAllowance(*cutEdge, &cutParts, allowance, lineIndex))
      return 1;
  }

  // The cut edge belongs to both net outlines.
  for (int16_t side : {int16_t(1), int16_t(-1)}) {
    // Two separate copies are needed because each piece takes ownership of its own.
    auto edge = Copy(*netEdge);
    if (edge == nullptr) return 1;
    netParts.shapes.AddNew(std::move(edge));
    netParts.recs.push_back({lineIndex, side});
  }

  if (netParts.shapes.GetSize() == 0 && cutParts.shapes.GetSize() == 0) return 1;
  bool hasCutting[2] = {false, false}, hasNet[2] = {false, false};
  for (Outline* outline : {&cutParts, &netParts})
    for (int i = 0; i < outline->shapes.GetSize(); ++i) {
      const int16_t flag = outline->recs[size_t(i)].flag;
      if (flag == 0) return 1;
      // From here on the target pieces are being filled, so a later failure can leave them with
      // some of their shapes.
      auto copy = Copy(*outline->shapes.GetAt(i));
      if (copy == nullptr) return 1;
      const int side = flag > 0 ? 0 : 1;
      (outline == &cutParts ? hasCutting : hasNet)[side] = true;
      (side == 0 ? left : right)->AddShape(std::move(copy));
    }

  CStylePiece* pieces[2] = {left, right};
  for (int side = 0; side < 2; ++side) {
    CStylePiece& piece = *pieces[side];
    // The id lists are set before the outlines are built from the piece, and a kind that received
    // no shapes is skipped, because chaining nothing counts as a failure.
    if (hasCutting[side] && !ChainPieceOutline(piece, 2)) return 1;
    if (hasNet[side] && !ChainPieceOutline(piece, 1)) return 1;
    CPointArray list2, list1;
    if (BuildPieceOutlines(piece, &list2, &list1, kCutOutlinePointLimit, 0, nullptr) != 0) return 1;
    // The first list is preferred when it has points, and the second stands in when it is empty;
    // with both empty the cut fails.
    const CPointArray& outline = list2.GetSize() > 0 ? list2 : list1;
    if (outline.GetSize() == 0) return 1;
    piece.SetOutline(outline.GetSize(), outline.GetData());
  }
  return 0;
}
