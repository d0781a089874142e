/*
 * Turns a broken rule about a formula's answer into an abort, which a fuzzer records as a crash,
 * after printing the target and the reason to stderr.
 */
#include "fuzz/FormulaFuzzCheck.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "formula/Formula.h"

[[noreturn]] void FormulaFuzzFault(const char* target, const char* what) {
  std::fprintf(stderr, "%s: %s\n", target, what);
  std::abort();
}

void CheckFormulaResult(const char* target, const CFormula& formula, float value) {
  const FormulaError e = formula.GetLastError();
  // The range is checked first because the tests below compare e with named kinds; kCount itself
  // is already out of range.
  if (static_cast<int>(e) < 0 || e >= FormulaError::kCount) FormulaFuzzFault(target, "error kind out of range");
  if (!std::isfinite(value)) FormulaFuzzFault(target, "a value that is no finite number");
  const bool kept = e == FormulaError::kMissingOperator || e == FormulaError::kMissingOperand;
  if (e != FormulaError::kNone && !kept && value != 0.0f) FormulaFuzzFault(target, "an error with a value");
}
