/*
 * Keeps one laid piece's numbers, settings and geometry, and answers questions about them. The box
 * and the area are cached values derived from the first outline: SetOutline refreshes them, and
 * the box, centre and extent queries read the cache without looking at the points again. The grain
 * line supplies the reference point for transforms, so it has to be set before a centre can be
 * had. Lists are handed over by copying, with a null pointer or a count below 1 meaning an empty
 * list.
 */
#include "marker/PlacedPiece.h"

#include <cmath>
#include <cstring>

#include "base/GeomKernel.h"

// Copies field by field, so a member added to the class must be added here as well or copies will
// silently lack it. The serial number goes over too and does not tell the copy from its source.
void CPlacedPiece::CopyFrom(const CPlacedPiece& other) {
  if (&other == this) return;
  CShapeGroup::CopyFrom(other);
  m_numbers.Copy(other.m_numbers);
  m_spare = other.m_spare;
  m_key.CopyFrom(other.m_key);
  m_placed = other.m_placed;
  m_serialNumber = other.m_serialNumber;
  m_bedNumber = other.m_bedNumber;
  m_groupNumber = other.m_groupNumber;
  m_setNumber = other.m_setNumber;
  m_layerNumber = other.m_layerNumber;
  m_pairNumber = other.m_pairNumber;
  m_pairBase = other.m_pairBase;
  m_pairMode = other.m_pairMode;
  m_stylePieceId = other.m_stylePieceId;
  m_regionKind = other.m_regionKind;
  m_outlineSetting = other.m_outlineSetting;
  m_state = other.m_state;
  m_noTurn = other.m_noTurn;
  m_noFlip = other.m_noFlip;
  m_tiltLimit = other.m_tiltLimit;
  std::memcpy(m_regionBox, other.m_regionBox, sizeof m_regionBox);
  // Area and bounds are taken over as they stand instead of being recalculated, which holds
  // because the outline they belong to is copied along with them.
  m_area = other.m_area;
  std::memcpy(m_bounds, other.m_bounds, sizeof m_bounds);
  std::memcpy(m_cutRecord, other.m_cutRecord, sizeof m_cutRecord);
  m_outline.Copy(other.m_outline);
  m_outline2.Copy(other.m_outline2);
  m_mainGridPoint.CopyFrom(other.m_mainGridPoint);
  m_gridPoints.CopyFrom(other.m_gridPoints);
  m_grainLine.Copy(other.m_grainLine);
  m_transform = other.m_transform;
  m_transform2 = other.m_transform2;
  m_shrinkage = other.m_shrinkage;
  // Only the pointer is copied, so both pieces refer to the same style piece; this class does not
  // delete it.
  m_stylePiece = other.m_stylePiece;
}

void CPlacedPiece::SetTriState(int16_t v) {
  if (v >= 0 && v <= 2) m_state = v;
}

// The size is taken from the member, because an array parameter is really a pointer and sizeof
// would give the pointer's size. The caller's buffer must hold four floats.
void CPlacedPiece::GetRegionBox(float box[4]) const { std::memcpy(box, m_regionBox, sizeof m_regionBox); }
void CPlacedPiece::SetRegionBox(const float box[4]) { std::memcpy(m_regionBox, box, sizeof m_regionBox); }
void CPlacedPiece::GetCutRecord(int32_t record[4]) const {
  std::memcpy(record, m_cutRecord, sizeof m_cutRecord);
}
void CPlacedPiece::SetCutRecord(const int32_t record[4]) {
  std::memcpy(m_cutRecord, record, sizeof m_cutRecord);
}

int CPlacedPiece::GetOutline(FPoint* out) const {
  const int n = m_outline.GetSize();
  // memcpy must not be given a null pointer even for zero bytes, so an empty outline skips the
  // call and leaves the buffer untouched.
  if (n > 0) std::memcpy(out, m_outline.GetData(), sizeof(FPoint) * size_t(n));
  return n;
}

int CPlacedPiece::GetOutline2(FPoint* out) const {
  const int n = m_outline2.GetSize();
  if (n > 0) std::memcpy(out, m_outline2.GetData(), sizeof(FPoint) * size_t(n));
  return n;
}

// Fills m_bounds in the order xmin, ymin, xmax, ymax, which the box, centre and extent getters
// depend on. It has to run after every change to m_outline.
void CPlacedPiece::RecalcOutlineBox() {
  CBoundBox box;
  UpdatePointBounds(2, m_outline.GetData(), m_outline.GetSize(), &box);
  if (m_outline.GetSize() < 1) UpdatePointBounds(0, nullptr, 0, &box);
  m_bounds[0] = box.xmin;
  m_bounds[1] = box.ymin;
  m_bounds[2] = box.xmax;
  m_bounds[3] = box.ymax;
}

