/*
 * Keeps the pieces of a pattern in two parallel vectors, m_entries and m_records, where the same
 * index stands for the same piece. Append grows both and RemoveEntries shrinks both; lookups by id
 * go through GetPieceIndex to a 1-based position that serves either vector. m_shown is a separate
 * list derived from the checked entries and m_filter. It is refilled by RebuildShownList, not when
 * pieces are added, removed or checked, so it has to be rebuilt to reflect such edits. New ids
 * come from m_lastId, which removing a piece does not lower.
 */
#include "pattern/PieceTable.h"

#include <limits>
#include <utility>

#include "base/Memory.h"

IMPLEMENT_DYNAMIC(CPieceNameRecord, CObject)
IMPLEMENT_DYNAMIC(CPieceTable, CObject)

void CPieceTable::Clear() {
  // Swapping with an empty temporary gives the storage back, which clear() would not do.
  std::vector<Entry>().swap(m_entries);
  std::vector<ShownEntry>().swap(m_shown);
  std::vector<CPieceNameRecord>().swap(m_records);
  m_currentPiece = -1;
  m_lastId = 0;
  m_filter = 0;
  m_sizeCount = 0;
  m_baseSize = 0;
}

void CPieceTable::Reserve(int n) {
  // Takes a total, not an increment, and doubles it: with capacity 8, a request for 10 reserves
  // 20. Pointers from GetEntryAt do not survive a reallocation here.
  if (n > 0 && static_cast<size_t>(n) > m_entries.capacity()) m_entries.reserve(2 * static_cast<size_t>(n));
}

void CPieceTable::MakeRoom(int more) { Reserve(GetPieceCount() + more); }

void CPieceTable::GetSizeRange(int* sizeCount, int* baseSize) const {
  if (sizeCount != nullptr) *sizeCount = m_sizeCount;
  if (baseSize != nullptr) *baseSize = m_baseSize;
}

int CPieceTable::SetSizeRange(int sizeCount, int baseSize) {
  if (sizeCount < 0 && baseSize < 1) return 1;
  m_sizeCount = sizeCount;
  m_baseSize = baseSize;
  return 0;
}

int CPieceTable::Append(int32_t pieceId, int32_t parentId, int32_t sizeNumber, const char* name) {
  // The count is read before the push, so + 1 gives the new entry's own position. An entry starts
  // out checked. The record must follow in the same call to keep both vectors in step.
  m_entries.push_back({pieceId, 1, GetPieceCount() + 1, parentId});
  CPieceNameRecord record;
  record.pieceId = pieceId;
  record.parentId = parentId;
  record.sizeNumber = sizeNumber;
  record.name = name;
  m_records.push_back(record);
  return pieceId;
}

int CPieceTable::AddPiece(const char* name) {
  const int n = m_sizeCount >= 1 && m_baseSize >= 1 && m_baseSize <= m_sizeCount ? m_sizeCount : 1;
  // Room for all n ids is tested before the first entry goes in, so a refusal leaves the table
  // unchanged. Subtracting from the maximum keeps the test itself from overflowing.
  if (m_lastId > std::numeric_limits<int32_t>::max() - n) return 0;  // no ids left
  MakeRoom(n);
  // Taken before the loop because variants placed ahead of the main piece need it as parentId.
  // With 5 sizes, base size 3 and m_lastId 0, the main piece gets id 1 and the entries stand in
  // the order 2, 3, 1, 4, 5.
  const int32_t mainId = ++m_lastId;
  // Entries go in size order; the main piece stands at the base size's place.
  for (int s = 1; s <= n; ++s) {
    if (n == 1 || s == m_baseSize)
      Append(mainId, 0, -1, name);
    else
      Append(++m_lastId, mainId, -1, name);
  }
  return mainId;
}

int CPieceTable::AddPieceEntry() {
  if (m_lastId == std::numeric_limits<int32_t>::max()) return 0;
  MakeRoom(1);
  return Append(++m_lastId, 0, -1, "");
}

