/*
 * Empties a marker layer, on request and on destruction, takes in pieces and keeps the bed count
 * within its limits.
 */
#include "marker/MarkerLayer.h"

#include "marker/PlacedPiece.h"

namespace {

bool ValidBed(int n) { return n >= 1 && n <= CMarkerLayer::kMaxBeds; }

}  // namespace

CMarkerLayer::CMarkerLayer() = default;
CMarkerLayer::~CMarkerLayer() { Clear(); }

int CMarkerLayer::AddPiece(std::unique_ptr<CPlacedPiece> piece) { return m_pieces.Adopt(std::move(piece)); }

void CMarkerLayer::Clear() {
  m_beds.ClearResults();
  m_pieces.DeleteAll();
  m_matchRecords.DeleteAll();
  m_polylines.DeleteAll();
  m_lengthMarks.DeleteAll();
  m_numbers.RemoveAll();
  // Recorded steps may target the pieces deleted above, so none may stay to be undone.
  ClearHistory();
}

int CMarkerLayer::SetBedCount(int32_t n) {
  if (!ValidBed(n)) return 1;
  m_bedCount = n;
  return 0;
}

// ---- undo history

void CMarkerLayer::ClearHistory() { m_steps.Clear(); }
