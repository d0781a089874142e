// Outline links (grading type 5, sub-operations 11 to 13): the closed outlines among
// the lines, arcs, curves and polylines of a layer piece found, recorded as the layer
// piece's outline lists, and each outline element given a link record that names its
// neighbours and its partner on the second outline: a copy made of it (a single
// outline) or the other outline the user drew (a pair), whose marks then move onto
// the first. Sub-operation 11 takes the links and the lists away again. Everything is
// journalled.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "base/RecordLayout.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceOutline.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "tools/grading/GradingTool.h"

namespace {

// Gathers the line, arc, curve and polyline elements of a layer piece, chains them into closed
// outlines and stores the result as id lists and per-element link records. LinkWindowOutlines
// walks the given layers and the pieces of the table and either strips that data or hands a layer
// piece with empty lists to LinkSingleOutline or LinkOutlinePair. Both run Candidates, then Chain,
// and write nothing until the chaining has succeeded. Links go in before the marks are moved,
// because ChangeLink touches only a record that is already there. Marks are edited as private
// copies and reach the pattern through PutMark.
constexpr size_t kLinkSize = 56;
constexpr size_t kOutlineLinkSize = 32;
// Byte offsets into the 56-byte attach record: a 16-bit direction at 0, then 32-bit values at 6,
// 10, 14 and 18, none on a four-byte boundary, so they are reached through the Rec helpers and not
// through a struct.
constexpr size_t kDirection = 0;
constexpr size_t kPartner = 6;
constexpr size_t kOwn = 10;
constexpr size_t kAtFirstEnd = 14;
constexpr size_t kAtLastEnd = 18;
constexpr size_t kWord30 = 30;
constexpr size_t kWord32 = 32;
// An offset in the mark's record, not in a link record: 3 is written there once a mark spans both
// outlines, and 0 when the links are taken away.
constexpr size_t kMarkState = 4;
constexpr float kShortArc = 0.05f;
constexpr float kMarkReach = 0.05f;
constexpr float kDirectionReach = 5.0f;
constexpr float kEndReach = 0.01f;

struct Candidate {
  const CShape* shape = nullptr;
  int32_t number = 0;
  std::unique_ptr<CPointArray> points;
};

// The outline candidates of a layer piece: its lines, arcs, smooth curves and
// polylines with the points they give an outline. An arc whose ends lie 0.05 or less
// apart gives none.
std::vector<Candidate> Candidates(const CShapeRefList& shapes) {
  std::vector<Candidate> out;
  for (int i = 0; i < shapes.GetSize(); ++i) {
    const CShape* shape = shapes.GetAt(i);
    if (shape == nullptr) continue;
    const int16_t type = shape->GetType();
    if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve && type != kGeomPolyline) continue;
    auto points = std::make_unique<CPointArray>();
    if (!ShapeOutlinePoints(*shape, points.get()) || points->GetSize() < 2) continue;
    if (type == kGeomArc) {
      const FPoint a = (*points)[0], b = (*points)[points->GetSize() - 1];
      if (std::hypot(b.x - a.x, b.y - a.y) <= kShortArc) continue;
    }
    out.push_back({shape, GetElementIdNumber(shape->m_id), std::move(points)});
  }
  return out;
}

// The candidates chained into one closed outline: their signed element numbers in
// outline order (negative: against the outline); empty when they close none.
std::vector<int32_t> Chain(std::vector<Candidate>& candidates) {
  if (candidates.empty()) return {};
  CObjectSet set;
  FPoint corner{1e30f, 1e30f};
  for (Candidate& c : candidates) {
    set.AddUnique(c.points.get());
    for (int k = 0; k < c.points->GetSize(); ++k) {
      corner.x = std::min(corner.x, (*c.points)[k].x);
      corner.y = std::min(corner.y, (*c.points)[k].y);
    }
  }
  // One slot for each candidate. The entries are 1-based positions in the order the points were
  // added above, with a minus sign for reversed ones: -3 with candidates[2].number 17 becomes -17.
  std::vector<int32_t> chain(candidates.size(), 0);
  int count = 0;
  if (ChainSegmentsToOutline(set, corner, chain.data(), &count) != 0 || count < 1) return {};
  std::vector<int32_t> out;
  for (int k = 0; k < count; ++k) {
    const int32_t entry = chain[static_cast<size_t>(k)];
    if (entry == 0 || std::abs(entry) > static_cast<int32_t>(candidates.size())) return {};
    const int32_t number = candidates[static_cast<size_t>(std::abs(entry) - 1)].number;
    out.push_back(entry > 0 ? number : -number);
  }
  return out;
}

