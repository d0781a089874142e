/*
 * Keeps the state of one style piece and applies recorded actions to it. The per-layer accessors
 * turn a layer number into a table index after one shared range test, so outside numbers never
 * reach the tables. DoAction and UndoAction both run through ApplyAction, which works directly on
 * the same tables the accessors serve. Geometry calls pass the transform to the base group first
 * and then carry along the active grid points of all layers.
 */
#include "marker/StylePiece.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/GeomKernel.h"
#include "pattern/Shape.h"

// Tables whose 0 would be a real value start at -1 here; the remaining ones get their zeros from
// the member initialisers in the class.
CStylePiece::CStylePiece() {
  for (int i = 0; i < kLayers; ++i) {
    m_noFlip[i] = -1;
    m_noTurn[i] = -1;
    m_usedLayer[i] = -1;
    m_tiltLimit[i] = -1.0f;
    // Placed counts and quotas of a new piece are -1, while their getters answer 0 for a layer
    // outside the range, so the two cases can be told apart.
    for (int s = 0; s < kSlots; ++s) m_placed[i][s] = m_quotas[i][s] = -1;
    m_shrinkage[i].Set(CShrinkage::kGrowth, 0, 0);
  }
}

// Copying is written out by hand because the copy constructor and assignment are deleted: a new
// member has to be added here or copies will lack it. The id and parent id are copied too, so a
// copy put in the same list shares its id with the source, and FindById returns whichever comes
// first.
void CStylePiece::CopyFrom(const CStylePiece& other) {
  if (&other == this) return;
  CShapeGroup::CopyFrom(other);
  m_key.CopyFrom(other.m_key);
  m_used = other.m_used;
  m_outlineSetting = other.m_outlineSetting;
  m_parentId = other.m_parentId;
  m_stylePieceId = other.m_stylePieceId;
  m_level = other.m_level;
  // A byte copy is enough for these fixed arrays of plain numbers. Members with a copy method of
  // their own, such as the grid points, must go through it further down.
  std::memcpy(m_noFlip, other.m_noFlip, sizeof m_noFlip);
  std::memcpy(m_noTurn, other.m_noTurn, sizeof m_noTurn);
  std::memcpy(m_placed, other.m_placed, sizeof m_placed);
  std::memcpy(m_quotas, other.m_quotas, sizeof m_quotas);
  std::memcpy(m_firstCount, other.m_firstCount, sizeof m_firstCount);
  std::memcpy(m_secondCount, other.m_secondCount, sizeof m_secondCount);
  std::memcpy(m_usedLayer, other.m_usedLayer, sizeof m_usedLayer);
  std::memcpy(m_layerValue, other.m_layerValue, sizeof m_layerValue);
  std::memcpy(m_regionBox, other.m_regionBox, sizeof m_regionBox);
  std::memcpy(m_tiltLimit, other.m_tiltLimit, sizeof m_tiltLimit);
  std::memcpy(m_setting, other.m_setting, sizeof m_setting);
  std::memcpy(m_matchMark, other.m_matchMark, sizeof m_matchMark);
  m_area = other.m_area;
  m_pieceName = other.m_pieceName;
  m_outline.Copy(other.m_outline);
  for (int i = 0; i < kLayers; ++i) {
    m_shrinkage[i] = other.m_shrinkage[i];
    m_mainGridPoint[i].CopyFrom(other.m_mainGridPoint[i]);
    m_gridPoints[i].CopyFrom(other.m_gridPoints[i]);
  }
}

// ---- per-layer values

void CStylePiece::GetLayerQuantity(int layer, int32_t* second, int32_t* first) const {
  const bool in = InLayerRange(layer);
  *second = in ? m_secondCount[layer - 1] : 0;
  *first = in ? m_firstCount[layer - 1] : 0;
}

// The second count comes before the first in the arguments, the reverse of the order in
// CMarkerAction89::SetFields.
void CStylePiece::SetLayerQuantity(int layer, int32_t second, int32_t first) {
  if (!InLayerRange(layer)) return;
  m_secondCount[layer - 1] = second;
  m_firstCount[layer - 1] = first;
}

void CStylePiece::GetLayerQuotas(int layer, int32_t out[kSlots]) const {
  for (int s = 0; s < kSlots; ++s) out[s] = InLayerRange(layer) ? m_quotas[layer - 1][s] : 0;
}

void CStylePiece::SetLayerQuotas(int layer, const int32_t values[kSlots]) {
  if (InLayerRange(layer)) std::copy(values, values + kSlots, m_quotas[layer - 1]);
}

