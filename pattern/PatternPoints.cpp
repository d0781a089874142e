/*
 * Reads and edits a pattern's points without holding data of its own: the calls go through m_data
 * to the point table, the attached points or the elements. An edit pairs the table change with a
 * journal record carrying what undo needs, and an edit whose target is missing leaves no record.
 * MapPointToPiece joins the two halves: it takes the elements at a point from GetPointElements and
 * follows their links into another piece.
 */
#include "pattern/PatternPoints.h"

#include <memory>

#include "base/Memory.h"
#include "pattern/Element.h"
#include "pattern/Journal.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"

// ---- points

int CPatternPoints::GetPointCoords(int32_t pieceId, int32_t number, float* x, float* y) const {
  return m_data.GetPointTable().GetPointCoords(pieceId, number, x, y);
}

int32_t CPatternPoints::FindPointAt(int32_t pieceId, float x, float y) const {
  return m_data.GetPointTable().FindPoint(pieceId, x, y, 0);
}

int32_t CPatternPoints::GetPointKind(int32_t pieceId, int32_t number) const {
  return m_data.GetPointTable().GetPointLayer(pieceId, number);
}

int CPatternPoints::MovePoint(int32_t pieceId, int32_t number, float x, float y) {
  float oldX = 0, oldY = 0;
  // Reading the old position also tests that the point exists, so a missing one returns 1 with
  // nothing journalled. It has to come before SetPointCoords, which overwrites the values the
  // record needs.
  if (m_data.GetPointTable().GetPointCoords(pieceId, number, &oldX, &oldY) != 0) return 1;
  auto record = std::make_unique<CJournalRecordOp3>();
  record->m_x = oldX;
  record->m_y = oldY;
  record->m_number = number;
  record->m_pieceId = pieceId;
  m_data.AddJournalRecord(std::move(record));
  return m_data.GetPointTable().SetPointCoords(pieceId, number, x, y);
}

// ---- points and the elements on them

int16_t CPatternPoints::MapPointToPiece(int32_t pieceA, int32_t point, int32_t pieceB, int32_t* out, float* x,
                                      float* y) const {
  // An attached point has one id for all pieces and only its position differs, so the id maps to
  // itself. x and y are not filled in this case; the caller has to fetch the position itself.
  if (pieceA == m_data.GetPieceTable().GetCurrentPiece() && IsAttachedPoint(point)) {
    *out = point;
    return 2;
  }
  CIntArray objects;
  if (GetPointElements(pieceA, point, objects) <= 0) return 1;
  // Several elements can meet at the point. Sorting makes the lowest-numbered one that links it in
  // both pieces decide, whatever order the table lists them in.
  objects.SortAscending();
  for (int i = 0; i < objects.GetSize(); ++i) {
    const CElement* element = m_data.FindElement(objects.GetAt(i));
    const CPieceElement* first = element ? element->FindInstance(pieceA) : nullptr;
    const CPieceElement* second = element ? element->FindInstance(pieceB) : nullptr;
    if (first == nullptr || second == nullptr) continue;
    int32_t a[2] = {0, 0}, b[2] = {0, 0};
    const int countA = first->GetLinks(&a[0], &a[1]);
    const int countB = second->GetLinks(&b[0], &b[1]);
    // Links correspond by position, not by number: with links 12, 15 in piece a and 40, 41 in
    // piece b, point 15 is found at j = 1 and maps to 41. A position that piece b's instance lacks
    // is passed over, and the search goes on with the next element.
    for (int j = 0; j < countA; ++j)
      if (a[j] == point && j < countB) {
        *out = b[j];
        if (x != nullptr && y != nullptr) GetPointCoords(pieceB, b[j], x, y);
        return 0;
      }
  }
  return 1;
}

int CPatternPoints::GetPointElements(int32_t pieceId, int32_t point, CIntArray& out) const {
  out.RemoveAll();
  return m_data.GetPointTable().GetPointObjects(pieceId, point, out);
}

int16_t CPatternPoints::GetPointsOfObject(int32_t pieceId, int32_t element, CIntArray& out) const {
  m_data.GetPointTable().GetObjectPoints(pieceId, element, out);
  return 0;
}

int16_t CPatternPoints::GetPointEntries(int32_t pieceId, int32_t layer, CIntArray& out) const {
  m_data.GetPointTable().GetLayerPoints(pieceId, layer, out);
  return 0;
}