int CPieceTable::AddNameRecord(int pieceId, int parentId, int sizeNumber) {
  MakeRoom(1);
  Append(pieceId, parentId, sizeNumber, "");
  // The id comes from the caller, so m_lastId is raised to keep later pieces from reusing it:
  // adding id 9 when m_lastId is 4 makes the next new id 10.
  if (pieceId > m_lastId) m_lastId = pieceId;
  return 0;
}

int CPieceTable::RemovePiece(int pieceId) {
  const int position = GetPieceIndex(pieceId);
  // The current piece is refused, and so is an absent id. Removing a main piece leaves its
  // variants in the table with their parentId unchanged.
  if (pieceId == m_currentPiece || position == 0) return 1;
  return RemoveEntries(position, 1);
}

int CPieceTable::RemoveEntries(int position, int count) {
  if (position < 1 || count < 0 || count > GetPieceCount() - (position - 1)) return 1;
  const auto from = static_cast<size_t>(position - 1);
  m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(from),
                  m_entries.begin() + static_cast<std::ptrdiff_t>(from + static_cast<size_t>(count)));
  m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(from),
                  m_records.begin() + static_cast<std::ptrdiff_t>(from + static_cast<size_t>(count)));
  // Entries behind the gap have moved forward, so nameIndex is renumbered: after positions 2 and 3
  // go, the old position 4 becomes 2.
  for (size_t i = from; i < m_entries.size(); ++i) m_entries[i].nameIndex = static_cast<int32_t>(i + 1);
  return 0;
}

int CPieceTable::SetCurrentPiece(int pieceId) {
  m_currentPiece = pieceId;
  return 0;
}

int CPieceTable::GetCurrentShownIndex() const {
  for (size_t i = 0; i < m_shown.size(); ++i)
    if (m_shown[i].pieceId == m_currentPiece) return static_cast<int>(i + 1);
  return -1;
}

// A linear search in which 0 can mean absent because positions start at 1. GetEntryAt turns that 0
// into null, so the two calls can be chained.
int CPieceTable::GetPieceIndex(int pieceId) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].pieceId == pieceId) return static_cast<int>(i + 1);
  return 0;
}

const CPieceTable::Entry* CPieceTable::GetEntryAt(int position) const {
  if (position < 1 || position > GetPieceCount()) return nullptr;
  return &m_entries[static_cast<size_t>(position - 1)];
}

int CPieceTable::GetPieceIdAt(int position) const {
  const Entry* entry = GetEntryAt(position);
  return entry != nullptr ? entry->pieceId : 0;
}

int CPieceTable::ShownPieceId(int shownPosition) const {
  if (shownPosition < 1 || shownPosition > GetShownPieceCount()) return 0;
  return m_shown[static_cast<size_t>(shownPosition - 1)].pieceId;
}

int CPieceTable::GetShownPieceId(int shownPosition) const { return ShownPieceId(shownPosition); }

int CPieceTable::GetPieceParent(int pieceId) const {
  const Entry* entry = GetEntryAt(GetPieceIndex(pieceId));
  return entry != nullptr ? entry->parentId : -1;
}

CPieceNameRecord* CPieceTable::FindRecord(int pieceId) {
  const int position = GetPieceIndex(pieceId);
  // A position found in m_entries is used in m_records, which works only while the two run in
  // step. The pointer goes stale once records are added or removed.
  return position > 0 ? &m_records[static_cast<size_t>(position - 1)] : nullptr;
}

const CPieceNameRecord* CPieceTable::FindRecord(int pieceId) const {
  const int position = GetPieceIndex(pieceId);
  return position > 0 ? &m_records[static_cast<size_t>(position - 1)] : nullptr;
}

int CPieceTable::GetPieceSizeNumber(int pieceId) const {
  const CPieceNameRecord* record = FindRecord(pieceId);
  return record != nullptr ? record->sizeNumber : -1;
}

int CPieceTable::GetPieceName(int pieceId, CString& name) const {
  const CPieceNameRecord* record = FindRecord(pieceId);
  if (record == nullptr) return 1;
  name = record->name;
  return 0;
}