void CStylePiece::GetLayerPlacedCounts(int layer, int32_t out[kSlots]) const {
  for (int s = 0; s < kSlots; ++s) out[s] = InLayerRange(layer) ? m_placed[layer - 1][s] : 0;
}

void CStylePiece::SetLayerPlacedCounts(int layer, const int32_t values[kSlots]) {
  if (InLayerRange(layer)) std::copy(values, values + kSlots, m_placed[layer - 1]);
}

// Sets real zeros, not the -1 of a new piece, and leaves the quotas alone. The difference matters
// to later additions: a change of 1 gives 1 after this call, but 0 on a slot still at -1.
void CStylePiece::ClearLayerCounts() { std::memset(m_placed, 0, sizeof m_placed); }

void CStylePiece::GetLayerRegionBox(int layer, float out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = InLayerRange(layer) ? m_regionBox[layer - 1][i] : 0.0f;
}

void CStylePiece::SetLayerRegionBox(int layer, const float box[4]) {
  if (InLayerRange(layer)) std::copy(box, box + 4, m_regionBox[layer - 1]);
}

float CStylePiece::GetLayerAngle(int layer) const {
  return InLayerRange(layer) ? m_layerValue[layer - 1] : 0.0f;
}

void CStylePiece::SetLayerAngle(int layer, float value) {
  if (InLayerRange(layer)) m_layerValue[layer - 1] = value;
}

int CStylePiece::GetLayerShrinkage(int layer, int32_t* mode, float* first, float* second) const {
  // On this early return the outputs stay as the caller left them, so the result must be tested
  // before they are used.
  if (!InLayerRange(layer) || mode == nullptr || first == nullptr || second == nullptr) return 1;
  return m_shrinkage[layer - 1].Get(mode, first, second);
}

void CStylePiece::SetLayerShrinkage(int layer, int32_t mode, const float* first, const float* second) {
  if (!InLayerRange(layer) || first == nullptr || second == nullptr) return;
  m_shrinkage[layer - 1].Set(mode, *first, *second);
}

// The pointer leads into this piece: it shows later changes and must not outlive the piece.
const CShrinkage* CStylePiece::GetLayerShrinkage(int layer) const {
  return InLayerRange(layer) ? &m_shrinkage[layer - 1] : nullptr;
}

int16_t CStylePiece::GetLayerNoFlip(int layer) const {
  // The table holds 32-bit values and the answer is cut to 16 bits; whatever SetLayerNoFlip stored
  // fits.
  return InLayerRange(layer) ? static_cast<int16_t>(m_noFlip[layer - 1]) : int16_t{-1};
}
void CStylePiece::SetLayerNoFlip(int layer, int16_t v) {
  if (InLayerRange(layer)) m_noFlip[layer - 1] = v;
}
int16_t CStylePiece::GetLayerNoTurn(int layer) const {
  return InLayerRange(layer) ? static_cast<int16_t>(m_noTurn[layer - 1]) : int16_t{-1};
}
void CStylePiece::SetLayerNoTurn(int layer, int16_t v) {
  if (InLayerRange(layer)) m_noTurn[layer - 1] = v;
}
float CStylePiece::GetLayerTiltLimit(int layer) const {
  return InLayerRange(layer) ? m_tiltLimit[layer - 1] : -1.0f;
}
void CStylePiece::SetLayerTiltLimit(int layer, float v) {
  if (InLayerRange(layer)) m_tiltLimit[layer - 1] = v;
}
int16_t CStylePiece::GetLayerSetting(int layer) const {
  return InLayerRange(layer) ? static_cast<int16_t>(m_setting[layer - 1]) : int16_t{0};
}
void CStylePiece::SetLayerSetting(int layer, int16_t v) {
  if (InLayerRange(layer)) m_setting[layer - 1] = v;
}
int16_t CStylePiece::GetMatchMark(int layer) const { return InLayerRange(layer) ? m_matchMark[layer - 1] : int16_t{0}; }
void CStylePiece::SetMatchMark(int layer, int16_t mark) {
  if (InLayerRange(layer)) m_matchMark[layer - 1] = mark;
}

