// Group 9: marking geometry built from picked elements and stored with the flags
// 0x808000: a band of a typed width along chains of elements, a frame with four
// margins round an element, and a moved, mirrored and turned copy in piece 999.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "commands/CommandGroups.h"
#include "commands/DrawBlockData.h"
#include "commands/GroupSizes.h"
#include "control/DesignController.h"
#include "control/ParamBranches.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

namespace {

constexpr uint32_t kMarkingFlags = 0x808000;
constexpr float kJoinTolerance = 0.01f;
constexpr int16_t kCopyPiece = 999;
constexpr int16_t kUpdateFlagWord = 16;
constexpr float kPi = 3.14159265358979f;
constexpr int32_t kTextBandWidthRefused = 20629;

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
CGeoRef PointRef(const FPoint& p) { return g_geometry.MakePoint(&p.x, &p.y); }

// A picked element of a band and how its ends are joined.
struct BandMember {
  int32_t id = 0;
  CGeoRef element;
  FPoint ends[2];
  bool chained = false;
  bool joined[2] = {false, false};
};

// Chains of members whose ends meet within the tolerance, in the same piece. One
// pass per chain over the members in pick order; the first test that holds joins.
std::vector<std::vector<size_t>> BuildChains(std::vector<BandMember>& members) {
  std::vector<std::vector<size_t>> chains;
  for (size_t first = 0; first < members.size(); ++first) {
    if (members[first].chained) continue;
    members[first].chained = true;
    std::vector<size_t> chain{first};
    // The chain's two free ends and the member end each lies on.
    FPoint free[2] = {members[first].ends[0], members[first].ends[1]};
    size_t owner[2] = {first, first};
    int ownerEnd[2] = {0, 1};
    const int32_t piece = GetElementIdPiece(members[first].id);
    for (size_t j = 0; j < members.size(); ++j) {
      BandMember& m = members[j];
      if (m.chained || GetElementIdPiece(m.id) != piece) continue;
      for (int side = 0; side < 2 && !m.chained; ++side) {
        for (int end = 0; end < 2; ++end) {
          if (Distance(free[side], m.ends[end]) >= kJoinTolerance) continue;
          members[owner[side]].joined[ownerEnd[side]] = true;
          m.joined[end] = true;
          m.chained = true;
          free[side] = m.ends[1 - end];
          owner[side] = j;
          ownerEnd[side] = 1 - end;
          chain.push_back(j);
          break;
        }
      }
    }
    chains.push_back(std::move(chain));
  }
  return chains;
}

// The point 1.0 along the element from the end at p.
FPoint PointAlongFrom(CGeoRef element, const FPoint& p) {
  const float one = 1.0f;
  return g_geometry.PointOf(g_geometry.PointAtDistance(element, &one, PointRef(p)));
}

// A line through p in the direction turned a quarter from d, long enough to meet
// both offsets as the infinite line it is taken for.
CGeoRef CutLine(const FPoint& p, float dx, float dy) {
  const float x2 = p.x - dy, y2 = p.y + dx;
  return g_geometry.MakeLineXY(&p.x, &p.y, &x2, &y2);
}

// The band of one member: its two offsets cut at its ends, with a half circle at a
// free end. The pieces go to `out`.
void BandOfMember(const BandMember& m, const std::vector<BandMember>& all, float h, std::vector<CGeoRef>& out) {
  const float distance = h;
  const CGeoRef side1 = g_geometry.OffsetElement(1, m.element, &distance, CGeoRef{});
  const CGeoRef side2 = g_geometry.OffsetElement(2, m.element, &distance, CGeoRef{});
  CGeoRef cuts[2][2];  // [end][side]
  for (int end = 0; end < 2; ++end) {
    const FPoint p = m.ends[end];
    CGeoRef line;
    bool freeEnd = !m.joined[end];
    if (!freeEnd) {
      // The cut passes through the shared point across the chord of the two
      // elements' points 1.0 from it.
      const BandMember* other = nullptr;
      for (const BandMember& o : all)
        if (&o != &m && (Distance(o.ends[0], p) < kJoinTolerance || Distance(o.ends[1], p) < kJoinTolerance)) {
          other = &o;
          break;
        }
      if (other == nullptr) {
        freeEnd = true;
      } else {
        const FPoint a = PointAlongFrom(m.element, p), b = PointAlongFrom(other->element, p);
        line = CutLine(p, b.x - a.x, b.y - a.y);
      }
    }
    if (freeEnd) {
      const FPoint q = PointAlongFrom(m.element, p);
      line = CutLine(p, q.x - p.x, q.y - p.y);
    }
    const CGeoRef at = PointRef(p);
    cuts[end][0] = g_geometry.Intersect(side1, line, at);
    cuts[end][1] = g_geometry.Intersect(side2, line, at);
    if (freeEnd && !cuts[end][0].IsEmpty() && !cuts[end][1].IsEmpty()) {
      // At the start from the side-1 cut to the side-2 cut, at the end the other way.
      const float a1 = g_geometry.PointAngle(at, cuts[end][end == 0 ? 0 : 1]);
      const float a2 = g_geometry.PointAngle(at, cuts[end][end == 0 ? 1 : 0]);
      const float arc[5] = {p.x, p.y, h, a1, a2};
      out.push_back(g_geometry.MakeSimpleElement(kGeomArc, arc));
    }
  }
  out.push_back(g_geometry.GetSubElement(side1, cuts[0][0], cuts[0][0], cuts[1][0], cuts[1][0]));
  out.push_back(g_geometry.GetSubElement(side2, cuts[0][1], cuts[0][1], cuts[1][1], cuts[1][1]));
}

// The parts as one composite element in the piece, with the marking flags.
void StoreComposite(CDesignController& c, const std::vector<CGeoRef>& parts, int32_t piece) {
  CPatternData* data = c.GetPatternData();
  if (data == nullptr) return;
  const int16_t saved = g_drawState.GetCurrentSize();
  data->ResetRenumberMap();
  g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
  CDrawBlockData block;
  for (const CGeoRef& part : parts) {
    if (CGeometryEngine::GetComponentCount(part) == 0) continue;
    if (!block.Append(part)) c.Note("a band or copy part a drawing block cannot hold was left out");
  }
  CShape shape;
  c.ApplyCurrentLineStyle(shape);
  if (block.MakeShape(shape)) {
    shape.SetFlag(kMarkingFlags);
    if (InsertInCurrentLayer(c, shape) > 0) DrawWhenShown(c, shape, 0);
  }
  data->ResetRenumberMarks();
  g_drawState.SetCurrentSize(saved);
}

void Band(CDesignController& c, CGeoRef* refs) {
  std::vector<BandMember> members;
  const uint16_t n = CGeometryEngine::GetComponentCount(refs[0]);
  for (uint16_t j = 1; j <= n; ++j) {
    BandMember m;
    CPatternData* data = nullptr;
    g_geometry.GetTagPoint(g_geometry.GetComponents(refs[0], j, j), &data, &m.id);
    CShape shape;
    if (m.id == 0 || !ReadLiveShape(c, m.id, shape)) continue;
    m.element = g_geometry.MakeElementFromShape(shape);
    CGeoRef a, b;
    if (g_geometry.GetEndPoints(m.element, &a, &b, &m.ends[0], &m.ends[1]) != 0 && a.IsEmpty()) continue;
    members.push_back(m);
  }
  if (members.empty()) return;
  // A width that is no length above 0 ("abc", nothing typed) would store a band of
  // width 0: refused, naming the field, and nothing is drawn.
  const float width = g_geometry.EvalTextValue(&c, 6, refs[1]);
  if (!(width > 0.0f) || !std::isfinite(width)) {
    char typed[320] = {};  // a text record holds 288 bytes
    int16_t length = 0;
    g_geometry.GetText(refs[1], typed, &length);
    char format[256] = {}, text[512] = {};
    g_textTable.Query(1, kTextBandWidthRefused, format);
    std::snprintf(text, sizeof text, format, typed);
    if (c.GetFramePort() != nullptr) c.GetFramePort()->ShowMessage(text);
    c.Note(std::string("band refused: width \"") + typed + "\"");
    return;
  }
  BuildChains(members);
  const float h = width * 0.5f;
  std::vector<CGeoRef> parts;
  for (const BandMember& m : members) BandOfMember(m, members, h, parts);
  StoreComposite(c, parts, GetElementIdPiece(members.back().id));
}

void Frame(CDesignController& c, CGeoRef* refs) {
  CParRecord record(42);
  if (!record.Read(13002)) return;
  const CBoundBox b = g_geometry.GetBounds(refs[1]);
  if (b.IsEmpty()) return;
  const float top = record.Float(0), bottom = record.Float(4), left = record.Float(8), right = record.Float(12);
  const float x0 = b.xmin - left, y0 = b.ymin - bottom, x1 = b.xmax + right, y1 = b.ymax + top;
  const CGeoRef sides[4] = {g_geometry.MakeLineXY(&x0, &y0, &x1, &y0), g_geometry.MakeLineXY(&x1, &y0, &x1, &y1),
                            g_geometry.MakeLineXY(&x1, &y1, &x0, &y1), g_geometry.MakeLineXY(&x0, &y1, &x0, &y0)};
  CIntArray masters, numbers;
  const CGeoRef made = g_geometry.AddComponentsToPattern(masters, &c, g_geometry.MakeCompositeFromArray(sides, 4), numbers);
  const uint16_t n = CGeometryEngine::GetComponentCount(made);
  for (uint16_t j = 1; j <= n; ++j) {
    CPatternData* data = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(made, j, j), &data, &id);
    CShape shape;
    if (id == 0 || !ReadLiveShape(c, id, shape)) continue;
    shape.SetFlag(kMarkingFlags);
    DrawWhenShown(c, shape, 0);
    c.UpdateElement(kUpdateFlagWord, id, shape);
  }
}

