// The formula folder's global objects, defined together in the order they are built:
// the grading switches before the pattern formula that reads them, the default
// history step, then the step stack before the record manager that holds it. They
// are built empty and touch no file in construction or destruction.
#include "formula/GradingFormula.h"
#include "formula/HistoryStep.h"
#include "formula/StepStack.h"

// -- pattern formula
CGradingSwitches g_gradingSwitches;
CPatternFormula g_patternFormula;

// -- construction history
CHistoryStep g_defaultStep;
CStepStack g_stepStack;
CRecordManager g_recordManager(&g_stepStack);