int CPieceTable::SetPieceName(int pieceId, const char* name) {
  CPieceNameRecord* record = FindRecord(pieceId);
  if (record == nullptr) return 1;
  record->name = name;
  return 0;
}

int CPieceTable::GetPieceNameAt(int position, CString& name) const {
  if (position < 1 || position > GetPieceCount()) return 1;
  name = m_records[static_cast<size_t>(position - 1)].name;
  return 0;
}

// The shown list may still name a piece removed since it was built: such a
// position answers as a missing piece.
int CPieceTable::GetShownPieceName(int shownPosition, CString& name) const {
  const int id = ShownPieceId(shownPosition);
  return id != 0 ? GetPieceName(id, name) : 1;
}

int CPieceTable::SetShownPieceName(int shownPosition, const char* name) {
  const int id = ShownPieceId(shownPosition);
  return id != 0 ? SetPieceName(id, name) : 1;
}

int CPieceTable::GetPieceColor(int pieceId, int32_t* color) const {
  const CPieceNameRecord* record = FindRecord(pieceId);
  if (record == nullptr) return 1;
  *color = record->color;
  return 0;
}

int CPieceTable::SetPieceColor(int pieceId, int32_t color) {
  CPieceNameRecord* record = FindRecord(pieceId);
  if (record == nullptr) return 1;
  record->color = color;
  return 0;
}

int CPieceTable::GetPieceColorAt(int position, int32_t* color) const {
  if (position < 1 || position > GetPieceCount()) return 1;
  *color = m_records[static_cast<size_t>(position - 1)].color;
  return 0;
}

int CPieceTable::GetShownPieceColor(int shownPosition, int32_t* color) const {
  const int id = ShownPieceId(shownPosition);
  return id != 0 ? GetPieceColor(id, color) : 1;
}

int CPieceTable::SetShownPieceColor(int shownPosition, int32_t color) {
  const int id = ShownPieceId(shownPosition);
  return id != 0 ? SetPieceColor(id, color) : 1;
}

bool CPieceTable::IsPieceChecked(int pieceId) const {
  const Entry* entry = GetEntryAt(GetPieceIndex(pieceId));
  return entry != nullptr && entry->checked == 1;
}

int CPieceTable::SetPieceChecked(int pieceId, int flag) {
  const int position = GetPieceIndex(pieceId);
  if (position == 0) return 1;
  // Any nonzero flag is stored as exactly 1, since IsPieceChecked and RebuildShownList compare
  // with 1.
  m_entries[static_cast<size_t>(position - 1)].checked = flag != 0 ? 1 : 0;
  return 0;
}

bool CPieceTable::IsPieceShown(int pieceId) const {
  for (const ShownEntry& shown : m_shown)
    if (shown.pieceId == pieceId) return shown.shown == 1;
  return false;
}

int CPieceTable::SetPieceShown(int pieceId, int flag) {
  for (ShownEntry& shown : m_shown)
    if (shown.pieceId == pieceId) {
      shown.shown = flag != 0 ? 1 : 0;
      return 0;
    }
  return 1;
}

void CPieceTable::ShowOnlyPiece(int pieceId) {
  for (int i = 1; i <= GetShownPieceCount(); ++i) SetPieceShown(GetShownPieceId(i), 0);
  SetPieceShown(pieceId, 1);
}

void CPieceTable::SetPieceFilter(int filter) {
  m_filter = filter;
  RebuildShownList();
}

// A rebuild sets the shown flags back to 1, so earlier SetPieceShown choices are lost. Filter 0
// lists all checked pieces, -1 the checked main ones, and another value the piece with that id
// plus its variants. With main piece 1, its variants 2 and 3, and a lone main piece 4, all
// checked, filter 1 lists 1, 2 and 3, while -1 lists 1 and 4.
void CPieceTable::RebuildShownList() {
  m_shown.clear();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& e = m_entries[i];
    if (e.checked != 1) continue;
    if (m_filter == -1 && e.parentId >= 1) continue;
    if (m_filter != 0 && m_filter != -1 && e.pieceId != m_filter && e.parentId != m_filter) continue;
    m_shown.push_back({e.pieceId, 1, static_cast<int32_t>(i + 1)});
  }
}

