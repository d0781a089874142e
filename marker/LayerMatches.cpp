// A layer's description, its plaid and stripe match records (changed through the
// layer's history), and its lines and marks.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "marker/LayerAction.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacementGrid.h"

// Builds a text such as "skirt:M*3;" from the file name up to its first dot and each size's two
// set counts added together (2 + 1 here); sizes without sets are left out. The result is also kept
// in m_description. Without a current style it returns 1 and changes neither text.
int CMarkerLayer::BuildDescription(CString& text) {
  const CMarkerStyle* style = m_owner ? m_owner->GetStyle(m_owner->GetCurrentStyleIndex()) : nullptr;
  if (style == nullptr) return 1;
  std::string title = style->GetFilePath();
  if (const size_t slash = title.find_last_of('\\'); slash != std::string::npos) title.erase(0, slash + 1);
  if (const size_t dot = title.find('.'); dot != std::string::npos) title.erase(dot);
  std::string list;
  for (int size = 1; size <= style->GetSizeCount(); ++size) {
    int32_t counts[2];
    style->CountSets(m_layerNumber, size, counts);
    CString name;
    if ((counts[0] > 0 || counts[1] > 0) && style->GetSizeName(size, name) == 0) {
      // Widened before adding, so two large counts cannot overflow 32 bits.
      const int64_t sum = static_cast<int64_t>(counts[0]) + counts[1];
      if (sum > 0) list += std::string(name.GetString()) + "*" + std::to_string(sum) + ";";
    }
  }
  m_description = (title + ":" + list).c_str();
  text = m_description;
  return 0;
}

// ---- match records

namespace {

// The record's integer field holds the float's bit pattern, not a rounded number: 1.0 is stored as
// 1065353216. Reading or writing m_value without this pair gives nonsense.
float ValueOf(int32_t bits) { return std::bit_cast<float>(bits); }
int32_t BitsOf(float value) { return std::bit_cast<int32_t>(value); }

// The index of the first record of that key, enabled only when asked; -1 when none.
int FindRecord(const CMatchRecordList& records, int16_t number, int32_t size, int32_t set, int16_t family,
               bool enabledOnly) {
  for (int i = 0; i < records.GetCount(); ++i) {
    const CMatchRecord* r = records.GetAt(i);
    if (r && r->m_matchNumber == number && r->m_sizeNumber == size && r->m_setNumber == set &&
        r->m_family == family && (!enabledOnly || r->m_enabled != 0))
      return i;
  }
  return -1;
}

}  // namespace

// A disabled record counts as none: the result is 1 and the caller's value stays untouched. The
// family comes first here but fourth in SetMatchValue, and the integer types convert silently, so
// swapped arguments still compile.
int16_t CMarkerLayer::GetMatchValue(int16_t family, int16_t matchNumber, int32_t size, int32_t set,
                                    float* value) const {
  const int i = FindRecord(m_matchRecords, matchNumber, size, set, family, true);
  if (i < 0) return 1;
  *value = ValueOf(m_matchRecords.GetAt(i)->m_value);
  return 0;
}

void CMarkerLayer::SetMatchValue(int16_t matchNumber, int32_t size, int32_t set, int16_t family, float value) {
  const int i = FindRecord(m_matchRecords, matchNumber, size, set, family, false);
  // A match already in force keeps its value, so the first caller decides it; a new value is taken
  // only after the record has been released.
  if (i >= 0 && m_matchRecords.GetAt(i)->m_enabled == 1) return;
  auto action = std::make_unique<CMatchRecordAction>();
  action->m_matchNumber = matchNumber;
  action->m_sizeNumber = size;
  action->m_setNumber = set;
  action->m_family = family;
  action->m_enabled = 1;
  action->m_value = BitsOf(value);
  // The action carries a key and no record, so a record with that key has to be in the list before
  // the action is recorded.
  if (i < 0) {
    auto record = std::make_unique<CMatchRecord>();
    record->m_matchNumber = matchNumber;
    record->m_sizeNumber = size;
    record->m_setNumber = set;
    record->m_family = family;
    m_matchRecords.Add(std::move(record));
  }
  RecordLayerAction(this, std::move(action));
}

