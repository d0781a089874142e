// Piece shrinkage: a piece enlarged by the amount its fabric will shrink, shrink
// groups of its elements enlarged by amounts of their own about their anchors, all of
// it recorded in the piece's attribute block so that it can be taken off again.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "control/ToolController.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr int16_t kPerAxis = 3, kSimilarity = 2;
constexpr int16_t kPercentAdded = 14, kCompensated = 15, kRemove = 18, kPointPairs = 8;
constexpr int kLengthClass = 6;
constexpr float kNone = 0.001f;
constexpr float kAtPoint = 0.001f;

// The groups record (the 108-byte layout of the scale dialog's record).
namespace GroupsRec {
constexpr size_t kCount = 44;
constexpr size_t kMembers = 46;
constexpr size_t kWays = 56;
constexpr size_t kHorizontal = 66;
constexpr size_t kVertical = 86;
}  // namespace GroupsRec

// The attribute block's shrinkage fields stay inside its 1192 bytes: the last
// group's anchor text has 2 bytes less room than the others, so that the word the
// block keeps after them is never written.
constexpr size_t kBlockBytes = 1192;

size_t AnchorRoom(int g) {
  const size_t at = PieceRec::kEntryTexts + PieceRec::kEntryTextRoom * static_cast<size_t>(g);
  return std::min(PieceRec::kEntryTextRoom, kBlockBytes - at);
}

struct Group {
  int members = 0;
  float fx = 1, fy = 1;
  FPoint anchor{};
  std::string anchorText;
  std::vector<int32_t> ids;  // packed, in this piece
};

// A factor from a percentage and a way (0 added, otherwise compensated); false
// when it has no size (100 % or more compensated, -100 % or less added).
bool Factor(int16_t way, float p, float* f) {
  if (way != 0 && p >= 100) return false;
  *f = way == 0 ? 1 + p * 0.01f : 100 / (100 - p);
  return *f > 0;
}

FPoint Ends(CToolController& c, int32_t id, FPoint* end) {
  CGeoRef a, b;
  FPoint s{}, e{};
  const CGeoRef g = StoredElement(c, id);
  if (!g.IsEmpty()) g_geometry.GetEndPoints(g, &a, &b, &s, &e);
  *end = e;
  return s;
}

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The element mapped by the similarity taking p1, p2 onto q1, q2 (mode 8).
void MapByPairs(CToolController& c, int32_t id, const FPoint& p1, const FPoint& p2, const FPoint& q1,
                const FPoint& q2, int32_t piece) {
  if (Distance(p1, p2) < kAtPoint) return;
  CShape line;
  if (c.GetElement(id, line) != 0 && line.GetType() == kGeomLine) {
    // A line's ends mapped exactly (the general transform takes a line within 0.01
    // of plumb as plumb, which would part a neighbour from the member it follows).
    float p[4] = {};
    line.GetPoints(p);
    const std::complex<double> a(p1.x, p1.y), b(p2.x, p2.y), ta(q1.x, q1.y), tb(q2.x, q2.y);
    const std::complex<double> k = (tb - ta) / (b - a);
    for (int i = 0; i < 2; ++i) {
      const std::complex<double> z = ta + (std::complex<double>(p[2 * i], p[2 * i + 1]) - a) * k;
      p[2 * i] = static_cast<float>(z.real());
      p[2 * i + 1] = static_cast<float>(z.imag());
    }
    if (line.SetGeometry(kGeomLine, p, nullptr) == 0) c.UpdateElement(kUpdateGeometry, id, line);
    return;
  }
  const float a[2] = {p1.x, p1.y}, b[2] = {p2.x, p2.y}, t1[2] = {q1.x, q1.y}, t2[2] = {q2.x, q2.y};
  TransformPicked(c, {id}, kSimilarity, a, b, t1, t2, piece);
}

