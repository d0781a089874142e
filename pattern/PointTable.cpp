/*
 * Stores numbered points piece by piece and keeps three lookups in step with each piece's point
 * list: by number, by element and by grid cell. Insert and Remove update all three, Move the
 * cells, and Attach and Detach the elements, so a position or element list must be changed through
 * these methods. Each point also carries m_order, which rises along the list and lets the code
 * recover an index or sort results without walking it. CPointTable finds the piece by id and
 * passes the work on. Its Write stores the pieces named through SetSavePieces as slots, and Read
 * turns the slot numbers into piece ids.
 */
#include "pattern/PointTable.h"

#include <algorithm>
#include <cmath>

#include "base/FileStream.h"
#include "base/GeomKernel.h"
#include "base/StreamIO.h"
#include "pattern/OrderKeys.h"

IMPLEMENT_DYNAMIC(CNumberedPoint, CObject)
IMPLEMENT_DYNAMIC(CPointCellIndex, CObject)
IMPLEMENT_DYNAMIC(CPiecePoints, CObject)
IMPLEMENT_DYNAMIC(CPointTable, CObject)

namespace {

// Smallest size of a point record: number, layer, x, y, element count.
constexpr long kPointRecordMin = 20;
// Positions beyond this many cells (or not numbers at all) share the last cell.
constexpr double kCellLimit = 1 << 28;

// The cell numbers of one coordinate, its own first; returns how many (1 or 2).
int CellNumbers(float v, int32_t out[2]) {
  // floor, not a plain cast, so that negative coordinates round down: half a cell below zero is
  // cell -1, not 0.
  const double cell = std::floor(static_cast<double>(v) / kPointCellSize);
  // Written as a negated range so that NaN, for which the comparisons are false, lands here too
  // and goes to the positive limit. Values out of range must not reach the cast to int32_t below,
  // which is undefined for them.
  if (!(cell > -kCellLimit && cell < kCellLimit)) {
    out[0] = static_cast<int32_t>(cell < 0 ? -kCellLimit : kCellLimit);
    return 1;
  }
  out[0] = static_cast<int32_t>(cell);
  const double offset = static_cast<double>(v) - cell * kPointCellSize;
  // A point close to a cell edge is also filed in the cell across it. Two positions slightly apart
  // on either side of an edge therefore share a cell, and a lookup need not search further
  // neighbours.
  if (offset < kPointCellBorder) {
    out[1] = out[0] - 1;
    return 2;
  }
  if (kPointCellSize - offset < kPointCellBorder) {
    out[1] = out[0] + 1;
    return 2;
  }
  return 1;
}

// The cell of one coordinate.
int32_t CellOf(float v) {
  int32_t cells[2];
  CellNumbers(v, cells);
  return cells[0];
}

}  // namespace

// ---- numbered point

int CNumberedPoint::Write(CFileStream& file) const {
  // Read takes the fields in this same order, so the two must change together. Five 4-byte values
  // make up the 20 of kPointRecordMin, and each element adds 4: a point with 3 elements takes 32
  // bytes.
  if (!WriteI32(file, m_number) || !WriteI32(file, m_layer) || !WriteF32(file, m_x) ||
      !WriteF32(file, m_y) || !WriteI32(file, m_elements.GetSize()))
    return 1;
  for (int i = 0; i < m_elements.GetSize(); ++i)
    if (!WriteI32(file, m_elements.GetAt(i))) return 1;
  return 0;
}

int CNumberedPoint::Read(CFileStream& file) {
  int32_t count = 0;
  if (!ReadI32(file, m_number, "point number") || !ReadI32(file, m_layer, "point layer") ||
      !ReadF32(file, m_x, "point position") || !ReadF32(file, m_y, "point position") ||
      !ReadI32(file, count, "point element count"))
    return 1;
  if (!CheckCount(file, count, kMaxPointElements, 4, "point element count")) return 1;
  m_elements.RemoveAll();
  for (int32_t i = 0; i < count; ++i) {
    int32_t element = 0;
    if (!ReadI32(file, element) || m_elements.Add(element) != 1) return 1;
  }
  return 0;
}

// ---- cell index

