// CPatternData: giving a special element (cut line) new chain points, its cut
// points carried along onto the new chain; journalled.
#include <cstring>
#include <memory>

#include "base/FPoint.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "pattern/Journal.h"
#include "pattern/PatternData.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"

namespace {

constexpr int kMaxChain = static_cast<int>(CutRec::kMaxPoints);

// Where a cut point at `at` on the old chain goes on the new one: a foot inside old
// segment i keeps its share of that segment on new segment i, a vertex becomes the
// new vertex of that index. False when the new chain has no such segment or vertex,
// or the point is not on the old chain: the cut point then stays.
bool CarryCutPoint(const FPoint& at, const FPoint* oldChain, int oldCount, const FPoint* newChain, int newCount,
                   FPoint* to) {
  FPoint foot{};
  const int found = FindNearestOnPolyline(at.x, at.y, oldChain, oldCount, &foot);
  if (found > 0) {
    const int s = found - 1;
    // Both ends of segment s must exist in the new chain.
    if (s + 1 >= newCount) return false;
    const float oldLength = static_cast<float>(geom::Dist(oldChain[s], oldChain[s + 1]));
    if (!(oldLength > 0)) return false;
    const float share = static_cast<float>(geom::Dist(oldChain[s], foot)) / oldLength;
    to->x = newChain[s].x + (newChain[s + 1].x - newChain[s].x) * share;
    to->y = newChain[s].y + (newChain[s + 1].y - newChain[s].y) * share;
    return true;
  }
  if (found < 0) {
    const int k = -found - 1;
    if (k >= newCount) return false;
    *to = newChain[k];
    return true;
  }
  return false;
}

}  // namespace

int16_t CPatternData::SetSpecialElementGeometry(int32_t number, int16_t count, const float* points) {
  CPieceElement* element = m_specialElements.Find(number);
  // A chain of fewer than two points could not be read back: refused.
  if (element == nullptr || count < 2 || count > kMaxChain || points == nullptr) return 1;
  int16_t type = 0;
  HeapBlock<float> oldPoints;
  HeapBlock<void> oldBlock;
  const int16_t read = element->CopyPoints(&type, oldPoints.out(), oldBlock.out());
  uint8_t* live = static_cast<uint8_t*>(element->GetGeomDataPtr());
  if (read != 0 || type != kGeomMarkChain || !oldPoints || !oldBlock || live == nullptr) return 1;

  FPoint oldChain[kMaxChain] = {};
  FPoint newChain[kMaxChain] = {};
  int oldCount = RecI16(static_cast<const uint8_t*>(oldBlock.get()), CutRec::kChainCount);
  if (oldCount < 0 || oldCount > kMaxChain) oldCount = 0;
  for (int k = 0; k < oldCount; ++k) oldChain[k] = FPoint{oldPoints.get()[2 * k], oldPoints.get()[2 * k + 1]};
  float newPoints[2 * kMaxChain] = {};
  for (int k = 0; k < count; ++k) {
    newChain[k] = FPoint{points[2 * k], points[2 * k + 1]};
    newPoints[2 * k] = points[2 * k];
    newPoints[2 * k + 1] = points[2 * k + 1];
  }

  // The new block is the old one with the new chain count; checked before any cut
  // point moves, so a refusal changes nothing.
  uint8_t block[CutRec::kSize];
  std::memcpy(block, live, sizeof block);
  RecSetI16(block, CutRec::kChainCount, count);
  {
    CShape trial;
    if (trial.SetGeometry(kGeomMarkChain, newPoints, block) != 0) return 1;
  }

  int cuts = RecI16(live, CutRec::kCutCount);
  if (cuts < 0 || cuts > kMaxChain) cuts = 0;
  for (int k = 0; k < cuts; ++k) {
    const size_t at = CutRec::kPositions + 8 * static_cast<size_t>(k);
    const FPoint old{RecF32(live, at), RecF32(live, at + 4)};
    FPoint moved{};
    if (!CarryCutPoint(old, oldChain, oldCount, newChain, count, &moved)) continue;
    auto record = std::make_unique<CJournalRecordOp117>();
    record->m_number = number;
    record->m_position = static_cast<int16_t>(k + 1);
    record->m_x = old.x;
    record->m_y = old.y;
    RecSetF32(live, at, moved.x);
    RecSetF32(live, at + 4, moved.y);
    RecSetF32(block, at, moved.x);
    RecSetF32(block, at + 4, moved.y);
    AddJournalRecord(std::move(record));
  }

  auto record = std::make_unique<CJournalRecordOp112>();
  record->m_number = number;
  record->m_count = static_cast<int16_t>(oldCount);
  std::memcpy(record->m_points, oldPoints.get(), sizeof record->m_points);
  element->SetGeometry(kGeomMarkChain, newPoints, block);
  element->UpdateBounds();
  element->m_cacheCurrent = 0;
  AddJournalRecord(std::move(record));
  return 0;
}