int16_t CPatternPoints::SetPointLayer(int32_t pieceId, int32_t point, int32_t layer) {
  // The old layer must be read before the table changes, as the record needs both. The test below
  // 1 also catches the -1 of a missing point, and the record is made only once the table has
  // accepted the new layer.
  const int32_t old = m_data.GetPointTable().GetPointLayer(pieceId, point);
  if (old < 1 || m_data.GetPointTable().SetPointLayer(pieceId, point, layer) != 0) return 1;
  auto record = std::make_unique<CJournalRecordOp16>();
  record->m_number = point;
  record->m_pieceId = pieceId;
  record->m_oldLayer = old;
  record->m_newLayer = layer;
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

// ---- attached points

int16_t CPatternPoints::AddAttachedPoint(float x, float y, int32_t element) {
  const int32_t id = m_data.GetAttachedPoints().Add(m_data.GetPieceTable().GetCurrentPiece(), element, x, y);
  if (id == 0) return 1;
  // The record holds no point while it is in the table; undo takes it in.
  auto record = std::make_unique<CJournalRecordOp12>();
  record->m_pointId = id;
  m_data.AddJournalRecord(std::move(record));
  return 0;
}

int16_t CPatternPoints::GetAttachedPoint(int32_t pieceId, int32_t id, float* x, float* y, int32_t* element) const {
  return static_cast<int16_t>(m_data.GetAttachedPoints().GetPosition(pieceId, id, x, y, element));
}

int16_t CPatternPoints::SetAttachedPointPosition(int32_t pieceId, int32_t id, float x, float y) {
  float oldX = 0, oldY = 0;
  int32_t element = 0;
  // GetPosition has three outcomes here: 1 ends the call, 0 means the point already has a position
  // in this piece, and anything else means it has none yet. The old position goes into the record
  // only for 0; otherwise the record just names the point and piece.
  const int had = m_data.GetAttachedPoints().GetPosition(pieceId, id, &oldX, &oldY, &element);
  if (had == 1 || m_data.GetAttachedPoints().SetPosition(pieceId, id, x, y) == 1) return 1;
  if (had == 0) {
    auto record = std::make_unique<CJournalRecordOp15>();
    record->m_pointId = id;
    record->m_pieceId = pieceId;
    record->m_x = oldX;
    record->m_y = oldY;
    m_data.AddJournalRecord(std::move(record));
  } else {
    auto record = std::make_unique<CJournalRecordOp14>();
    record->m_pointId = id;
    record->m_pieceId = pieceId;
    m_data.AddJournalRecord(std::move(record));
  }
  return 0;
}

void CPatternPoints::RemoveAttachedPoint(int32_t id) {
  int position = -1;
  // The removed point moves into the record, which owns it from then on, together with its former
  // place in the table. An unknown id changes nothing and is not journalled.
  std::unique_ptr<CAttachedPoint> point = m_data.GetAttachedPoints().Remove(id, &position);
  if (!point) return;
  auto record = std::make_unique<CJournalRecordOp13>();
  record->m_pointId = id;
  record->m_point = std::move(point);
  record->m_position = position;
  m_data.AddJournalRecord(std::move(record));
}

int CPatternPoints::GetElementAttachedPoints(int32_t pieceId, int32_t element, int32_t** ids, float** coords) const {
  // The blocks passed in are released first, so *ids and *coords must hold null or an earlier
  // result, never an uninitialised pointer.
  FreeMem(*ids);
  FreeMem(*coords);
  *ids = nullptr;
  *coords = nullptr;
  CIntArray found;
  CPointArray positions;
  const int n = m_data.GetAttachedPoints().GetElementPoints(pieceId, element, found, positions);
  if (n <= 0) return 0;
  *ids = static_cast<int32_t*>(AllocMem(static_cast<size_t>(n) * sizeof(int32_t)));
  *coords = static_cast<float*>(AllocMem(static_cast<size_t>(n) * 2 * sizeof(float)));
  // The caller gets both blocks or neither: if one allocation fails, the other is released and the
  // count is 0.
  if (*ids == nullptr || *coords == nullptr) {
    FreeMem(*ids);
    FreeMem(*coords);
    *ids = nullptr;
    *coords = nullptr;
    return 0;
  }
  // Two floats per id: point 1 has its x at coords[2] and its y at coords[3].
  for (int i = 0; i < n; ++i) {
    (*ids)[i] = found.GetAt(i);
    (*coords)[2 * i] = positions[i].x;
    (*coords)[2 * i + 1] = positions[i].y;
  }
  return n;
}

bool CPatternPoints::IsAttachedPoint(int32_t id) const { return m_data.GetAttachedPoints().Exists(id); }

bool CPatternPoints::IsAttachedPointAlt(int32_t element) const { return m_data.GetAttachedPoints().HasElement(element); }
