// CMarkerStyle: one style (garment) taking part in a marker file. Here the entry
// points of the undoable style actions (types 61 and 64); the style's pattern,
// sizes, style pieces and per-layer set lists come with the marker document.
#pragma once

#include "platform/core/Object.h"

class CStyleAction;

class CMarkerStyle : public CObject {
 public:
  void Redo(CStyleAction* action);
  void Undo(CStyleAction* action);
};