size_t CPointCellIndex::CellHash::operator()(const CellKey& k) const {
  // Both halves go through uint32_t, or a negative second number would sign-extend over the first.
  // The low 32 bits of the product depend on k.second alone, so the shift below folds in higher
  // bits, where k.first counts too.
  const uint64_t h = (uint64_t{static_cast<uint32_t>(k.first)} << 32 | static_cast<uint32_t>(k.second)) *
                     0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

int CPointCellIndex::CellsOf(float x, float y, CellKey out[4]) {
  int32_t cx[2], cy[2];
  const int nx = CellNumbers(x, cx);
  const int ny = CellNumbers(y, cy);
  int n = 0;
  // One or two numbers per axis give 1, 2 or 4 cells, with 4 near a corner.
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) out[n++] = {cx[i], cy[j]};
  return n;
}

void CPointCellIndex::Add(int32_t number, float x, float y) {
  CellKey keys[4];
  const int n = CellsOf(x, y, keys);
  for (int i = 0; i < n; ++i) m_cells[keys[i]].AddUnique(number);
}

void CPointCellIndex::Remove(int32_t number, float x, float y) {
  CellKey keys[4];
  // The cells are worked out again from x and y, so these must be the values the number was added
  // with; otherwise it stays behind in its old cells.
  const int n = CellsOf(x, y, keys);
  for (int i = 0; i < n; ++i) {
    auto it = m_cells.find(keys[i]);
    if (it == m_cells.end()) continue;
    it->second.RemoveValue(number);
    // Emptied cells are erased, so that m_cells.size() counts filled cells, as QueryBox assumes.
    if (it->second.GetSize() == 0) m_cells.erase(it);
  }
}

int CPointCellIndex::Query(float x, float y, CIntArray& out) const {
  out.RemoveAll();
  CellKey keys[4];
  const int n = CellsOf(x, y, keys);
  for (int i = 0; i < n; ++i) {
    auto it = m_cells.find(keys[i]);
    if (it != m_cells.end()) out.AddUniqueFrom(it->second);
  }
  return out.GetSize();
}

// Appends to out without clearing it. Whole cells are taken, so points just outside the box can
// come back too, and a point filed in several cells can appear more than once.
void CPointCellIndex::QueryBox(float xmin, float ymin, float xmax, float ymax, std::vector<int32_t>& out) const {
  if (!(xmin <= xmax && ymin <= ymax)) return;
  // Only a cell's own number counts: a point is always in the cell of its position.
  const int32_t x0 = CellOf(xmin), y0 = CellOf(ymin), x1 = CellOf(xmax), y1 = CellOf(ymax);
  if (x1 < x0 || y1 < y0) return;
  const auto add = [&](const CIntArray& cell) { out.insert(out.end(), cell.GetData(), cell.GetData() + cell.GetSize()); };
  // A box of more cells than are filled walks the filled ones instead (in no set
  // order: the caller sorts).
  if ((int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1) > static_cast<int64_t>(m_cells.size())) {
    for (const auto& [key, cell] : m_cells)
      if (key.first >= x0 && key.first <= x1 && key.second >= y0 && key.second <= y1) add(cell);
    return;
  }
  for (int32_t cx = x0; cx <= x1; ++cx)
    for (int32_t cy = y0; cy <= y1; ++cy) {
      const auto it = m_cells.find({cx, cy});
      if (it != m_cells.end()) add(it->second);
    }
}

// ---- points of one piece

CNumberedPoint* CPiecePoints::Find(int32_t number) const {
  // A number above m_highest answers as missing even when a point carries it.
  if (number < 1 || number > m_highest) return nullptr;
  const auto entry = m_byNumber.find(number);
  if (entry == m_byNumber.end()) return nullptr;
  // The stored pointer serves while a single point has the number; with more, the last one in list
  // order is returned.
  if (entry->second.count == 1) return entry->second.point;
  for (size_t i = m_points.size(); i-- > 0;)
    if (m_points[i]->m_number == number) return m_points[i].get();
  return nullptr;
}

void CPiecePoints::Insert(int index, std::unique_ptr<CNumberedPoint> point) {
  m_cells.Add(point->m_number, point->m_x, point->m_y);
  if (index < 0 || index > GetCount()) index = GetCount();
  // The reference stays valid after the move, since the point itself stays where it is on the
  // heap. Enter comes last because it indexes the list with the point already in it.
  CNumberedPoint& entered = *point;
  m_points.insert(static_cast<size_t>(index), std::move(point));
  Enter(entered, index);
}

