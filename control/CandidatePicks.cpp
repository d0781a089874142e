/*
 * Keeps the one pick source the program hands in, and answers a pick loop's hit tests by
 * collecting the piece's elements near the point and turning their numbers into tagged points.
 */
#include "control/CandidatePicks.h"

#include "base/ElementId.h"
#include "formula/CommandContext.h"

namespace {
CCandidatePickSource* g_candidatePickSource = nullptr;
}  // namespace

void SetCandidatePickSource(CCandidatePickSource* source) { g_candidatePickSource = source; }
CCandidatePickSource* GetCandidatePickSource() { return g_candidatePickSource; }

CGeoRef CContextPickPort::SnapCandidates(const FPoint& at, int32_t pieceId, CIntArray& numbers) {
  numbers.RemoveAll();
  m_context.CollectElementsAtPoint(pieceId, 0, at, numbers, m_tolerance);
  CIntArray ids;
  for (int i = 0; i < numbers.GetSize(); ++i) ids.Add(PackElementId(numbers.GetAt(i), pieceId, 0));
  return ids.GetSize() > 0 ? g_geometry.MakeTaggedPointsForIds(m_context.GetPatternData(), ids) : CGeoRef{};
}

CGeoRef CContextPickPort::HitElement(int32_t number, int32_t pieceId, const FPoint& at) {
  CIntArray numbers;
  m_context.CollectElementsAtPoint(pieceId, 0, at, numbers, m_tolerance);
  // The collected numbers cover what was found at the point, so a number missing from them is a
  // miss and gives an empty reference.
  if (numbers.Find(number) < 0) return {};
  CIntArray ids;
  ids.Add(PackElementId(number, pieceId, 0));
  return g_geometry.MakeTaggedPointsForIds(m_context.GetPatternData(), ids);
}
