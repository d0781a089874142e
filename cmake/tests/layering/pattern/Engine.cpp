// Crosses: pattern may not use the geometry engine.
#include "geometry/GeometryEngine.h"
