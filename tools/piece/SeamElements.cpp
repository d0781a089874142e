/*
 * Moves seam links between shapes and the pattern model, and finds where an element's ends lie.
 * The public readers and writers choose the link kind and record size; one shared template or
 * helper does the rest. A write turns the link into bytes, attaches them to the caller's shape,
 * then stores them through the model or the pattern data. The growth scope brackets such writes
 * with change tracking.
 */
#include "tools/piece/SeamElements.h"

#include <cmath>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "formula/PatternModel.h"
#include "geometry/EngineModelPort.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "control/ToolController.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamLinks.h"

namespace {

// The kind must match before the bytes are read: Link::kSize is passed as the length, so Read
// cannot tell a record of another layout by its size.
template <typename Link>
bool ReadLinkOf(const CShape& shape, int16_t kind, Link& link) {
  HeapBlock<void> record;
  if (shape.GetLink(record.out()) != kind || !record) return false;
  return link.Read(static_cast<const uint8_t*>(record.get()), Link::kSize);
}

bool WriteLink(CPatternModel& model, int32_t id, CShape& shape, int16_t kind, const uint8_t* bytes) {
  CShape stored;
  HeapBlock<void> old;
  // The stored element decides, not the caller's shape, which may already carry a link that was
  // never stored.
  const bool had = model.GetElement(id, stored) != 0 && stored.GetLink(old.out()) > 0 && old;
  if (shape.SetLink(kind, bytes) != 0) return false;
  if (had) return model.UpdateElement(kUpdateLink, id, shape) != 0;
  CPatternData* data = model.GetPatternData();
  if (data == nullptr || data->AddElementLink(GetElementIdPiece(id), id, kind, bytes) != 0) return false;
  // While changes are tracked, a first link is noted here by element number; AddUnique keeps
  // repeats to one entry.
  if (data->HasChanges()) data->GetChangedElements().AddUnique(GetElementIdNumber(id));
  return true;
}

}  // namespace

int32_t SizedId(int32_t number) { return PackElementId(number, CurrentSizeId(), 0); }

bool ReadEdgeLinkOf(const CShape& shape, CSeamEdgeLink& link) { return ReadLinkOf(shape, kLinkAttach, link); }
bool ReadLineLinkOf(const CShape& shape, CSeamLineLink& link) { return ReadLinkOf(shape, kLinkOutline, link); }

bool WriteEdgeLink(CPatternModel& model, int32_t id, CShape& shape, const CSeamEdgeLink& link) {
  uint8_t bytes[CSeamEdgeLink::kSize];
  link.Write(bytes);
  return WriteLink(model, id, shape, kLinkAttach, bytes);
}

bool WriteLineLink(CPatternModel& model, int32_t id, CShape& shape, const CSeamLineLink& link) {
  uint8_t bytes[CSeamLineLink::kSize];
  link.Write(bytes);
  return WriteLink(model, id, shape, kLinkOutline, bytes);
}

bool ElementEnds(CPatternModel& model, int32_t id, FPoint* start, FPoint* end) {
  CShape shape;
  if (model.GetElement(id, shape) == 0 || shape.GetType() < 0) return false;
  const CGeoRef e = g_geometry.MakeElementFromShape(shape);
  if (e.IsEmpty()) return false;
  CGeoRef r1, r2;
  g_geometry.GetEndPoints(e, &r1, &r2, start, end);
  return true;
}

int NearerEnd(const FPoint& p, const FPoint& start, const FPoint& end) {
  // A tie counts as the end: start (0,0), end (10,0) and p (5,3) give 1.
  return std::hypot(p.x - end.x, p.y - end.y) <= std::hypot(p.x - start.x, p.y - start.y) ? 1 : 0;
}

CSeamGrowthScope::CSeamGrowthScope(CToolController& c)
    : m_c(c), m_data(c.GetModel() != nullptr ? c.GetModel()->GetPatternData() : nullptr),
      m_tracking(m_data != nullptr && m_data->HasChanges()) {
  if (m_data == nullptr || m_tracking) return;
  // Leftover numbers go before the flag is set, so the list starts empty for this scope.
  m_data->GetChangedElements().RemoveAll();
  m_data->SetChangeFlag(1);
}

CSeamGrowthScope::~CSeamGrowthScope() {
  // Outside a command that tracks its changes, tracking ends with the pass.
  if (m_data == nullptr || m_tracking) return;
  m_data->GetChangedElements().RemoveAll();
  m_data->SetChangeFlag(0);
}

void CSeamGrowthScope::Grow() {
  if (m_data != nullptr) m_c.RebuildSizeList();
}
