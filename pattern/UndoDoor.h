// The program's one undo door: its Undo and Redo menu items, their tool-bar buttons
// and their names typed in the key-in bar all take a pattern's step back or forward
// here, and the after-effects the program registers (the view redrawn, the piece tabs
// made again) follow each alike.
#pragma once
#include <cstdint>

class CPatternData;

class CUndoDoorListener {
 public:
  virtual ~CUndoDoorListener() = default;
  // A step of `data` was undone (redo false) or redone; result 2 when a record
  // changed the piece entries.
  virtual void AfterUndoStep(CPatternData& data, bool redo, int16_t result) = 0;
};

// The program's listener (null: none), not owned.
void SetUndoDoorListener(CUndoDoorListener* listener);
CUndoDoorListener* GetUndoDoorListener();

// Undoes (redo false) or redoes one step of `data` and tells the listener; false, and
// nothing done or told, when there is no step to take.
bool TakeUndoStep(CPatternData& data, bool redo);