void CPlacedPiece::SetOutline(int count, const FPoint* points) {
  if (count > 0 && points != nullptr) {
    m_outline.SetData(count, points);
  } else {
    m_outline.RemoveAll();
  }
  // Box and area are computed from the stored array, so this comes after the points are replaced
  // or removed. The orientation is required by the call but not kept.
  RecalcOutlineBox();
  int orientation = 0;
  CalcPolygonArea(m_outline.GetData(), m_outline.GetSize(), &m_area, &orientation);
}

void CPlacedPiece::SetOutline2(int count, const FPoint* points) {
  if (count > 0 && points != nullptr) {
    m_outline2.SetData(count, points);
  } else {
    m_outline2.RemoveAll();
  }
}

int CPlacedPiece::GetGrainLine(FPoint* out) const {
  const int n = m_grainLine.GetSize();
  if (n > 0) std::memcpy(out, m_grainLine.GetData(), sizeof(FPoint) * size_t(n));
  return n;
}

void CPlacedPiece::SetGrainLine(int count, const FPoint* points) {
  if (count > 0 && points != nullptr) {
    m_grainLine.SetData(count, points);
  } else {
    m_grainLine.RemoveAll();
  }
}

// The ends lie equally far from x, so GetGrainLineCenter gives back (x, y) apart from rounding.
// For x 40, y 16 and the box (0, 0, 80, 32) the points are (50, 16), (30, 16) and (37.5, 17). The
// absolute values make the order of the box corners irrelevant.
void CPlacedPiece::BuildGrainLine(float x, float y, const float box[4]) {
  const float w = std::fabs(box[0] - box[2]);
  const float h = std::fabs(box[1] - box[3]);
  const FPoint points[3] = {{x + w / 8, y}, {x - w / 8, y}, {x - w / 32, y + h / 32}};
  m_grainLine.SetData(3, points);
}

int CPlacedPiece::GetGrainLineCenter(FPoint* out) const {
  // Only the two ends matter; the arrow point that BuildGrainLine adds as the third does not shift
  // the centre.
  if (m_grainLine.GetSize() < 2) return 1;
  const FPoint& a = m_grainLine[0];
  const FPoint& b = m_grainLine[1];
  *out = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  return 0;
}

void CPlacedPiece::GetBoundingBox(float box[4]) const { std::memcpy(box, m_bounds, sizeof m_bounds); }

CBoundBox CPlacedPiece::GetBoundingBox() const {
  CBoundBox box;
  box.xmin = m_bounds[0];
  box.ymin = m_bounds[1];
  box.xmax = m_bounds[2];
  box.ymax = m_bounds[3];
  return box;
}

void CPlacedPiece::GetBoxCenter(FPoint* out) const {
  *out = {(m_bounds[0] + m_bounds[2]) / 2, (m_bounds[1] + m_bounds[3]) / 2};
}

void CPlacedPiece::GetExtent(float* width, float* height, float* area) const {
  *width = std::fabs(m_bounds[2] - m_bounds[0]);
  *height = std::fabs(m_bounds[3] - m_bounds[1]);
  *area = m_area;
}

// The answer has three values and must not be used as a plain truth value, since 2 would count as
// a match.
int CPlacedPiece::MatchesCriterion(int criterion, int32_t value) const {
  // Tested before the check for unplaced pieces, so that such a piece answers 0 here and not 2.
  // The value argument plays no part.
  if (criterion == kCritPlaced) return m_placed ? 1 : 0;
  if (!m_placed) return 2;
  int32_t mine;
  switch (criterion) {
    case kCritStyle: mine = GetStyleNumber(); break;
    case kCritSize: mine = GetSizeNumber(); break;
    case kCritPiece: mine = GetPieceNumber(); break;
    case kCritLayer: mine = m_layerNumber; break;
    case kCritBed: mine = m_bedNumber; break;
    case kCritSide: mine = GetSide(); break;
    case kCritPairNumber: mine = m_pairNumber; break;
    case kCritPairBase: mine = m_pairBase; break;
    case kCritPairMode: mine = m_pairMode; break;
    case kCritOnBed:
      // A negative bed number matches neither 0 nor 1, and a value other than these two matches no
      // piece.
      if (value == 0) return m_bedNumber == 0 ? 1 : 0;
      if (value == 1) return m_bedNumber > 0 ? 1 : 0;
      return 0;
    default: return 2;
  }
  return mine == value ? 1 : 0;
}
