// Crosses: no program includes another, though both stand on the shared floor.
#include "shell/ToolBarEx.h"
#include "markerviews/MarkerView.h"
#include "programs/vekmain/ToolBars.h"
