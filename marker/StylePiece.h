// CStylePiece: the template of one piece of one size of a style in a marker file.
// Here the entry points of the undoable style-piece actions (types 81 to 90); the
// template's shapes, quotas, counts and settings come with the marker document.
#pragma once

#include "platform/core/Object.h"

class CStylePieceAction;

class CStylePiece : public CObject {
 public:
  void DoAction(CStylePieceAction* action);
  void UndoAction(CStylePieceAction* action);
};
