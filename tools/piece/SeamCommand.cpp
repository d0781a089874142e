// The seam sub-commands on pieces that already have seam definitions: a piece made
// from picks with the working seam state, widths from a typed text, the corner
// change, deleting seam elements, the width change along a run of edges and the
// width labels. Each runs once per size of the command; the stored edge links get
// build state 3, so the grading pass rebuilds their seam lines and corners.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "control/StepConstructions.h"
#include "formula/EnginePick.h"
#include "formula/PatternModel.h"
#include "base/RecordLayout.h"
#include "pattern/ElementPainter.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamElements.h"
#include "tools/piece/SeamLinks.h"

namespace {

constexpr int16_t kNoAllowance = 13;

// What a reference holds for size k: its component k + 1 when it was joined over
// the sizes (a replay), else the picks themselves, made once in the size shown and
// standing for every size (PickAt finds each pick's element in the current size).
CGeoRef SizePart(const CGeoRef& slot, int k) {
  if (slot.GetKind() == kRefJoined)
    return g_geometry.GetComponents(slot, static_cast<uint16_t>(k + 1), static_cast<uint16_t>(k + 1));
  return slot;
}

// The picks of a slot with each element taken in the current size (same number);
// other components as they are. A numbered point that a click brought along is no
// element pick: its number names some other element of the size.
CGeoRef SizedPicks(const CGeoRef& slot) {
  const int n = CGeometryEngine::GetComponentCount(slot);
  if (n == 0) return slot;
  std::vector<CGeoRef> out;
  for (int i = 1; i <= n; ++i) {
    CGeoRef c = g_geometry.GetComponents(slot, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    CPatternData* data = nullptr;
    int32_t id = 0;
    if (IsPointTag(c)) continue;
    if (c.GetKind() == kRefTagged && g_geometry.GetTagPoint(c, &data, &id) != 0 && GetElementIdPiece(id) != CurrentSizeId()) {
      const FPoint p = g_geometry.PointOf(g_geometry.GetStartPoint(c));
      c = g_geometry.MakeTaggedPoint(1, &p, &p, 0, c.aux, SizedId(GetElementIdNumber(id)), nullptr);
    }
    out.push_back(c);
  }
  if (out.empty()) return CGeoRef{};
  return g_geometry.MakeCompositeFromArray(out.data(), static_cast<int16_t>(out.size()));
}

// A pick: its element's packed id (0 none) and where it was made.
struct Pick {
  int32_t id = 0;
  FPoint at;
};
int PickCount(const CGeoRef& picks) { return CGeometryEngine::GetComponentCount(picks); }
Pick PickAt(const CGeoRef& picks, int i) {
  Pick p;
  const CGeoRef one = g_geometry.GetComponents(picks, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1));
  CPatternData* data = nullptr;
  g_geometry.GetTagPoint(one, &data, &p.id);
  // The element of the same number in the current size.
  if (p.id != 0) p.id = SizedId(GetElementIdNumber(p.id));
  p.at = g_geometry.PointOf(g_geometry.GetStartPoint(one));
  return p;
}

// The picked outline edge with its seam link and ends; false when it is missing or
// has no seam definition.
bool ReadPickedEdge(CPatternModel& model, const Pick& pick, CShape& shape, CSeamEdgeLink& link, FPoint* s, FPoint* e) {
  return pick.id != 0 && model.GetElement(pick.id, shape) != 0 && ReadEdgeLinkOf(shape, link) &&
         ElementEnds(model, pick.id, s, e);
}

// The size frame: each size of the list current in turn, the size of before put
// back on every path.
class SeamSizes {
 public:
  explicit SeamSizes(CToolController& c) : m_c(c), m_saved(g_drawState.GetCurrentSize()) {
    c.GetApplySizes(m_sizes);
    if (CPatternData* data = Data()) data->ResetRenumberMap();
  }
  ~SeamSizes() { Follow(m_saved); }
  SeamSizes(const SeamSizes&) = delete;
  SeamSizes& operator=(const SeamSizes&) = delete;
  int Count() const { return m_sizes.GetSize(); }
  void Enter(int k) { Follow(m_sizes.GetAt(k)); }
  void Leave() {
    if (CPatternData* data = Data()) data->ResetRenumberMarks();
  }

