// Allowed: the engine asks the editing model.
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
