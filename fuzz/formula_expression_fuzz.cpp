// libFuzzer entry for formula texts, as a person types them in the key-in bar and as
// pattern files store them: any bytes evaluate without a crash or a hang, give either
// no error and a finite value or an error and 0, and leave the evaluator usable.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "formula/Formula.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "formula_expression_fuzz: %s\n", what);
  std::abort();
}

void Check(const CFormula& formula, float value) {
  const FormulaError e = formula.GetLastError();
  if (static_cast<int>(e) < 0 || e >= FormulaError::kCount) Fault("error kind out of range");
  if (e == FormulaError::kNone && !std::isfinite(value)) Fault("a value that is no finite number");
  if (e != FormulaError::kNone && value != 0.0f) Fault("an error with a value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CFormula formula;  // one evaluator for the run, as the studio keeps one
  static bool filled = false;
  if (!filled) {
    const float values[] = {1.5f, -2.0f, 3.0f};
    for (int k = 1; k < CFormula::kValueArrays; ++k) formula.SetValueArray(k, values, 1);
    filled = true;
  }
  const char* text = reinterpret_cast<const char*>(data);
  const int length = size > 4096 ? 4096 : static_cast<int>(size);
  Check(formula, formula.Evaluate(nullptr, text, length));
  Check(formula, formula.EvaluateText(nullptr, text, length));
  // A refused text leaves nothing behind for the next one.
  if (formula.Evaluate(nullptr, "1+D1*2", 6) != 4.0f || formula.GetLastError() != FormulaError::kNone)
    Fault("the evaluator is not usable after a text");
  return 0;
}