CIntArray ToArray(const std::vector<int32_t>& list) {
  CIntArray out;
  for (int32_t v : list) out.Add(v);
  return out;
}

// The neighbours and the direction of the entry at place i of an outline list.
void SetNeighbours(uint8_t* record, const std::vector<int32_t>& list, size_t i) {
  const size_t m = list.size();
  // The list is a ring, so adding m before the modulo keeps i = 0 from underflowing. For {4, -7,
  // 9} and i = 1 the previous is 4 and the next 9; as -7 runs against the outline, its first end
  // gets 9 and its last end 4. In a one-element outline both neighbours are the element itself.
  const int32_t previous = std::abs(list[(i + m - 1) % m]), next = std::abs(list[(i + 1) % m]);
  const bool with = list[i] > 0;
  RecSetI16(record, kDirection, with ? 1 : -1);
  RecSetI32(record, kAtFirstEnd, with ? previous : next);
  RecSetI32(record, kAtLastEnd, with ? next : previous);
}

// The working link record as it starts.
std::vector<uint8_t> FreshLink() {
  // Words 30 and 32 keep their starting 1 in the records built from this; SetNeighbours replaces
  // the direction. The callers reuse one buffer for all elements, so each pass must set every
  // other field it relies on.
  std::vector<uint8_t> record(kLinkSize, 0);
  RecSetI16(record.data(), kDirection, -1);
  RecSetI16(record.data(), kWord30, 1);
  RecSetI16(record.data(), kWord32, 1);
  return record;
}

// A detached copy of a mark. Its position is held twice, in points and in the record's anchor, so
// a move has to set both before PutMark.
struct MarkShape {
  int32_t number = 0;
  std::vector<uint8_t> record;
  std::vector<float> points;
};

std::vector<MarkShape> Marks(const CShapeRefList& shapes) {
  std::vector<MarkShape> out;
  for (int i = 0; i < shapes.GetSize(); ++i) {
    const CShape* shape = shapes.GetAt(i);
    if (shape == nullptr || shape->GetType() != kGeomTwoArmMark) continue;
    const auto* data = static_cast<const uint8_t*>(shape->GetGeomDataPtr());
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> second;
    if (data == nullptr || shape->CopyPoints(&type, points.out(), second.out()) != 0 || !points) continue;
    out.push_back({GetElementIdNumber(shape->m_id), std::vector<uint8_t>(data, data + Mark37Rec::kSize),
                   std::vector<float>(points.get(), points.get() + 2)});
  }
  return out;
}

bool PutMark(CPatternData& data, int32_t piece, const MarkShape& mark) {
  CShape out;
  if (out.SetGeometry(kGeomTwoArmMark, mark.points.data(), mark.record.data()) != 0) return false;
  return data.ModifyElement(piece, PackElementId(mark.number, piece, 0), out) == 0;
}

// A link record of an element read, changed and written back.
template <class Change>
void ChangeLink(CPatternData& data, int32_t piece, int32_t number, int16_t kind, size_t size, Change change) {
  // Leaves the element alone unless it already holds a link of this very kind. The size passed has
  // to be that kind's record length, because that many bytes are copied out of the block.
  const CPieceElement* element = data.FindPieceElement(piece, number);
  if (element == nullptr || element->GetLinkKind() != kind) return;
  HeapBlock<void> link;
  if (element->GetLink(link.out()) != kind || !link) return;
  std::vector<uint8_t> record(static_cast<const uint8_t*>(link.get()), static_cast<const uint8_t*>(link.get()) + size);
  change(record.data());
  data.SetElementLink(piece, PackElementId(number, piece, 0), kind, record.data());
}


// The distance along an element from its start to a point on it, with the ends taken
// within 0.01.
float DistanceAlong(const CShape& host, const FPoint& at) {
  CPoolScope pool(g_geometry);
  const CGeoRef e = g_geometry.MakeElementFromShape(host);
  CGeoRef s, t;
  FPoint a, b;
  g_geometry.GetEndPoints(e, &s, &t, &a, &b);
  // The start is tested before the end, so on an element whose ends coincide the distance is 0 and
  // not the full length.
  if (std::hypot(at.x - a.x, at.y - a.y) <= kEndReach) return 0;
  const float whole = g_geometry.GetLength(e);
  if (std::hypot(at.x - b.x, at.y - b.y) <= kEndReach) return whole;
  const CGeoRef p = g_geometry.MakePoint(&at.x, &at.y);
  const CGeoRef part = g_geometry.GetSubElement(e, s, s, p, p);
  return part.GetKind() != kRefEmpty ? g_geometry.GetLength(part) : 0;
}

