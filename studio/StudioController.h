// The studio's one design controller, over the studio's pattern model and formula.
// The program binds its views, command table and ports at start-up; the studio's
// windows and the dialogs it opens outside a command's step work through it.
#pragma once
#include "control/DesignController.h"

extern CDesignController g_designController;

// The controller a dialog works for: the one whose command opened it (its step's
// spec names it), else the studio's.
inline CDesignController& ControllerOr(CDesignController* opener) {
  return opener != nullptr ? *opener : g_designController;
}
