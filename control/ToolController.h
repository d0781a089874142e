// CToolController: the controller a drafting tool runs under. It is the input
// controller (the command's context, its script and picks, the sizes it applies to)
// with the drafting state the tools share; the studio's design controller derives
// from it, and so may any program's controller that runs the tools.
#pragma once
#include <cstdint>

#include "base/Containers.h"
#include "control/InputController.h"

class CToolController : public CInputController {
 public:
  // The element the drawing and modifying tools mirror their results about (its
  // number in each size's piece; 0 for none).
  int32_t m_symmetryRef = 0;
  // The pieces an edit command moves whole (every element of them picked), gathered
  // by the edit tool over the command.
  CIntArray m_wholePieces;
};
