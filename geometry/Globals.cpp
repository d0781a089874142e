// The geometry engine's global object; built after the base globals, whose
// services it does not read while constructing.
#include "geometry/GeometryEngine.h"

CGeometryEngine g_geometry;
