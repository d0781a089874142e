/*
 * Answers questions about the script's current entry and collects the feedback chain. The queries
 * go through CurrentEntry, so a bad index yields neutral answers: nothing needed, mask 0, every
 * shape accepted.
 */
#include "formula/StepInput.h"

const StepEntry* CStepInput::CurrentEntry() const {
  return m_currentEntry >= 0 && static_cast<size_t>(m_currentEntry) < m_entries.size()
             ? &m_entries[static_cast<size_t>(m_currentEntry)]
             : nullptr;
}

int CStepInput::NeededCount() const {
  const StepEntry* entry = CurrentEntry();
  return entry != nullptr ? std::abs(static_cast<int>(entry->needed)) : 0;
}

int16_t CStepInput::CurrentMask() const {
  const StepEntry* entry = CurrentEntry();
  return entry != nullptr ? entry->categoryMask : int16_t{0};
}

bool CStepInput::AcceptsCategory(int32_t category, uint32_t flags) const {
  const int16_t mask = CurrentMask();
  if (mask == 0) return true;
  // Must precede the sign tests, or 4096 would be taken as an ordinary category bit.
  if (mask == kMaskFlagged) return (flags & kFlagPickable) != 0;
  if (mask > 0) return (category & mask) != 0;
  // A mask of -6 becomes 6: categories 2 and 4 are refused, 8 passes.
  return (category & -static_cast<int32_t>(mask)) == 0;
}

bool CStepInput::AddFeedbackPoint(const FPoint& p) {
  if (m_feedbackPolyline.size() >= static_cast<size_t>(kFeedbackRoom)) return false;
  m_feedbackPolyline.push_back(p);
  return true;
}

// The box is left unwritten, so callers must test the result before using it.
int16_t CStepInput::GetReferenceBox(int16_t /*which*/, const std::vector<CGeoRef>& /*results*/, float /*box*/[4]) const {
  return 0;
}
