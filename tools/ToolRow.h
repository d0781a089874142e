// A tool's command row: the row a finished command's record names, bound to the
// tool's method through a routine that takes the row's mode (its value at the row's
// lowest second, counted on for the further seconds) and the command's references.
#pragma once
#include <cstdint>

#include "control/CommandRows.h"
#include "geometry/GeometryEngine.h"

class CToolController;

template <class Tool>
struct ToolRow {
  CommandRows::Row row;
  int16_t mode;
  int16_t (*run)(Tool& tool, CToolController& c, int16_t mode, CGeoRef* refs);
};