// The foot of p on a polyline (clamped to its segments).
FPoint FootOnLine(const CPointArray& line, const FPoint& p) {
  FPoint best = line[0];
  float bestDistance = std::hypot(p.x - best.x, p.y - best.y);
  for (int k = 0; k + 1 < line.GetSize(); ++k) {
    const FPoint a = line[k], b = line[k + 1];
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A segment of zero length takes t = 0, which avoids dividing by zero. From (0,0) to (10,0)
    // the point (12,3) gives t = 1.2, clamped to 1, so the foot is the end (10,0).
    const float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    const FPoint f{a.x + t * dx, a.y + t * dy};
    const float d = std::hypot(p.x - f.x, p.y - f.y);
    if (d < bestDistance) bestDistance = d, best = f;
  }
  return best;
}

// The element of the outline nearest p within 0.05 (a later one only when strictly
// nearer), with the foot on it.
bool NearestOn(const std::vector<const Candidate*>& outline, const FPoint& p, const Candidate** found, FPoint* foot) {
  // Starting from the reach makes one comparison do both jobs, limit and nearest; a foot exactly
  // at the limit is too far. When nothing qualifies, found and foot keep what the caller put
  // there.
  float best = kMarkReach;
  bool any = false;
  for (const Candidate* c : outline) {
    const FPoint f = FootOnLine(*c->points, p);
    const float d = std::hypot(f.x - p.x, f.y - p.y);
    if (d < best) {
      best = d;
      *found = c;
      *foot = f;
      any = true;
    }
  }
  return any;
}

// An element's link record set: replaced when it has one, else given its first.
void PutLink(CPatternData& data, int32_t piece, int32_t number, int16_t kind, const void* record) {
  const int32_t id = PackElementId(number, piece, 0);
  if (data.SetElementLink(piece, id, kind, record) != 0) data.AddElementLink(piece, id, kind, record);
}

}  // namespace

// Chains one outline, then adds a copy of each of its elements as the second outline and links the
// two both ways: the original gets an attach record, the copy an outline record holding the
// original's number. Without a closed outline nothing is written.
int16_t LinkSingleOutline(CPatternData& data, int32_t piece, int32_t layer) {
  CShapeRefList shapes;
  data.GetLayerPieceElements(piece, layer, shapes);
  std::vector<Candidate> candidates = Candidates(shapes);
  const std::vector<int32_t> outline = Chain(candidates);
  if (outline.empty()) return 0;
  std::vector<uint8_t> record = FreshLink();
  std::vector<int32_t> copies;
  for (size_t i = 0; i < outline.size(); ++i) {
    const int32_t e = std::abs(outline[i]);
    const CPieceElement* element = data.FindPieceElement(piece, e);
    if (element == nullptr) continue;
    RecSetI32(record.data(), kPartner, e);
    RecSetI32(record.data(), kOwn, e);
    SetNeighbours(record.data(), outline, i);
    CShape copy;
    if (copy.CopyFrom(*element) == 0) {
      copy.SetLinkKind(0);
      // Asked again on each pass because the copy just added has taken the previous highest
      // number. With {12, -15} and a highest number of 20, the copies become 21 and 22, element 12
      // gets partner 21, element 15 gets -22, and copies ends as {21, -22}.
      const int32_t number = data.GetMaxElementNumber() + 1;
      if (data.AddElement(piece, layer, number, copy) != 0) {
        RecSetI32(record.data(), kPartner, outline[i] > 0 ? number : -number);
        uint8_t partner[kOutlineLinkSize] = {};
        RecSetI32(partner, 0, e);
        PutLink(data, piece, number, kLinkOutline, partner);
        copies.push_back(outline[i] > 0 ? number : -number);
      }
    }
    PutLink(data, piece, e, kLinkAttach, record.data());
  }
  data.SetLayerPieceList(piece, layer, 2, ToArray(copies));
  // The marks on the outline take their places and directions on the second one.
  for (MarkShape& mark : Marks(shapes)) {
    const int32_t host = GetElementIdNumber(RecI32(mark.record.data(), Mark37Rec::kId1));
    if (std::find(outline.begin(), outline.end(), host) == outline.end() &&
        std::find(outline.begin(), outline.end(), -host) == outline.end())
      continue;
    uint8_t* r = mark.record.data();
    // A copy lies exactly where its original does, so the mark's second place and direction equal
    // its first and no crossing has to be worked out.
    RecSetF32(r, Mark37Rec::kP2, RecF32(r, Mark37Rec::kAnchor));
    RecSetF32(r, Mark37Rec::kP2 + 4, RecF32(r, Mark37Rec::kAnchor + 4));
    RecSetF32(r, Mark37Rec::kV2, RecF32(r, Mark37Rec::kV1));
    RecSetF32(r, Mark37Rec::kV2 + 4, RecF32(r, Mark37Rec::kV1 + 4));
    PutMark(data, piece, mark);
  }
  return 0;
}