// The parts of a drawing block as element references: a line through its two points,
// other kinds from their geometry.
void UnpackBlock(const CShape& shape, std::vector<CGeoRef>& out) {
  const auto* block = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
  if (block == nullptr) return;
  int32_t count = 0;
  std::memcpy(&count, block + DrawBlock::kCount, 4);
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* sub = block + DrawBlock::kHeaderSize + static_cast<size_t>(i) * DrawBlock::kSubSize;
    int16_t type = 0;
    std::memcpy(&type, sub + DrawBlock::kSubType, 2);
    float g[DrawBlock::kSubGeometryFloats];
    std::memcpy(g, sub + DrawBlock::kSubGeometry, sizeof g);
    if (type == kGeomLine)
      out.push_back(g_geometry.MakeLineXY(&g[0], &g[1], &g[2], &g[3]));
    else if (type == kGeomPoint || type == kGeomArc)
      out.push_back(g_geometry.MakeSimpleElement(type, g));
    else
      out.push_back(g_geometry.MakeElement(type, sub + DrawBlock::kSubData, g));
  }
}

void PlacedCopy(CDesignController& c, CGeoRef* refs) {
  CParRecord record(10);
  if (!record.Read(13003)) return;
  FPoint centre;
  if (g_geometry.GetBounds(refs[0]).GetCenter(&centre) != 0) return;
  CExpansion target;
  g_geometry.Expand(g_geometry.GetComponents(refs[5], 1, 1), target);
  if (target.points == nullptr) return;
  const FPoint p = target.First();
  std::vector<CGeoRef> parts;
  const uint16_t n = CGeometryEngine::GetComponentCount(refs[0]);
  for (uint16_t j = 1; j <= n; ++j) {
    CPatternData* data = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(refs[0], j, j), &data, &id);
    CShape shape;
    if (id == 0 || !ReadLiveShape(c, id, shape)) continue;
    if (shape.GetType() == kGeomDrawBlock)
      UnpackBlock(shape, parts);
    else
      parts.push_back(g_geometry.MakeElementFromShape(shape));
  }
  if (parts.empty()) return;
  CGeoRef copy = g_geometry.MakeCompositeFromArray(parts.data(), static_cast<int16_t>(parts.size()));
  g_geometry.MoveElementInPlace(centre.x, centre.y, p.x, p.y, &copy);
  const float right = p.x + 1, up = p.y + 1;
  if (record.Word(2) != 0) g_geometry.MirrorInPlace(copy, g_geometry.MakeLineXY(&p.x, &p.y, &right, &p.y));
  if (record.Word(0) != 0) g_geometry.MirrorInPlace(copy, g_geometry.MakeLineXY(&p.x, &p.y, &p.x, &up));
  const float angle = record.Float(4);
  if (std::abs(angle) > 0.01f) {
    const float radians = angle * kPi / 180.0f;
    g_geometry.RotateElementInPlace(p.x, p.y, p.x + 1, p.y, p.x + std::cos(radians), p.y + std::sin(radians), &copy);
  }
  std::vector<CGeoRef> moved;
  for (uint16_t j = 1; j <= CGeometryEngine::GetComponentCount(copy); ++j)
    moved.push_back(g_geometry.GetComponents(copy, j, j));
  StoreComposite(c, moved, kCopyPiece);
}

using R = CommandRows::Row;
struct MarkingRow {
  R row;
  void (*run)(CDesignController& c, CGeoRef* refs);
};
constexpr MarkingRow kMarkingRows[] = {{R::kBand, Band}, {R::kMarginFrame, Frame}, {R::kPlacedCopy, PlacedCopy}};
static_assert(BindsEveryRow(9, kMarkingRows));

}  // namespace

int16_t CMarkingGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  if (const CommandRows::CommandRow* named = NamedRow(c, 9, first, second))
    BindingOf(named->row, kMarkingRows)->run(c, refs);
  return GroupResult::kDone;
}