std::unique_ptr<CNumberedPoint> CPiecePoints::Remove(int32_t number, int* index) {
  const size_t count = m_points.size();
  size_t found = count;
  const auto entry = m_byNumber.find(number);
  if (entry != m_byNumber.end() && entry->second.count == 1) {
    found = static_cast<size_t>(IndexOf(*entry->second.point));
  } else if (entry != m_byNumber.end()) {
    // A number held twice: point n was appended at position n or below, one put
    // back where it was stays there; the second pass covers any other order.
    const size_t start = number < 1 ? 0 : std::min(static_cast<size_t>(number), count);
    // For number 7 among 10 points, indexes 6 down to 0 are tried first, then 7 to 9.
    for (size_t i = start; i-- > 0;)
      if (m_points[i]->m_number == number) {
        found = i;
        break;
      }
    for (size_t i = start; found == count && i < count; ++i)
      if (m_points[i]->m_number == number) found = i;
  }
  if (found == count) return nullptr;
  std::unique_ptr<CNumberedPoint> point = m_points.erase(found);
  if (index) *index = static_cast<int>(found);
  m_cells.Remove(point->m_number, point->m_x, point->m_y);
  // Leave runs after the erase: when it searches the list for another holder of the number, it
  // must not meet the point being removed, which lives on in the local pointer.
  Leave(*point);
  return point;
}

void CPiecePoints::ElementPoints::Insert(CNumberedPoint* point) {
  if (m_one == point || (m_many && m_many->count(point) != 0)) return;
  // The first point sits in m_one, so an element with a single point needs no set. While m_many
  // holds anything m_one is not null, and Erase keeps this true by promoting a member.
  if (m_one == nullptr) {
    m_one = point;
    return;
  }
  if (!m_many) m_many = std::make_unique<std::unordered_set<CNumberedPoint*>>();
  m_many->insert(point);
}

void CPiecePoints::ElementPoints::Erase(CNumberedPoint* point) {
  if (m_one != point) {
    if (m_many) m_many->erase(point);
    return;
  }
  m_one = nullptr;
  if (!m_many || m_many->empty()) return;
  m_one = *m_many->begin();  // one of the others takes the first place
  m_many->erase(m_many->begin());
}

void CPiecePoints::ElementPoints::AppendTo(std::vector<CNumberedPoint*>& out) const {
  if (m_one != nullptr) out.push_back(m_one);
  if (m_many) out.insert(out.end(), m_many->begin(), m_many->end());
}

void CPiecePoints::Enter(CNumberedPoint& point, int index) {
  // The key is placed through a reference to m_order; IndexOf and SortByOrder rely on keys that
  // rise with the index.
  PlaceOrderKey(static_cast<size_t>(index), m_points.size(),
                [this](size_t i) -> int64_t& { return m_points[i]->m_order; });
  NumberEntry& entry = m_byNumber[point.m_number];
  if (++entry.count == 2) ++m_repeated;
  entry.point = &point;
  const CIntArray& elements = point.m_elements;
  // An element listed twice is entered once, at its first place: for 5, 5, 9 the loop acts at k =
  // 0 and k = 2.
  for (int k = 0; k < elements.GetSize(); ++k)
    if (elements.Find(elements.GetAt(k)) == k) m_byElement[elements.GetAt(k)].Insert(&point);
}

void CPiecePoints::Leave(CNumberedPoint& point) {
  const auto entry = m_byNumber.find(point.m_number);
  if (entry != m_byNumber.end() && --entry->second.count == 0) {
    m_byNumber.erase(entry);
  } else if (entry != m_byNumber.end() && entry->second.count == 1) {
    --m_repeated;
    // One holder is left and the stored pointer may be the point just removed, so it is set to the
    // survivor. Going from 3 holders to 2 needs no such step, as Find scans the list while the
    // count is above 1.
    for (size_t i = 0; i < m_points.size(); ++i)
      if (m_points[i]->m_number == point.m_number) entry->second.point = m_points[i].get();
  }
  const CIntArray& elements = point.m_elements;
  for (int k = 0; k < elements.GetSize(); ++k) {
    if (elements.Find(elements.GetAt(k)) != k) continue;
    const auto listed = m_byElement.find(elements.GetAt(k));
    if (listed == m_byElement.end()) continue;
    listed->second.Erase(&point);
    if (listed->second.Empty()) m_byElement.erase(listed);
  }
}

