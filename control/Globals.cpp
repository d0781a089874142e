// The studio's one design controller and the model it edits through, built empty in
// this order (no I/O); the program binds the views, the command table and the ports
// at start-up.
#include "control/DesignController.h"
#include "formula/GradingFormula.h"
#include "control/StudioPatternModel.h"

CStudioPatternModel g_patternModel;

CDesignController g_designController(&g_patternModel, &g_patternFormula);
