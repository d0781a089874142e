// libFuzzer entry for texts typed in the key-in bar: the first byte picks the step
// code, the second the display unit and resolution, the rest is the text. The
// normalisation either fits its buffer with a terminated text of the length it
// answers, or refuses and leaves the text as typed; the typed and the normalised
// text then evaluate over a pattern (keyword functions on its elements) without a
// crash, a hang or a wrong result kind.
#include <cstdint>
#include <cstring>

#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "formula/Formula.h"
#include "fuzz/FormulaFuzzPattern.h"
#include "geometry/GeometryEngine.h"

namespace {
constexpr const char* kTarget = "key_in_text_fuzz";
constexpr size_t kBuffer = 256;  // the command script's copy of a key-in text
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const FormulaFuzzPattern& pattern = GetFormulaFuzzPattern();
  static CFormula formula;  // one evaluator for the run, as the studio keeps one
  CPoolScope scope(g_geometry);
  const int16_t step = static_cast<int16_t>(data[0] % 18);
  CUnitSetting units;
  units.SetUnit(data[1] & 3);
  units.SetResolution((data[1] >> 2) % 2 == 0 ? 1000 : 16);  // decimals, or inch fractions
  g_drawState.SetCurrentSize(static_cast<int16_t>(pattern.sizes[(data[1] >> 3) & 1]));

  char text[kBuffer] = {};
  const size_t n = size - 2 < kBuffer - 1 ? size - 2 : kBuffer - 1;
  std::memcpy(text, data + 2, n);
  char typed[kBuffer];
  std::memcpy(typed, text, kBuffer);

  const int16_t length = CFormula::NormalizeKeyInText(step, units, text, kBuffer);
  if (length < 0) {
    if (std::memcmp(text, typed, kBuffer) != 0) FormulaFuzzFault(kTarget, "a refused text was changed");
  } else if (strnlen(text, kBuffer) != static_cast<size_t>(length)) {
    FormulaFuzzFault(kTarget, "the answered length is not the text's");
  }
  for (const char* t : {static_cast<const char*>(typed), static_cast<const char*>(text)}) {
    const int len = static_cast<int>(strnlen(t, kBuffer));
    CheckFormulaResult(kTarget, formula, formula.EvaluateText(pattern.context, t, len));
    CheckFormulaResult(kTarget, formula, formula.Evaluate(pattern.context, t, len));
  }
  // Nothing is left behind for the next text.
  const float len5 = formula.Evaluate(pattern.context, "LEN(E5)+1", 9);
  if (formula.GetLastError() != FormulaError::kNone || (len5 != 11.0f && len5 != 13.0f))
    FormulaFuzzFault(kTarget, "the evaluator is not usable after a text");
  return 0;
}
