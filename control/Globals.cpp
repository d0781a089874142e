// The studio's pattern editing model, built empty (no I/O); the studio's design
// controller edits through it.
#include "control/StudioPatternModel.h"

CStudioPatternModel g_patternModel;