int CStylePiece::GetLayerMainGridPoint(int layer, CGridPoint* out) const {
  if (!InLayerRange(layer) || out == nullptr) return 1;
  out->CopyFrom(m_mainGridPoint[layer - 1]);
  return 0;
}
int CStylePiece::SetLayerMainGridPoint(int layer, const CGridPoint& point) {
  if (!InLayerRange(layer)) return 1;
  m_mainGridPoint[layer - 1].CopyFrom(point);
  return 0;
}
int CStylePiece::GetLayerGridPoints(int layer, CGridPointList* out) const {
  if (!InLayerRange(layer) || out == nullptr) return 1;
  out->CopyFrom(m_gridPoints[layer - 1]);
  return 0;
}
int CStylePiece::SetLayerGridPoints(int layer, const CGridPointList& points) {
  if (!InLayerRange(layer)) return 1;
  // A caller may hand back the list it got from GetLayerGridPointList; the test keeps that list
  // from being copied onto itself, and the call still reports success.
  if (&points != &m_gridPoints[layer - 1]) m_gridPoints[layer - 1].CopyFrom(points);
  return 0;
}
const CGridPointList* CStylePiece::GetLayerGridPointList(int layer) const {
  return InLayerRange(layer) ? &m_gridPoints[layer - 1] : nullptr;
}

int32_t CStylePiece::GetLayerUsed(int layer) const {
  return InLayerRange(layer) ? m_usedLayer[layer - 1] : -1;
}
void CStylePiece::SetLayerUsed(int layer, int32_t value) {
  if (InLayerRange(layer)) m_usedLayer[layer - 1] = value;
}
// Index 0 asks for layer 1 and index 49 for layer 50. Index 50 becomes layer 51, for which
// GetLayerUsed answers -1, so the result is false.
bool CStylePiece::IsLayerUsed(int index) const { return GetLayerUsed(index + 1) >= 0; }

int CStylePiece::CollectUsedLayers(int32_t out[kLayers]) const {
  // With layers 3 and 7 used the buffer becomes 3, 7, 0, 0 and so on, and the result is 2. As no
  // layer has number 0, a zero marks the end, except when all 50 are used and only the count
  // tells.
  std::fill(out, out + kLayers, 0);
  int n = 0;
  for (int layer = 1; layer <= kLayers; ++layer)
    if (m_usedLayer[layer - 1] >= 0) out[n++] = layer;
  return n;
}

// ---- geometry

int CStylePiece::GetOutline(CPointArray* out) const {
  // A null pointer is allowed and gives just the point count.
  if (out) out->Copy(m_outline);
  return m_outline.GetSize();
}

void CStylePiece::SetOutline(int count, const FPoint* points) {
  // The old points go first, so the points passed in must not lie in this piece's own outline. A
  // count below 1 or a null pointer leaves the outline empty.
  m_outline.RemoveAll();
  if (count > 0 && points) m_outline.Append(count, points);
  int orientation = 0;
  // The area is refreshed with the outline, since SortByArea reads the stored value and does not
  // measure again. The orientation is only taken because the call delivers it.
  CalcPolygonArea(m_outline.GetData(), m_outline.GetSize(), &m_area, &orientation);
}

// Worked out from the points at each call, so nothing needs refreshing after an outline change.
// Width and height each repeat the pass; a caller that needs both can take the box once.
CBoundBox CStylePiece::GetOutlineBox() const {
  CBoundBox box;
  UpdatePointBounds(2, m_outline.GetData(), m_outline.GetSize(), &box);
  return box;
}

float CStylePiece::GetOutlineWidth() const {
  const CBoundBox box = GetOutlineBox();
  return box.xmax - box.xmin;
}

float CStylePiece::GetOutlineHeight() const {
  const CBoundBox box = GetOutlineBox();
  return box.ymax - box.ymin;
}

namespace {
// A grid point takes part in a transform only with one of its match flags set.
void TransformIfActive(const CPieceTransform& t, CGridPoint* point) {
  // Inactive points keep their coordinates, whatever the piece does.
  if (point == nullptr || !point->IsActive()) return;
  FPoint p;
  point->GetPoint(&p);
  t.Apply(&p, 1, FPoint{0, 0});
  point->SetPoint(p.x, p.y);
}
}  // namespace

void CStylePiece::Move(const FPoint& from, const FPoint& to) {
  CShapeGroup::Move(from, to);
  // The grid points get the difference of the two positions: from (10, 5) to (13, 4) shifts them
  // by (3, -1).
  const CPieceTransform t(to.x - from.x, to.y - from.y);
  for (int i = 0; i < kLayers; ++i) {
    TransformIfActive(t, &m_mainGridPoint[i]);
    for (int j = 0; j < m_gridPoints[i].GetSize(); ++j) TransformIfActive(t, m_gridPoints[i].GetAt(j));
  }
}

