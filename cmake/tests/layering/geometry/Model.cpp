// Crosses: the engine asks the editing model through its own port, never its header.
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
