// The pattern the formula fuzz targets evaluate over: the piece "Front" in two sizes
// with a line, a crossing line, an arc, a polyline and a curve, bound to a command
// context, the first size current. Built once per process.
#pragma once
#include <cstddef>
#include <cstdint>

class CCommandContext;
class CFormula;

struct FormulaFuzzPattern {
  CCommandContext* context;
  int32_t sizes[2];
};
const FormulaFuzzPattern& GetFormulaFuzzPattern();

// The checks every evaluation passes: an error kind in range, no error with a finite
// value, an error with the value 0. Aborts with the target's name otherwise.
void CheckFormulaResult(const char* target, const CFormula& formula, float value);
[[noreturn]] void FormulaFuzzFault(const char* target, const char* what);
