/*
 * Builds the shared controller on pointers to the global model and formula.
 */
#include "studio/StudioController.h"

#include "control/StudioPatternModel.h"
#include "formula/GradingFormula.h"

CDesignController g_designController(&g_patternModel, &g_patternFormula);