// Writes the value at the index of each enabled record the piece refers to. The marks run parallel
// to m_matchRecords and need one entry per record. ReleaseMatches calls this with 1 to propose a
// release and with 0 to withdraw it.
void CMarkerLayer::MarkMatchRecords(const CPlacedPiece& piece, std::vector<char>& marks, char value) const {
  const int32_t size = piece.GetSizeNumber(), set = piece.GetSetNumber();
  const auto mark = [&](int16_t number, int16_t family) {
    const int i = FindRecord(m_matchRecords, number, size, set, family, true);
    if (i >= 0) marks[size_t(i)] = value;
  };
  CGridPoint main;
  piece.GetMainGridPoint(&main);
  int16_t flags[2], numbers[2];
  FPoint p, q;
  main.GetFlags(&flags[0], &flags[1]);
  main.GetAll(&p, &q, numbers);
  // The main point needs its flag set as well as a number; the first number belongs to family 1,
  // the second to family 2.
  if (flags[0] == 1 && numbers[0] > 0) mark(numbers[0], 1);
  if (flags[1] == 1 && numbers[1] > 0) mark(numbers[1], 2);
  // The further points go by their numbers alone.
  const CGridPointList& points = piece.GridPoints();
  for (int k = 0; k < points.GetSize(); ++k) {
    const CGridPoint* g = points.GetAt(k);
    if (g == nullptr) continue;
    g->GetAll(&p, &q, numbers);
    if (numbers[0] > 0) mark(numbers[0], 1);
    if (numbers[1] > 0) mark(numbers[1], 2);
  }
}

// Disables one record and leaves it in the list, so indexes held by the callers stay valid. The
// index must lead to an existing record.
void CMarkerLayer::ReleaseRecord(int index) {
  CMatchRecord* record = m_matchRecords.GetAt(index);
  // The action disables the key's records on redo; undo gives each its state back.
  auto action = std::make_unique<CMatchRecordAction>();
  action->m_matchNumber = record->m_matchNumber;
  action->m_sizeNumber = record->m_sizeNumber;
  action->m_setNumber = record->m_setNumber;
  action->m_family = record->m_family;
  action->m_enabled = 0;
  // The value is carried over unchanged, so only the enabled flag differs after a redo.
  action->m_value = record->m_value;
  // The states have to be collected before the flag is cleared below; afterwards the saved state
  // would already read 0 and undo would have nothing to restore.
  for (int i = 0; i < m_matchRecords.GetCount(); ++i) {
    const CMatchRecord* r = m_matchRecords.GetAt(i);
    if (r && r->m_matchNumber == record->m_matchNumber && r->m_sizeNumber == record->m_sizeNumber &&
        r->m_setNumber == record->m_setNumber && r->m_family == record->m_family)
      action->m_saved.push_back({r->m_enabled, r->m_value});
  }
  record->m_enabled = 0;
  action->SetTarget(this);
  m_steps.AddPending(std::move(action));
}

// Releases the records that only the given pieces use. If a given piece has numbers 3 and 4 and
// another piece inside the width also has 3, the first pass marks both, the second clears 3, and
// only 4 is released.
void CMarkerLayer::ReleaseMatches(const CPlacedPieceList& given) {
  if (given.GetCount() == 0 || m_matchRecords.GetCount() == 0) return;
  std::vector<char> marks(size_t(m_matchRecords.GetCount()), 0);
  for (int i = 0; i < given.GetCount(); ++i)
    if (const CPlacedPiece* p = given.GetAt(i)) MarkMatchRecords(*p, marks, 1);
  CPlacedPieceList inside, outside;
  CLayerQueries(*this).SplitPiecesByWidth(inside, outside, -1);
  // Must follow the marking pass, because the last write wins; run first, its zeros would be
  // overwritten and matches still in use would be released.
  for (int i = 0; i < inside.GetCount(); ++i)
    if (!given.Contains(inside.GetAt(i))) MarkMatchRecords(*inside.GetAt(i), marks, 0);
  for (int i = 0; i < m_matchRecords.GetCount(); ++i)
    if (marks[size_t(i)]) ReleaseRecord(i);
}

void CMarkerLayer::ReleaseMatchesOfPiece(const CPlacedPiece* piece) {
  if (piece == nullptr) return;
  CPlacedPieceList one;
  // The list takes non-const pointers; the cast is for that alone, as ReleaseMatches reads its
  // pieces as const.
  one.Add(const_cast<CPlacedPiece*>(piece));
  ReleaseMatches(one);
}