int CPiecePoints::IndexOf(const CNumberedPoint& point) const {
  // From the place last edited: a cascade takes out neighbouring points in turn.
  return static_cast<int>(FindOrderKeyNear(m_points.size(), m_points.last_edit(), point.m_order,
                                           [this](size_t i) { return m_points[i]->m_order; }));
}

void CPiecePoints::SortByOrder(std::vector<CNumberedPoint*>& points) const {
  std::sort(points.begin(), points.end(),
            [](const CNumberedPoint* a, const CNumberedPoint* b) { return a->m_order < b->m_order; });
}

int CPiecePoints::Attach(CNumberedPoint& point, int32_t element, int index) {
  CIntArray& elements = point.m_elements;
  if (elements.AddUnique(element) != 1) return 0;
  m_byElement[element].Insert(&point);
  // Appended; moved forward to its index.
  const int count = elements.GetSize();
  // Elements 4, 7, 9 with 5 attached at index 1 become 4, 7, 9, 5 and then 4, 5, 7, 9. An index of
  // -1, or one past the last place, leaves the element at the end.
  if (index >= 0 && index < count - 1)
    std::rotate(elements.GetData() + index, elements.GetData() + count - 1, elements.GetData() + count);
  return 1;
}

void CPiecePoints::Detach(CNumberedPoint& point, int32_t element, int* index) {
  const int found = point.m_elements.Find(element);
  if (found < 0) return;
  // Reports the old place, which Attach accepts to put the element back; *index is untouched when
  // the element is absent.
  if (index) *index = found;
  point.m_elements.RemoveValue(element);
  const auto listed = m_byElement.find(element);
  if (listed == m_byElement.end()) return;
  listed->second.Erase(&point);
  if (listed->second.Empty()) m_byElement.erase(listed);
}

void CPiecePoints::GetElementPoints(int32_t element, std::vector<CNumberedPoint*>& out) const {
  out.clear();
  const auto listed = m_byElement.find(element);
  if (listed == m_byElement.end()) return;
  listed->second.AppendTo(out);
  // The set has no defined iteration order, so sorting makes the result follow the point list.
  SortByOrder(out);
}