// Flagged list points turn with the piece whatever the main point's flags, as they
// move with it in Move; otherwise a turned piece would leave its matching points behind.
void CStylePiece::Rotate(float angle, const FPoint& centre) {
  CShapeGroup::Rotate(angle, &centre);
  for (int i = 0; i < kLayers; ++i) {
    // This repeats the activity test of TransformIfActive. The two must stay alike, or moving and
    // turning would carry different sets of points.
    auto turn = [&](CGridPoint* point) {
      if (point == nullptr || !point->IsActive()) return;
      FPoint p;
      point->GetPoint(&p);
      RotatePoint(centre, angle, p, &p);
      point->SetPoint(p.x, p.y);
    };
    turn(&m_mainGridPoint[i]);
    for (int j = 0; j < m_gridPoints[i].GetSize(); ++j) turn(m_gridPoints[i].GetAt(j));
  }
}

int CStylePiece::MatchesCriterion(int criterion, int32_t value) const {
  if (criterion == kByUsed) return m_used ? 1 : 0;
  // An unused piece answers 2 to everything except kByUsed, so CStylePieceList::Select takes it
  // neither as matching nor as not matching. For example, asking for size 3 gives 0 for a used
  // piece of size 4 but 2 for an unused one.
  if (!m_used) return 2;
  switch (criterion) {
    case kByStyle: return GetStyleNumber() == value ? 1 : 0;
    case kBySize: return GetSizeNumber() == value ? 1 : 0;
    case kByPiece: return GetPieceNumber() == value ? 1 : 0;
    case kByParent: return m_parentId == value ? 1 : 0;
    case kById: return m_stylePieceId == value ? 1 : 0;
    case kByLevel: return m_level == value ? 1 : 0;
    case kByLayer:
      // Here the value is a layer number, and one such as 51 is reported as not applicable instead
      // of as a plain mismatch.
      if (!InLayerRange(value)) return 2;
      return m_usedLayer[value - 1] >= 0 ? 1 : 0;
    default: return 2;
  }
}

// ---- actions

void CStylePiece::DoAction(CStylePieceAction* action) { ApplyAction(action, true); }
void CStylePiece::UndoAction(CStylePieceAction* action) { ApplyAction(action, false); }

// Does or undoes one change. Exchanging types ignore the direction, because a second swap restores
// the first: with level 2 and an action holding 5, doing it leaves level 5 and 2 in the action,
// and undoing it puts both back. Do and undo must therefore alternate strictly. The adding types
// reverse the sign instead, and the flag types write fixed values.
void CStylePiece::ApplyAction(CStylePieceAction* action, bool redo) {
  // A null action, or one of another class, gives a null pointer here and is ignored.
  auto* change = dynamic_cast<CStylePieceChangeAction*>(action);
  if (change == nullptr) return;
  using namespace MarkerActionTypes;
  int32_t* v = change->m_values;
  // Only meaningful for the types that keep their layer first; kStylePieceUsedLayer has it in
  // v[2], and the id, parent and level types have none.
  const int layer = v[0];
  switch (change->GetType()) {
    // Undo writes the opposite flag and does not recall the earlier one, so it restores the old
    // state only if the action really changed the flag.
    case kStylePieceSetUsed: m_used = redo ? 1 : 0; break;
    case kStylePieceClearUsed: m_used = redo ? 0 : 1; break;
    case kStylePieceAddPlaced:
    case kStylePieceAddQuota: {
      // Kind 0 or 1 and side 1 or 2 pick the slot; anything else would index past it.
      const int32_t kind = v[1], side = v[2];
      if (!InLayerRange(layer) || (kind != 0 && kind != 1) || (side != 1 && side != 2)) break;
      // Both adding types share this index and differ only in the table. Kind 0 with side 2 gives
      // slot 1, and kind 1 with side 1 gives slot 2.
      int32_t& slot = (change->GetType() == kStylePieceAddPlaced ? m_placed : m_quotas)[layer - 1][2 * kind + side - 1];
      // The amount may be negative: -1 takes one away on redo and gives it back on undo. The sum
      // is not held at zero.
      slot += redo ? v[3] : -v[3];
      break;
    }
    case kStylePieceQuotas:
      if (InLayerRange(layer))
        for (int s = 0; s < kSlots; ++s) std::swap(m_quotas[layer - 1][s], v[1 + s]);
      break;
    case kStylePieceUsedLayer:
      if (InLayerRange(v[2])) std::swap(m_usedLayer[v[2] - 1], v[1]);
      break;
    case kStylePieceParentId: std::swap(m_parentId, v[1]); break;
    case kStylePieceId: std::swap(m_stylePieceId, v[1]); break;
    case kStylePieceLevel: std::swap(m_level, v[1]); break;
    case kStylePieceCounts:
      if (InLayerRange(layer)) {
        std::swap(m_firstCount[layer - 1], v[1]);
        std::swap(m_secondCount[layer - 1], v[2]);
      }
      break;
    // A type without a case leaves the piece unchanged.
    default: break;
  }
}