void CMarkerLayer::ReleaseMatchesOfPieces(const CPlacedPieceList& pieces) { ReleaseMatches(pieces); }

int CMarkerLayer::ReleaseAllMatches() {
  for (int i = 0; i < m_matchRecords.GetCount(); ++i) {
    const CMatchRecord* r = m_matchRecords.GetAt(i);
    if (r && r->m_enabled != 0) ReleaseRecord(i);
  }
  // Counts every record in the list, not the ones just released: 5 records with 2 enabled return
  // 5.
  return m_matchRecords.GetCount();
}

// Works on the list directly and records no action, unlike the release methods and SetMatchValue.
// The old records go first, so with the rules' flag at 0, or no list value in either family, the
// list ends empty.
void CMarkerLayer::RebuildMatchRecords() {
  m_matchRecords.DeleteAll();
  float repeat;
  if (m_rules.GetFlag() == 0 || (m_rules.GetListValue(&repeat) <= 0 && m_rules.GetListValue2(&repeat) <= 0)) return;
  int16_t mode;
  float origin1, origin2;
  // Both calls write the same mode variable, which is not used afterwards; only the two origins
  // matter.
  m_rules.GetOption(&mode, &origin1);
  m_rules.GetOption2(&mode, &origin2);
  // One grid point: its offsets from the grid give the records of its match numbers.
  const auto handle = [&](const CPlacedPiece& piece, const CGridPoint& g, bool done[2]) {
    int16_t flags[2], numbers[2];
    FPoint p, q;
    g.GetFlags(&flags[0], &flags[1]);
    g.GetAll(&p, &q, numbers);
    if (flags[0] + flags[1] <= 0 || (numbers[0] <= 0 && numbers[1] <= 0)) return;
    float offsets[2];
    FPoint node;
    // A point that cannot be snapped leaves done unset, so the piece's next point gets its chance.
    if (SnapToPlacementGrid(this, p.x, p.y, &offsets[0], &offsets[1], &node) != 0) return;
    const float origins[2] = {origin1, origin2};
    for (int f = 0; f < 2; ++f) {
      if (numbers[f] <= 0) continue;
      float value = offsets[f] - origins[f];
      if (value < 0) value += origins[f];
      const int16_t family = static_cast<int16_t>(f + 1);
      // The first point found for a key sets its value; later pieces of the same size and set with
      // that number add nothing.
      if (FindRecord(m_matchRecords, numbers[f], piece.GetSizeNumber(), piece.GetSetNumber(), family, false) < 0) {
        auto record = std::make_unique<CMatchRecord>();
        record->m_matchNumber = numbers[f];
        record->m_sizeNumber = piece.GetSizeNumber();
        record->m_setNumber = piece.GetSetNumber();
        record->m_enabled = 1;
        record->m_family = family;
        record->m_value = BitsOf(value);
        m_matchRecords.Add(std::move(record));
      }
      // Set even when the record existed already: the family is settled for this piece either way.
      done[f] = true;
    }
  };
  const CLayerQueries band(*this);
  for (int i = 0; i < m_pieces.GetCount(); ++i) {
    const CPlacedPiece* piece = m_pieces.GetAt(i);
    // Only pieces lying on a bed and inside the band have a position worth matching.
    if (piece == nullptr || !piece->IsPlaced() || piece->GetBedNumber() == 0 || !band.IsInBand(*piece)) continue;
    bool done[2] = {false, false};
    CGridPoint main;
    piece->GetMainGridPoint(&main);
    handle(*piece, main, done);
    const CGridPointList& points = piece->GridPoints();
    // The further points are a fallback after the main point, and the search stops once both
    // families are settled.
    for (int k = 0; k < points.GetSize() && !(done[0] && done[1]); ++k)
      if (const CGridPoint* g = points.GetAt(k)) handle(*piece, *g, done);
  }
}

// ---- lines and marks

int16_t CMarkerLayer::GetLengthMark(int index, int32_t* kind, float* position, CString* text1,
                                    CString* text2) const {
  // The mark list does the lookup; its result code is passed on, narrowed to 16 bits.
  return static_cast<int16_t>(m_lengthMarks.GetMark(index, kind, position, text1, text2));
}
