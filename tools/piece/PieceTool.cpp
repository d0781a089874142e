/*
 * Links the edges of a piece outline to one another and follows those links. InitSeamEdgeLinks
 * stores in each edge's element a record naming its two neighbours, and FindSeamRunEnd later walks
 * from edge to edge by those numbers. Both work in the size that g_drawState holds at the time of
 * the call. Links hold plain element numbers, which are packed with the size just for model
 * access.
 */
#include "tools/piece/PieceTool.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "geometry/EngineModelPort.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/piece/SeamElements.h"
#include "tools/piece/SeamLinks.h"

CPieceTool g_pieceTool;

namespace {

constexpr int16_t kSeamWidthWord = 19;

// The element's seam link; false when it is missing in the size or carries none
// of kind 38 (a seam line's kind-39 record is no edge link).
bool ReadEdgeLink(CPatternModel& model, int32_t id, CShape& shape, CSeamEdgeLink& link, bool* present = nullptr) {
  // Lets a caller tell a missing element from one that exists without a usable link, as both
  // return false.
  if (present != nullptr) *present = false;
  if (model.GetElement(id, shape) == 0) return false;
  if (present != nullptr) *present = true;
  HeapBlock<void> record;
  if (shape.GetLink(record.out()) != kLinkAttach || !record) return false;
  return link.Read(static_cast<const uint8_t*>(record.get()), CSeamEdgeLink::kSize);
}

}  // namespace

float DefaultSeamWidth() { return g_sysAttr.GetValue(kSeamWidthWord); }

int32_t CurrentSizeId() { return g_drawState.GetCurrentSize(); }

void CPieceTool::ResetSeamState(CCommandContext* /*context*/) {
  // Assigning through the base replaces the seam state alone; the placement members declared in
  // CPieceTool itself keep their values.
  static_cast<CSeamState&>(*this) = CSeamState{};
}

int CPieceTool::FindOutlineIndex(CCommandContext* /*context*/, const CIntArray& list, int i) const {
  if (i < 0 || i >= list.GetSize()) return -1;
  return m_outlineEdges.Find(list.GetAt(i));
}

int32_t CPieceTool::FindSeamRunEnd(CCommandContext& context, int32_t from, int32_t number) const {
  CPatternModel* model = context.GetModel();
  if (model == nullptr) return 0;
  // A run closed on itself (type 13 at every vertex) has no end: the walk stops
  // when it meets an edge again.
  std::set<int32_t> seen;
  while (seen.insert(number).second) {
    CShape shape;
    CSeamEdgeLink link;
    if (!ReadEdgeLink(*model, PackElementId(number, CurrentSizeId(), 0), shape, link)) return 0;
    // Type 13 at either end keeps the walk going, even at the end it came in by.
    if (link.cornerType[0] != 13 && link.cornerType[1] != 13) return number;
    // Leaves by the end it did not enter: from 4 into an edge with neighbours 4 and 6, it goes on
    // to 6.
    const int32_t next = link.neighbour[0] != from ? link.neighbour[0] : link.neighbour[1];
    from = number;
    number = next;
  }
  return 0;
}

int16_t CPieceTool::InitSeamEdgeLinks(CCommandContext& context, const std::vector<int32_t>& edges) {
  CPatternModel* model = context.GetModel();
  if (model == nullptr) return 0;
  const int32_t size = CurrentSizeId();
  const int n = static_cast<int>(edges.size());
  for (int e = 0; e < n; ++e) {
    const int32_t own = edges[e] < 0 ? -edges[e] : edges[e];
    const int32_t id = PackElementId(own, size, 0);
    CShape shape;
    CSeamEdgeLink link;
    bool present = false;
    const bool had = ReadEdgeLink(*model, id, shape, link, &present);
    if (!present) continue;
    // An existing link keeps whatever is not set below, such as its seam line number.
    if (!had) link = CSeamEdgeLink{};

    const int16_t d = edges[e] < 0 ? -1 : 1;
    // Indices wrap, so with four edges the first has the fourth as previous; adding n avoids a
    // negative remainder.
    const int32_t previous = edges[(e + n - 1) % n], next = edges[(e + 1) % n];
    const int32_t before = previous < 0 ? -previous : previous, after = next < 0 ? -next : next;
    // Slots follow the edge's own start and end, not the running order: in {5, -6, 7}, edge 6 gets
    // neighbours 7 and 5, offset side 1 and corner types 1 and -1.
    link.neighbour[0] = d > 0 ? before : after;
    link.neighbour[1] = d > 0 ? after : before;
    link.width[0] = link.width[1] = DefaultSeamWidth();
    link.offsetSide = static_cast<int16_t>(-d);
    link.buildState[0] = link.buildState[1] = kSeamBuildAll;
    // The edge arriving at a vertex in running order owns its corner (type 1).
    link.cornerType[0] = link.offsetSide < 1 ? -1 : 1;
    link.cornerType[1] = link.offsetSide < 1 ? 1 : -1;
    // Drops the number of a seam line that is missing or deleted in this size.
    if (link.seamLine != 0) {
      CShape line;
      if (model->GetElement(PackElementId(link.seamLine, size, 0), line) == 0 || line.GetType() < 0) link.seamLine = 0;
    }
    link.ownNumber = own;
    if (link.seamLine == own) link.seamLine = 0;
    WriteEdgeLink(*model, id, shape, link);
  }
  return 0;
}

std::vector<int32_t> PickedIds(const CGeoRef& picks) {
  std::vector<int32_t> ids;
  for (int i = 1; i <= CGeometryEngine::GetComponentCount(picks); ++i) {
    CPatternData* data = nullptr;
    // Reset for each component, so one that yields no id is skipped below.
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &data,
                           &id);
    if (id != 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}