 private:
  CPatternData* Data() { return m_c.GetModel() != nullptr ? m_c.GetModel()->GetPatternData() : nullptr; }
  void Follow(int32_t piece) {
    g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
    m_c.BindEvaluatorSize(piece);
  }
  CToolController& m_c;
  CIntArray m_sizes;
  int16_t m_saved;
};

// The corner settings the dialog of the corner change leaves.
struct CornerSettings {
  int16_t type = 0;
  float value[16] = {};  // value[k]: the value of type k (k from 1)
  bool mirrored = false;
};
bool ReadCornerSettings(CornerSettings& out) {
  CParRecord record(CPieceTool::kCornerRecordSize);
  // A missing file or a dialog that was not closed with OK changes no corner.
  if (!record.Read(CPieceTool::kCornerCommand) || record.Word(84) != 7) return false;
  out.type = record.Word(0);
  for (int k = 1; k <= 15; ++k) out.value[k] = record.Float(2 + 4 * static_cast<size_t>(k - 1));
  out.mirrored = record.Word(82) == 1;
  return out.type >= 1 && out.type <= 15;
}

constexpr float kLabelHeight = 2.0f;
constexpr float kSameWidth = 0.001f;

// A seam width label: unequal widths both in the display unit, "end/start" unless
// the allowance lies on the +90 degree side (offset side -1: "start/end"); equal
// ones once.
std::string SeamWidthLabel(const CSeamEdgeLink& link, const CUnitSetting& unit) {
  const auto text = [&unit](float width) {
    char out[kLengthTextSize] = {};
    unit.FormatDisplayLength(&width, out);
    return std::string(out);
  };
  if (std::fabs(link.width[0] - link.width[1]) < kSameWidth) return text(link.width[0]);
  if (link.offsetSide == -1) return text(link.width[0]) + "/" + text(link.width[1]);
  return text(link.width[1]) + "/" + text(link.width[0]);
}

}  // namespace

void CPieceTool::DrawSeamWidthLabels(CToolController& c, const CGeoRef& picks) {
  CPatternModel& model = *c.GetModel();
  CPatternData* data = model.GetPatternData();
  CElementPainter* painter = c.GetPainter();
  if (data == nullptr || painter == nullptr) return;
  const int32_t master = data->GetMasterPiece();
  for (int i = 0; i < PickCount(picks); ++i) {
    CPatternData* from = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(picks, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1)),
                           &from, &id);
    if (id == 0 || GetElementIdPiece(id) != master) continue;
    CShape line, owner;
    CSeamLineLink lineLink;
    CSeamEdgeLink edge;
    if (model.GetElement(id, line) == 0 || line.GetType() < 0 || !ReadLineLinkOf(line, lineLink) ||
        lineLink.owner == 0 || model.GetElement(PackElementId(lineLink.owner, master, 0), owner) == 0 ||
        !ReadEdgeLinkOf(owner, edge))
      continue;
    const std::string label = SeamWidthLabel(edge, g_unitSetting);
    const FPoint at = g_geometry.PointOf(g_geometry.MidPoint(g_geometry.MakeElementFromShape(line)));
    uint8_t record[TextRec::kSize] = {};
    RecSetF32(record, TextRec::kHeight, kLabelHeight);
    std::memcpy(record + TextRec::kText, label.data(), std::min(label.size(), TextRec::kMaxText));
    const float point[2] = {at.x, at.y};
    painter->DrawPrimitiveByType(kGeomText, point, record);
  }
}

int16_t CPieceTool::SeamCommand(CToolController& c, int16_t entry, CGeoRef* refs) {
  if (refs == nullptr || c.GetModel() == nullptr) return 0;
  CornerSettings corner;
  if (entry == 3 && !ReadCornerSettings(corner)) return 0;
  // A piece made anew has seam definitions but no seam lines yet: its edges are noted
  // as changed while it is made, and the grading pass after the sizes grows the seam
  // lines in every size at once, inside the command's own undo step, rather than at
  // the next recorded command. Typed widths are grown the same way.
  std::optional<CSeamGrowthScope> growth;
  if (entry == 1 || entry == 2) growth.emplace(c);
  bool refused = false;
  {
    SeamSizes sizes(c);
    const int n = sizes.Count();
    for (int k = 0; k < n && !refused; ++k) {
      sizes.Enter(k);
      switch (entry) {
        case 1:
          LoadSeamState(k);
          {
            CGeoRef block[3] = {SizedPicks(SizePart(refs[0], k)), SizedPicks(SizePart(refs[1], k)), SizedPicks(SizePart(refs[2], k))};
            // Picks that close no outline in the first size make no piece in any.
            if (!MakeSeamPiece(c, block) && k == 0) refused = true;
          }
          break;
        case 2: WidthsFromText(c, SizedPicks(SizePart(refs[0], k)), SizedPicks(SizePart(refs[1], k))); break;
        case 3: ChangeCorners(c, corner.type, corner.value, corner.mirrored, SizedPicks(SizePart(refs[0], k)),
                              SizedPicks(SizePart(refs[3], k))); break;
        case 4: g_geometry.DeleteComponentRange(&c, SizedPicks(SizePart(refs[0], k)), 0, 0); break;
        case 5: {
          CGeoRef block[4] = {SizedPicks(SizePart(refs[0], k)), SizedPicks(SizePart(refs[2], k)), SizedPicks(SizePart(refs[4], k)),
                              SizedPicks(SizePart(refs[5], k))};
          ChangeSeamWidths(c, block);
          break;
        }
        // The labels are drawn once, for the picks as made (in the master piece).
        case 6:
          if (k == 0) DrawSeamWidthLabels(c, refs[0]);
          break;
        default: break;
      }
      sizes.Leave();
    }
  }
  if (growth) growth->Grow();
  return refused ? 1 : 0;
}

