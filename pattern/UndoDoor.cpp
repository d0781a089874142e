/*
 * Takes one undo or redo step after asking the pattern whether there is one, and calls the
 * listener last, so that it sees the pattern already changed.
 */
#include "pattern/UndoDoor.h"

#include "pattern/PatternData.h"

namespace {
CUndoDoorListener* g_undoDoorListener = nullptr;
}  // namespace

void SetUndoDoorListener(CUndoDoorListener* listener) { g_undoDoorListener = listener; }
CUndoDoorListener* GetUndoDoorListener() { return g_undoDoorListener; }

bool TakeUndoStep(CPatternData& data, bool redo) {
  if (!(redo ? data.CanRedo() : data.CanUndo())) return false;
  const int16_t result = redo ? data.Redo() : data.Undo();
  if (g_undoDoorListener != nullptr) g_undoDoorListener->AfterUndoStep(data, redo, result);
  return true;
}