// Needs two closed outlines among the candidates: the first chain is set aside and the rest
// chained again. The early returns all come before the first write, so a layer piece with only one
// outline stays as it was. The second outline gets attach records and list 1, the first gets
// outline records and list 2.
int16_t LinkOutlinePair(CPatternData& data, int32_t piece, int32_t layer) {
  CShapeRefList shapes;
  data.GetLayerPieceElements(piece, layer, shapes);
  std::vector<Candidate> candidates = Candidates(shapes);
  const std::vector<int32_t> first = Chain(candidates);
  if (first.empty()) return 0;
  std::vector<Candidate> rest;
  std::vector<const Candidate*> outlineA;
  for (Candidate& c : candidates) {
    if (std::find_if(first.begin(), first.end(), [&](int32_t v) { return std::abs(v) == c.number; }) != first.end())
      continue;
    // The points are copied, not moved, since the candidates are still needed below for outlineA.
    rest.push_back({c.shape, c.number, std::make_unique<CPointArray>()});
    rest.back().points->Copy(*c.points);
  }
  if (rest.empty()) return 0;
  const std::vector<int32_t> second = Chain(rest);
  if (second.empty()) return 0;
  for (const Candidate& c : candidates)
    if (std::find_if(first.begin(), first.end(), [&](int32_t v) { return std::abs(v) == c.number; }) != first.end())
      outlineA.push_back(&c);
  std::vector<const Candidate*> outlineB;
  for (const Candidate& c : rest) outlineB.push_back(&c);

  std::vector<uint8_t> record = FreshLink();
  for (size_t i = 0; i < second.size(); ++i) {
    const int32_t e = std::abs(second[i]);
    // No partner yet; one is filled in only when a mark is found to cross from the first outline
    // to this element.
    RecSetI32(record.data(), kPartner, 0);
    RecSetI32(record.data(), kOwn, e);
    SetNeighbours(record.data(), second, i);
    PutLink(data, piece, e, kLinkAttach, record.data());
  }
  data.SetLayerPieceList(piece, layer, 1, ToArray(second));
  const uint8_t zeros[kOutlineLinkSize] = {};
  for (int32_t v : first) PutLink(data, piece, std::abs(v), kLinkOutline, zeros);
  data.SetLayerPieceList(piece, layer, 2, ToArray(first));

  // Each mark of the first outline moves along its direction onto the second one.
  for (MarkShape& mark : Marks(shapes)) {
    uint8_t* r = mark.record.data();
    const FPoint p{RecF32(r, Mark37Rec::kAnchor), RecF32(r, Mark37Rec::kAnchor + 4)};
    const Candidate* a = nullptr;
    FPoint foot;
    // Puts the mark on an element at a point and writes it to the pattern, so other changes to the
    // record have to be made before the call. Anchor, host id, distance and points all describe
    // the same place and change together.
    const auto rehost = [&](const Candidate& on, const FPoint& at) {
      RecSetF32(r, Mark37Rec::kAnchor, at.x);
      RecSetF32(r, Mark37Rec::kAnchor + 4, at.y);
      RecSetI32(r, Mark37Rec::kId1, PackElementId(on.number, piece, 0));
      RecSetI32(r, Mark37Rec::kId2, PackElementId(mark.number, piece, 0));
      RecSetI16(r, Mark37Rec::kEnd, 1);
      RecSetF32(r, Mark37Rec::kDistance, DistanceAlong(*on.shape, at));
      mark.points = {at.x, at.y};
      PutMark(data, piece, mark);
    };
    // A mark off the first outline but within reach of the second is snapped onto the second; one
    // near neither stays untouched.
    if (!NearestOn(outlineA, p, &a, &foot)) {
      const Candidate* b = nullptr;
      if (NearestOn(outlineB, p, &b, &foot)) rehost(*b, foot);
      continue;
    }
    // The line from the foot along the mark's direction, 5 long, meets B (both taken
    // with their extensions) nearest the foot.
    const FPoint v{RecF32(r, Mark37Rec::kV1), RecF32(r, Mark37Rec::kV1 + 4)};
    const float len = std::hypot(v.x, v.y);
    const Candidate* b = nullptr;
    FPoint cross;
    if (len > 1e-6f) {
      CPoolScope pool(g_geometry);
      const FPoint q{foot.x + v.x / len * kDirectionReach, foot.y + v.y / len * kDirectionReach};
      const CGeoRef line = g_geometry.MakeLineXY(&foot.x, &foot.y, &q.x, &q.y);
      const CGeoRef from = g_geometry.MakePoint(&foot.x, &foot.y);
      float best = 1e30f;
      for (const Candidate* c : outlineB) {
        const CGeoRef x = g_geometry.IntersectExtended(0, line, 0, g_geometry.MakeElementFromShape(*c->shape), from);
        CExpansion at;
        g_geometry.Expand(x, at);
        if (x.GetKind() != kGeomPoint || !at.HasArrays()) continue;
        const FPoint xp = at.First();
        const float d = std::hypot(xp.x - foot.x, xp.y - foot.y);
        if (d < best) best = d, b = c, cross = xp;
      }
    }
    if (b == nullptr) {
      rehost(*a, foot);
      continue;
    }
    // The foot and the direction are saved as the mark's second place before rehost overwrites the
    // anchor with the crossing and writes the mark.
    RecSetI16(r, kMarkState, 3);
    RecSetF32(r, Mark37Rec::kP2, foot.x);
    RecSetF32(r, Mark37Rec::kP2 + 4, foot.y);
    RecSetF32(r, Mark37Rec::kV2, v.x);
    RecSetF32(r, Mark37Rec::kV2 + 4, v.y);
    RecSetF32(r, Mark37Rec::kLength2, RecF32(r, Mark37Rec::kLength1));
    RecSetI32(r, Mark37Rec::kLength2 + 8, RecI32(r, Mark37Rec::kLength1 + 8));
    rehost(*b, cross);
    const int32_t aId = PackElementId(a->number, piece, 0), bId = PackElementId(b->number, piece, 0);
    // Each mark that crosses sets this pair again, so with several marks on one element the last
    // one processed decides its partner.
    ChangeLink(data, piece, a->number, kLinkOutline, kOutlineLinkSize, [&](uint8_t* link) { RecSetI32(link, 0, bId); });
    ChangeLink(data, piece, b->number, kLinkAttach, kLinkSize, [&](uint8_t* link) { RecSetI32(link, kPartner, aId); });
  }
  return 0;
}