// A group's members moved from the factors `from` to the factors `to` about its
// anchor; ends on a member of an earlier group stay, elements of no group that meet
// a member keep their far end and follow the moved one.
void ApplyGroup(CToolController& c, const std::vector<Group>& groups, size_t g, const float from[2],
                const float to[2], int32_t piece) {
  const Group& group = groups[g];
  const auto inGroup = [&](int32_t number, size_t upTo) {
    for (size_t h = 0; h < upTo; ++h)
      for (int32_t id : groups[h].ids)
        if (GetElementIdNumber(id) == number) return true;
    return false;
  };
  const float kx = to[0] / from[0], ky = to[1] / from[1];
  for (int32_t member : group.ids) {
    CShape shape;
    if (c.GetElement(member, shape) == 0 || shape.GetType() <= 0) continue;
    FPoint e{};
    const FPoint s = Ends(c, member, &e);
    FPoint moved[2] = {s, e};
    std::vector<int32_t> neighbours[2];
    for (int end = 0; end < 2; ++end) {
      const FPoint p = end == 0 ? s : e;
      CIntArray at;
      c.CollectElementsAtPoint(piece, member, p, at, kAtPoint);
      bool fixed = false;
      for (int k = 0; k < at.GetSize(); ++k) {
        const int32_t number = at.GetAt(k);
        if (inGroup(number, g)) fixed = true;
        else if (!inGroup(number, groups.size())) neighbours[end].push_back(PackElementId(number, piece, 0));
      }
      if (!fixed)
        moved[end] = {group.anchor.x + (p.x - group.anchor.x) * kx, group.anchor.y + (p.y - group.anchor.y) * ky};
    }
    MapByPairs(c, member, s, e, moved[0], moved[1], piece);
    for (int end = 0; end < 2; ++end) {
      const FPoint shared = end == 0 ? s : e;
      for (int32_t n : neighbours[end]) {
        FPoint ne{};
        const FPoint ns = Ends(c, n, &ne);
        const bool startShared = Distance(ns, shared) <= Distance(ne, shared);
        const FPoint near = startShared ? ns : ne, far = startShared ? ne : ns;
        MapByPairs(c, n, far, near, far, moved[end], piece);
      }
    }
  }
}

// The packed ids of input 1's picks in the piece, and the first attribute element.
std::vector<int32_t> Picks(CToolController& c, const CGeoRef& input, int k, int32_t piece, int32_t* info) {
  std::vector<int32_t> ids;
  *info = 0;
  const CGeoRef picks = PieceSlot(input, k, piece);
  const int n = CGeometryEngine::GetComponentCount(picks);
  for (int i = 1; i <= n; ++i) {
    const int32_t id = PickedId(g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
    if (id == 0) continue;
    ids.push_back(id);
    CShape shape;
    if (*info == 0 && c.GetElement(id, shape) != 0 && shape.GetType() == kGeomPieceInfo) *info = id;
  }
  return ids;
}

// The groups record's counts within their room: at most five groups of at most ten
// members each, and no more members than were picked.
bool GroupsInBounds(const uint8_t* rec, int picked) {
  const int count = RecI16(rec, GroupsRec::kCount);
  if (count < 0 || count > static_cast<int>(PieceRec::kMaxEntries)) return false;
  int total = 0;
  for (int g = 0; g < count; ++g) {
    const int members = RecI16(rec, GroupsRec::kMembers + 2 * static_cast<size_t>(g));
    if (members < 0 || members > static_cast<int>(PieceRec::kMaxEntryIds)) return false;
    total += members;
  }
  return total <= picked;
}

void Scale(CToolController& c, const std::vector<int32_t>& ids, float sx, float sy, int32_t piece) {
  const CBoundBox box = PickedBox(c, ids);
  if (box.IsEmpty()) return;
  float a[2] = {}, b[2] = {}, t1[2] = {}, t2[2] = {};
  BoxTargets(box, sx, sy, 0, 0, a, b, t1, t2);
  TransformPicked(c, ids, kPerAxis, a, b, t1, t2, piece);
}

int16_t Remove(CToolController& c, CGeoRef* refs) {
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    int32_t info = 0;
    const std::vector<int32_t> ids = Picks(c, refs[0], k, piece, &info);
    CShape shape;
    int16_t type = 0;
    HeapBlock<void> block;
    if (info == 0 || c.GetElement(info, shape) == 0 || shape.GetGeomData(&type, block.out()) != 0 || !block) {
      sizes.Leave();
      continue;
    }
    auto* rec = static_cast<uint8_t*>(block.get());
    const float fx = RecF32(rec, PieceRec::kValue534), fy = RecF32(rec, PieceRec::kValue538);
    const int count = std::clamp<int>(RecI16(rec, PieceRec::kEntryCount), 0, static_cast<int>(PieceRec::kMaxEntries));
    if (count == 0 && std::fabs(fx) < kNone && std::fabs(fy) < kNone) {
      sizes.Leave();
      continue;
    }
    // The groups go back to the piece's factors about their anchors' present places.
    std::vector<Group> groups(static_cast<size_t>(count));
    for (int g = 0; g < count; ++g) {
      Group& group = groups[static_cast<size_t>(g)];
      const size_t gi = static_cast<size_t>(g);
      group.members = std::clamp<int>(RecI16(rec, PieceRec::kEntryIdCounts + 2 * gi), 0,
                                      static_cast<int>(PieceRec::kMaxEntryIds));
      for (int m = 0; m < group.members; ++m) {
        const int32_t stored = RecI32(rec, PieceRec::kEntryIds + (gi * PieceRec::kMaxEntryIds + static_cast<size_t>(m)) * 4);
        group.ids.push_back(PackElementId(GetElementIdNumber(stored), piece, 0));
      }
      group.fx = RecF32(rec, PieceRec::kEntryValueA + 4 * gi);
      group.fy = RecF32(rec, PieceRec::kEntryValueB + 4 * gi);
      const size_t room = AnchorRoom(g);
      const std::string text(reinterpret_cast<const char*>(rec + PieceRec::kEntryTexts + PieceRec::kEntryTextRoom * gi),
                             strnlen(reinterpret_cast<const char*>(rec + PieceRec::kEntryTexts + PieceRec::kEntryTextRoom * gi), room - 1));
      if (!text.empty() && c.HasEvaluator()) {
        c.EvaluateText(text.c_str(), static_cast<int>(text.size()), kLengthClass);
        group.anchor = c.EvaluatorPoint();
      }
    }
    for (size_t g = 0; g < groups.size(); ++g) {
      const float from[2] = {groups[g].fx, groups[g].fy}, to[2] = {fx, fy};
      if (std::fabs(from[0]) > kNone && std::fabs(from[1]) > kNone && std::fabs(fx) > kNone && std::fabs(fy) > kNone)
        ApplyGroup(c, groups, g, from, to, piece);
    }
    RecSetF32(rec, PieceRec::kValue534, 0);
    RecSetF32(rec, PieceRec::kValue538, 0);
    RecSetI16(rec, PieceRec::kEntryCount, 0);
    for (size_t g = 0; g < PieceRec::kMaxEntries; ++g) RecSetI16(rec, PieceRec::kEntryIdCounts + 2 * g, 0);
    if (shape.SetGeomData(type, rec) == 0) c.UpdateElement(kUpdateGeomData, info, shape);
    Scale(c, ids, std::fabs(fx) > kNone ? 1 / fx : 1, std::fabs(fy) > kNone ? 1 / fy : 1, piece);
    sizes.Leave();
  }
  return 0;
}

}  // namespace

