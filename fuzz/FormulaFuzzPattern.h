// The pattern the formula fuzz targets evaluate over: the piece "Front" in two sizes
// with a line, a crossing line, an arc, a polyline and a curve, bound to a command
// context, the first size current. Built once per process.
#pragma once
#include <cstddef>
#include <cstdint>

#include "fuzz/FormulaFuzzCheck.h"

class CCommandContext;
class CFormula;

struct FormulaFuzzPattern {
  CCommandContext* context;
  int32_t sizes[2];
};
const FormulaFuzzPattern& GetFormulaFuzzPattern();