void CGradingTool::LinkWindowOutlines(CPatternData& data, int16_t sub, const CIntArray& layers) {
  const CPieceTable& table = data.GetPieceTable();
  for (int l = 0; l < layers.GetSize(); ++l) {
    const int32_t layer = layers.GetAt(l);
    // Every piece of the table (by its id, position by position).
    for (int position = 1; position <= table.GetPieceCount(); ++position) {
      const int32_t piece = table.GetPieceIdAt(position);
      const CLayerPiece* lp = piece > 0 ? data.FindLayerPiece(piece, layer) : nullptr;
      if (lp == nullptr) continue;
      if (sub == 11) {
        CShapeRefList shapes;
        data.GetLayerPieceElements(piece, layer, shapes);
        for (int i = 0; i < shapes.GetSize(); ++i) {
          const CShape* shape = shapes.GetAt(i);
          if (shape == nullptr) continue;
          if (IsLinkKind(shape->GetLinkKind())) data.SetElementLink(piece, shape->m_id, 0, nullptr);
        }
        for (MarkShape& mark : Marks(shapes)) {
          RecSetI16(mark.record.data(), kMarkState, 0);
          PutMark(data, piece, mark);
        }
        data.SetLayerPieceList(piece, layer, 1, CIntArray{});
        data.SetLayerPieceList(piece, layer, 2, CIntArray{});
        continue;
      }
      // A layer piece with an entry in either list counts as linked already and is passed over,
      // which keeps a repeated command from copying the outline again. Sub-operation 11 empties
      // both lists and so opens it up again.
      CIntArray one, two;
      if (lp->GetIdList(1, one) > 0 || lp->GetIdList(2, two) > 0) continue;
      if (sub == 12) LinkSingleOutline(data, piece, layer);
      else LinkOutlinePair(data, piece, layer);
    }
  }
}
