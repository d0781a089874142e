// libFuzzer entry for formula texts, as a person types them in the key-in bar and as
// pattern files store them: any bytes evaluate without a crash or a hang, give a finite
// value (0 with an error, but for the malformed texts that keep their value) and leave
// the evaluator usable.
#include <cstddef>
#include <cstdint>

#include "formula/Formula.h"
#include "fuzz/FormulaFuzzCheck.h"

namespace {
constexpr const char* kTarget = "formula_expression_fuzz";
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
  CheckFormulaResult(kTarget, formula, formula.Evaluate(nullptr, text, length));
  CheckFormulaResult(kTarget, formula, formula.EvaluateText(nullptr, text, length));
  // A refused text leaves nothing behind for the next one.
  if (formula.Evaluate(nullptr, "1+D1*2", 6) != 4.0f || formula.GetLastError() != FormulaError::kNone)
    FormulaFuzzFault(kTarget, "the evaluator is not usable after a text");
  return 0;
}