void CPiecePoints::GetPointsNear(float xmin, float ymin, float xmax, float ymax,
                                 std::vector<CNumberedPoint*>& out) const {
  out.clear();
  std::vector<int32_t> numbers;
  m_cells.QueryBox(xmin, ymin, xmax, ymax, numbers);
  for (int32_t number : numbers)
    if (CNumberedPoint* point = Find(number)) out.push_back(point);
  // Sorting by order key brings repeats of one point side by side, which std::unique needs to drop
  // them.
  SortByOrder(out);
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

void CPiecePoints::Move(CNumberedPoint& point, float x, float y) {
  // The old coordinates pick the cells to leave, so this must come before they are overwritten.
  m_cells.Remove(point.m_number, point.m_x, point.m_y);
  point.m_x = x;
  point.m_y = y;
  m_cells.Add(point.m_number, x, y);
}

int CPiecePoints::Write(CFileStream& file) const {
  if (!WriteI32(file, m_pieceId) || !WriteI32(file, GetCount())) return 1;
  for (size_t i = 0; i < m_points.size(); ++i)
    if (m_points[i]->Write(file)) return 1;
  return 0;
}

int CPiecePoints::Read(CFileStream& file) {
  m_highest = 0;
  int32_t count = 0;
  if (!ReadI32(file, m_pieceId, "point piece") || !ReadI32(file, count, "piece point count")) return 1;
  if (!CheckCount(file, count, kMaxPiecePoints, kPointRecordMin, "piece point count")) return 1;
  if (count > 10) m_points.reserve(m_points.size() + static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto point = std::make_unique<CNumberedPoint>();
    if (point->Read(file)) return 1;
    // Tracks the largest number, not the count: points 1, 2 and 7 give 7.
    m_highest = std::max(m_highest, point->m_number);
    Append(std::move(point));
  }
  return 0;
}

// ---- point table

CPiecePoints* CPointTable::FindPiece(int32_t pieceId) const {
  for (const auto& piece : m_pieces)
    if (piece->m_pieceId == pieceId) return piece.get();
  return nullptr;
}

CNumberedPoint* CPointTable::PointOf(int32_t pieceId, int32_t number) const {
  CPiecePoints* piece = FindPiece(pieceId);
  return piece ? piece->Find(number) : nullptr;
}

// Returns the highest number recorded, not how many points exist; id 0 asks for the maximum over
// the pieces.
int32_t CPointTable::GetPointCount(int32_t pieceId) const {
  if (pieceId != 0) {
    CPiecePoints* piece = FindPiece(pieceId);
    return piece ? piece->m_highest : 0;
  }
  int32_t highest = 0;
  for (const auto& piece : m_pieces) highest = std::max(highest, piece->m_highest);
  return highest;
}

int CPointTable::RaiseHighestNumber(int32_t pieceId, int32_t number) {
  if (pieceId == 0) {
    for (auto& piece : m_pieces) piece->m_highest = std::max(piece->m_highest, number);
    return 0;
  }
  CPiecePoints* piece = FindPiece(pieceId);
  if (!piece) return 1;
  piece->m_highest = std::max(piece->m_highest, number);
  return 0;
}

int CPointTable::AddPoint(int32_t pieceId, int32_t layer, int32_t number, float x, float y) {
  CPiecePoints* piece = FindPiece(pieceId);
  // The first point of a piece makes its record, whereas InsertPoint fails when the piece is
  // absent.
  if (!piece) {
    m_pieces.push_back(std::make_unique<CPiecePoints>());
    piece = m_pieces.back().get();
    piece->m_pieceId = pieceId;
  }
  auto point = std::make_unique<CNumberedPoint>();
  point->m_number = number;
  point->m_layer = layer;
  point->m_x = x;
  point->m_y = y;
  piece->Append(std::move(point));
  return 0;
}

int32_t CPointTable::FindPoint(int32_t pieceId, float x, float y, int32_t layer) const {
  CPiecePoints* piece = FindPiece(pieceId);
  if (!piece) return -1;
  CIntArray candidates;
  piece->GetCells().Query(x, y, candidates);
  for (int i = 0; i < candidates.GetSize(); ++i) {
    const CNumberedPoint* point = piece->Find(candidates.GetAt(i));
    // Layer 0 accepts a point of any layer. The first candidate within tolerance is returned,
    // which need not be the nearest.
    if (!point || (layer != 0 && point->m_layer != layer)) continue;
    if (PointsCoincide(point->m_x, point->m_y, x, y, kPointShareTolerance)) return point->m_number;
  }
  return -1;
}

int CPointTable::GetPointCoords(int32_t pieceId, int32_t number, float* x, float* y) const {
  const CNumberedPoint* point = PointOf(pieceId, number);
  if (!point) return 1;
  *x = point->m_x;
  *y = point->m_y;
  return 0;
}

int CPointTable::SetPointCoords(int32_t pieceId, int32_t number, float x, float y) {
  // A missing point is a failure: the caller must not take the move as done.
  CPiecePoints* piece = FindPiece(pieceId);
  CNumberedPoint* point = piece ? piece->Find(number) : nullptr;
  if (!point) return 1;
  piece->Move(*point, x, y);
  return 0;
}

std::unique_ptr<CNumberedPoint> CPointTable::RemovePoint(int32_t pieceId, int32_t number, int* index) {
  CPiecePoints* piece = FindPiece(pieceId);
  // The caller takes over the point; handing it and *index to InsertPoint puts it back at the same
  // place in an otherwise unchanged list.
  return piece ? piece->Remove(number, index) : nullptr;
}

int CPointTable::InsertPoint(int32_t pieceId, std::unique_ptr<CNumberedPoint> point, int index) {
  CPiecePoints* piece = FindPiece(pieceId);
  if (!piece) return 1;
  if (point) piece->Insert(index, std::move(point));
  return 0;
}

int CPointTable::AttachObject(int32_t pieceId, int32_t number, int32_t element, int index) {
  CPiecePoints* piece = FindPiece(pieceId);
  CNumberedPoint* point = piece ? piece->Find(number) : nullptr;
  return point ? piece->Attach(*point, element, index) : -1;
}

int CPointTable::DetachObject(int32_t pieceId, int32_t number, int32_t element, int* index) {
  CPiecePoints* piece = FindPiece(pieceId);
  CNumberedPoint* point = piece ? piece->Find(number) : nullptr;
  if (!point) return -1;
  piece->Detach(*point, element, index);
  // The number of elements left, so 0 tells the caller that the point now has none.
  return point->m_elements.GetSize();
}

int CPointTable::GetPointObjects(int32_t pieceId, int32_t number, CIntArray& out) const {
  const CNumberedPoint* point = PointOf(pieceId, number);
  if (!point) return -1;
  out.Copy(point->m_elements);
  return out.GetSize();
}

int CPointTable::GetObjectPoints(int32_t pieceId, int32_t element, CIntArray& out) const {
  out.RemoveAll();
  if (const CPiecePoints* piece = FindPiece(pieceId)) {
    std::vector<CNumberedPoint*> points;
    piece->GetElementPoints(element, points);
    for (const CNumberedPoint* point : points) out.Add(point->m_number);
  }
  return 0;
}

int CPointTable::GetLayerPoints(int32_t pieceId, int32_t layer, CIntArray& out) const {
  out.RemoveAll();
  if (const CPiecePoints* piece = FindPiece(pieceId))
    for (int i = 0; i < piece->GetCount(); ++i)
      if (piece->GetAt(i)->m_layer == layer) out.Add(piece->GetAt(i)->m_number);
  return 0;
}

int32_t CPointTable::GetPointLayer(int32_t pieceId, int32_t number) const {
  const CNumberedPoint* point = PointOf(pieceId, number);
  return point ? point->m_layer : -1;
}

int CPointTable::SetPointLayer(int32_t pieceId, int32_t number, int32_t layer) {
  CPiecePoints* piece = FindPiece(pieceId);
  if (!piece) return 1;
  if (CNumberedPoint* point = piece->Find(number)) point->m_layer = layer;
  return 0;
}

std::unique_ptr<CPiecePoints> CPointTable::RemovePiece(int32_t pieceId) {
  for (auto it = m_pieces.begin(); it != m_pieces.end(); ++it)
    if ((*it)->m_pieceId == pieceId) {
      std::unique_ptr<CPiecePoints> piece = std::move(*it);
      m_pieces.erase(it);
      return piece;
    }
  return nullptr;
}

int CPointTable::SwapPiece(int32_t pieceId, std::unique_ptr<CPiecePoints>& record) {
  // A second call with the same variable undoes the first: record receives the former piece, or
  // null if there was none, and a null record just takes the piece out. The new piece is later
  // found by its own m_pieceId, so it must already carry pieceId.
  std::unique_ptr<CPiecePoints> old = RemovePiece(pieceId);
  if (record) m_pieces.push_back(std::move(record));
  record = std::move(old);
  return 0;
}

void CPointTable::SetSavePieces(int32_t count, const int32_t* ids) {
  m_saveIds.clear();
  if (ids && count > 0) m_saveIds.assign(ids, ids + count);
}

int CPointTable::Write(CFileStream& file) const {
  if (!WriteI32(file, static_cast<int32_t>(m_saveIds.size()))) return 1;
  // A piece without a record still takes a slot, as a zero flag: ids 4, 9, 6 with no record for 9
  // write the count 3 and the flags 1, 0, 1, and Read makes them pieces 1 and 3.
  for (int32_t id : m_saveIds) {
    const CPiecePoints* piece = FindPiece(id);
    if (!WriteU16(file, piece ? 1 : 0)) return 1;
    if (piece && piece->Write(file)) return 1;
  }
  return 0;
}

int CPointTable::WritePiece(CFileStream& file, int32_t pieceId) const {
  const CPiecePoints* piece = FindPiece(pieceId);
  // The count of 1 makes this a table with one slot, so Read gives the piece id 1 whatever pieceId
  // was.
  if (!WriteI32(file, 1) || !WriteU16(file, piece ? 1 : 0)) return 1;
  return piece && piece->Write(file) ? 1 : 0;
}

int CPointTable::Read(CFileStream& file) {
  int32_t count = 0;
  if (!ReadI32(file, count, "point table piece count")) return 1;
  if (count < 1) return 0;
  // Every stored piece has at least its 16-bit flag.
  if (!CheckCount(file, count, kMaxStoredPieces, 2, "point table piece count")) return 1;
  for (int32_t i = 1; i <= count; ++i) {
    uint16_t flag = 0;
    if (!ReadU16(file, flag, "point table piece marker")) return 1;
    if (flag == 0) continue;
    auto piece = std::make_unique<CPiecePoints>();
    if (piece->Read(file)) return 1;
    // The slot number replaces the id stored in the record, and empty slots use up a number too.
    piece->m_pieceId = i;
    m_pieces.push_back(std::move(piece));
  }
  return 0;
}