int CPieceTable::GetMainPieceCount() const {
  int count = 0;
  for (const Entry& e : m_entries) count += e.parentId < 1 ? 1 : 0;
  return count;
}

int CPieceTable::GetMainPieceIndex(int pieceId) const {
  int n = 0;
  for (const Entry& e : m_entries) {
    if (e.parentId < 1) ++n;
    // The result is the rank among main pieces, and a variant gives 0. In the entry order 2, 3, 1
    // with 1 as main piece, id 1 gives 1 and id 2 gives 0.
    if (e.pieceId == pieceId) return e.parentId < 1 ? n : 0;
  }
  return 0;
}

int CPieceTable::GetMainPieceId(int n) const {
  if (n < 1) return 0;
  for (const Entry& e : m_entries)
    if (e.parentId < 1 && --n == 0) return e.pieceId;
  return 0;
}

int CPieceTable::GetMainPieceIds(int32_t** ids) const {
  // *ids is read and freed here, so it must be initialised before the call.
  FreeMem(*ids);
  *ids = nullptr;
  const int count = GetMainPieceCount();
  if (count == 0) return 0;
  *ids = static_cast<int32_t*>(AllocMem(static_cast<size_t>(count) * sizeof(int32_t)));
  if (*ids == nullptr) return 0;
  int k = 0;
  for (const Entry& e : m_entries)
    if (e.parentId < 1) (*ids)[k++] = e.pieceId;
  return count;
}

int CPieceTable::GetPieceFamilyCount(int pieceId) const {
  int count = 0;
  for (const Entry& e : m_entries) count += (e.pieceId == pieceId ? 1 : 0) + (e.parentId == pieceId ? 1 : 0);
  return count;
}

int CPieceTable::GetPieceFamilyMember(int pieceId, int k) const {
  int n = 0;
  for (const Entry& e : m_entries) {
    if (e.pieceId == pieceId && e.parentId >= 1) return 0;  // a size variant has no family of its own
    // k is 1-based and follows entry order, so the main piece need not come first: for entries 2,
    // 3, 1 with main piece 1, k = 3 gives 1.
    if ((e.pieceId == pieceId || e.parentId == pieceId) && ++n == k) return e.pieceId;
  }
  return 0;
}

bool CPieceTable::GetPieceTree(int* count, int* longestName, TreeRecord** block) const {
  *count = 0;
  *longestName = 0;
  if (m_entries.empty()) return false;
  auto* records = static_cast<TreeRecord*>(AllocMem(m_entries.size() * sizeof(TreeRecord)));
  if (records == nullptr) return false;
  // Variants may precede their main piece, so a parentPosition can point forward: entries 2, 3, 1
  // with main piece 1 get 3, 3, 0.
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& e = m_entries[i];
    // A parent that is not in the table (or none) makes a main piece: the piece and
    // its data are saved rather than dropped.
    records[i] = {e.pieceId, e.parentId >= 1 ? GetPieceIndex(e.parentId) : 0, m_records[i].sizeNumber};
    if (m_records[i].name.GetLength() > *longestName) *longestName = m_records[i].name.GetLength();
  }
  *count = GetPieceCount();
  *block = records;
  return true;
}

// The target keeps its own filter and shown list, so that list can still describe its former
// pieces until RebuildShownList runs on it.
void CPieceTable::CopyTo(CPieceTable& other) const {
  if (&other == this) return;
  other.m_sizeCount = m_sizeCount;
  other.m_baseSize = m_baseSize;
  other.m_currentPiece = m_currentPiece;
  other.m_entries = m_entries;
  other.m_lastId = m_lastId;
  other.m_records = m_records;
}

void CPieceTable::SwapContents(CPieceTable& other) {
  std::swap(m_sizeCount, other.m_sizeCount);
  std::swap(m_baseSize, other.m_baseSize);
  std::swap(m_currentPiece, other.m_currentPiece);
  m_entries.swap(other.m_entries);
  std::swap(m_lastId, other.m_lastId);
  m_records.swap(other.m_records);
}