int16_t CModifyTool::ShrinkElements(CToolController& c, int16_t mode, CGeoRef* refs, const uint8_t* groupsRecord) {
  if (mode == kRemove) return Remove(c, refs);
  if (mode == kPointPairs) {
    // The private mapping: the elements themselves, in the current size.
    const CGeoRef p = refs[1], q = refs[2];
    if (CGeometryEngine::GetComponentCount(p) != 2 || CGeometryEngine::GetComponentCount(q) != 2) return 1;
    const FPoint p1 = PointOfRef(g_geometry.GetComponents(p, 1, 1)), p2 = PointOfRef(g_geometry.GetComponents(p, 2, 2));
    const FPoint q1 = PointOfRef(g_geometry.GetComponents(q, 1, 1)), q2 = PointOfRef(g_geometry.GetComponents(q, 2, 2));
    const int n = CGeometryEngine::GetComponentCount(refs[0]);
    for (int i = 1; i <= n; ++i) {
      const int32_t id = PickedId(g_geometry.GetComponents(refs[0], static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
      if (id != 0) MapByPairs(c, id, p1, p2, q1, q2, GetElementIdPiece(id));
    }
    return 0;
  }
  if (mode != kPercentAdded && mode != kCompensated) return 1;
  std::vector<uint8_t> none(108, 0);
  const uint8_t* groupsRec = groupsRecord != nullptr ? groupsRecord : none.data();
  // The members and anchors: the live command keeps them in inputs 8 and 9, the
  // history's replay gives them as inputs 4 and 5.
  const CGeoRef members = CGeometryEngine::GetComponentCount(refs[3]) > 0 ? refs[3] : refs[7];
  const CGeoRef anchors = CGeometryEngine::GetComponentCount(refs[4]) > 0 ? refs[4] : refs[8];
  const int groupCount = RecI16(groupsRec, GroupsRec::kCount);
  // A joined input holds one run of members a piece: the first piece's run counts.
  const CGeoRef firstMembers = members.kind == kRefJoined ? g_geometry.GetComponents(members, 1, 1) : members;
  if (!GroupsInBounds(groupsRec, CGeometryEngine::GetComponentCount(firstMembers))) {
    c.Note("shrinkage refused: the groups record counts more groups or members than it has room for or were picked");
    return 1;
  }
  const int16_t way = mode == kPercentAdded ? 0 : 1;
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    int32_t info = 0;
    const std::vector<int32_t> ids = Picks(c, refs[0], k, piece, &info);
    // The record needs the piece's attribute element.
    if (info == 0) return 1;
    float fx = 1, fy = 1;
    if (!Factor(way, PieceValue(refs[1], k), &fx) || !Factor(way, PieceValue(refs[2], k), &fy)) {
      RefuseScaling(c, "a shrinkage without a size");
      return 1;
    }
    std::vector<Group> groups(static_cast<size_t>(groupCount));
    const CGeoRef memberPicks = PieceSlot(members, k, piece), anchorPicks = PieceSlot(anchors, k, piece);
    int next = 1;
    for (int g = 0; g < groupCount; ++g) {
      Group& group = groups[static_cast<size_t>(g)];
      const size_t gi = static_cast<size_t>(g);
      group.members = RecI16(groupsRec, GroupsRec::kMembers + 2 * gi);
      if (!Factor(RecI16(groupsRec, GroupsRec::kWays + 2 * gi), RecF32(groupsRec, GroupsRec::kHorizontal + 4 * gi), &group.fx) ||
          !Factor(RecI16(groupsRec, GroupsRec::kWays + 2 * gi), RecF32(groupsRec, GroupsRec::kVertical + 4 * gi), &group.fy)) {
        RefuseScaling(c, "a group's shrinkage without a size");
        return 1;
      }
      for (int m = 0; m < group.members; ++m, ++next) {
        const uint16_t at = static_cast<uint16_t>(next);
        group.ids.push_back(PickedId(g_geometry.GetComponents(memberPicks, at, at)));
      }
      const CGeoRef anchor = g_geometry.GetComponents(anchorPicks, static_cast<uint16_t>(g + 1), static_cast<uint16_t>(g + 1));
      group.anchor = PointOfRef(anchor);
      char text[256] = {};
      if (anchor.kind != kRefEmpty) g_geometry.GetTagText(anchor, text);
      group.anchorText.assign(text, strnlen(text, sizeof text - 1));
    }
    Scale(c, ids, fx, fy, piece);
    CShape shape;
    int16_t type = 0;
    HeapBlock<void> block;
    if (c.GetElement(info, shape) == 0 || shape.GetGeomData(&type, block.out()) != 0 || !block) return 1;
    auto* rec = static_cast<uint8_t*>(block.get());
    RecSetF32(rec, PieceRec::kValue534, fx);
    RecSetF32(rec, PieceRec::kValue538, fy);
    RecSetI16(rec, PieceRec::kEntryCount, static_cast<int16_t>(groupCount));
    for (int g = 0; g < groupCount; ++g) {
      const Group& group = groups[static_cast<size_t>(g)];
      const size_t gi = static_cast<size_t>(g);
      RecSetI16(rec, PieceRec::kEntryIdCounts + 2 * gi, static_cast<int16_t>(group.members));
      const size_t room = AnchorRoom(g);
      uint8_t* text = rec + PieceRec::kEntryTexts + PieceRec::kEntryTextRoom * gi;
      std::memset(text, 0, room);
      std::memcpy(text, group.anchorText.data(), std::min(group.anchorText.size(), room - 1));
      for (size_t m = 0; m < group.ids.size(); ++m)
        RecSetI32(rec, PieceRec::kEntryIds + (gi * PieceRec::kMaxEntryIds + m) * 4, group.ids[m]);
      RecSetF32(rec, PieceRec::kEntryValueA + 4 * gi, group.fx);
      RecSetF32(rec, PieceRec::kEntryValueB + 4 * gi, group.fy);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
      const float from[2] = {fx, fy}, to[2] = {groups[g].fx, groups[g].fy};
      ApplyGroup(c, groups, g, from, to, piece);
    }
    if (shape.SetGeomData(type, rec) == 0) c.UpdateElement(kUpdateGeomData, info, shape);
    sizes.Leave();
  }
  return 0;
}