void CPieceTool::WidthsFromText(CToolController& c, const CGeoRef& picks, const CGeoRef& text) {
  CPatternModel& model = *c.GetModel();
  char buffer[256] = {};
  int16_t length = 0;
  g_geometry.GetText(g_geometry.GetComponents(text, 1, 1).IsEmpty() ? text : g_geometry.GetComponents(text, 1, 1),
                     buffer, &length);
  const auto formula = [&c](const std::string& part) {
    return g_geometry.EvalTextValue(&c, 6, g_geometry.MakeText(part.c_str(), static_cast<int16_t>(part.size())));
  };
  const SeamWidths typed = ParseSeamWidths(buffer, g_unitSetting, formula);
  for (int i = 0; i < PickCount(picks); ++i) {
    const Pick pick = PickAt(picks, i);
    CShape shape;
    CSeamEdgeLink link;
    FPoint s, e;
    // An element without a seam definition has no widths to set.
    if (!ReadPickedEdge(model, pick, shape, link, &s, &e)) continue;
    const SeamWidths ordered = OrderSeamWidths(typed, std::hypot(pick.at.x - s.x, pick.at.y - s.y),
                                               std::hypot(pick.at.x - e.x, pick.at.y - e.y));
    link.width[0] = ordered.start;
    link.width[1] = ordered.end;
    link.buildState[0] = link.buildState[1] = kSeamBuildAll;
    WriteEdgeLink(model, pick.id, shape, link);
  }
}

void CPieceTool::ChangeCorners(CToolController& c, int16_t type, const float value[16], bool mirrored,
                               const CGeoRef& picks, const CGeoRef& references) {
  CPatternModel& model = *c.GetModel();
  for (int i = 0; i < PickCount(picks); ++i) {
    const Pick pick = PickAt(picks, i);
    CShape shape;
    CSeamEdgeLink link;
    FPoint s, e;
    if (!ReadPickedEdge(model, pick, shape, link, &s, &e)) continue;
    const int end = std::hypot(pick.at.x - e.x, pick.at.y - e.y) > std::hypot(pick.at.x - s.x, pick.at.y - s.y) ? 0 : 1;
    if (type != kNoAllowance) {
      link.buildState[0] = link.buildState[1] = kSeamBuildAll;
      link.cornerType[end] = type;
      link.param1[end] = value[type];
      if (type == 4) link.SetSecond(end, value[3]);
      if (type == 8 || type == 9 || type == 14) link.SetSecond(end, value[1]);
      if (type == 12) {
        const Pick ref = i < PickCount(references) ? PickAt(references, i) : Pick{};
        FPoint rs, re;
        if (ref.id != 0 && ElementEnds(model, ref.id, &rs, &re)) {
          link.referenceEnd = static_cast<int16_t>(
              std::hypot(ref.at.x - re.x, ref.at.y - re.y) > std::hypot(ref.at.x - rs.x, ref.at.y - rs.y) ? 0 : 1);
          const int32_t number = GetElementIdNumber(ref.id);
          link.SetSecond(end, mirrored ? -number : number);
        }
      }
      WriteEdgeLink(model, pick.id, shape, link);
      // The neighbour at that vertex receives the corner.
      CShape other;
      CSeamEdgeLink nl;
      const int32_t nid = SizedId(link.neighbour[end]);
      if (link.neighbour[end] != 0 && model.GetElement(nid, other) != 0 && ReadEdgeLinkOf(other, nl) &&
          ElementEnds(model, nid, &s, &e)) {
        const int f = NearerEnd(pick.at, s, e);
        nl.buildState[0] = nl.buildState[1] = kSeamBuildAll;
        nl.cornerType[f] = static_cast<int16_t>(-type);
        WriteEdgeLink(model, nid, other, nl);
      }
      continue;
    }
    // No allowance on the edge: type 13 at both ends, a plain corner for each neighbour.
    const FPoint ends[2] = {s, e};
    for (int o = 0; o < 2; ++o) {
      link.buildState[o] = kSeamBuildAll;
      link.cornerType[o] = kNoAllowance;
      const int32_t number = FindSeamRunEnd(c, link.ownNumber, link.neighbour[o]);
      CShape other;
      CSeamEdgeLink nl;
      FPoint ns, ne;
      if (number == 0 || model.GetElement(SizedId(number), other) == 0 || !ReadEdgeLinkOf(other, nl) ||
          !ElementEnds(model, SizedId(number), &ns, &ne))
        continue;
      nl.buildState[0] = nl.buildState[1] = kSeamBuildAll;
      nl.cornerType[NearerEnd(ends[o], ns, ne)] = 1;
      WriteEdgeLink(model, SizedId(number), other, nl);
    }
    link.buildState[0] = link.buildState[1] = kSeamBuildAll;
    if (model.GetElement(pick.id, shape) != 0) WriteEdgeLink(model, pick.id, shape, link);
  }
}
