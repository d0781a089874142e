// libFuzzer entry for texts typed in the key-in bar: the first byte picks the step
// code, the second the display unit and resolution, the rest is the text. The
// normalisation either fits its buffer with a terminated text of the length it
// answers, or refuses and leaves the text as typed; the typed and the normalised
// text then evaluate over a pattern (keyword functions on its elements) without a
// crash, a hang or a wrong result kind. The typed text is also parsed for a step of
// the code (the key-in parser's split into x and y expressions) and applied.
#include <cstdint>
#include <cstring>

#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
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
  // The parser: a result it can answer, expressions that fit their buffers.
  static CCommandContext parser;
  CCommandScript& script = *parser.GetRootScript();
  script.GetCommand().words[0] = 1;
  script.GetCommand().steps.assign(2, ScriptStep{});
  script.GetCommand().steps[0].code = step;
  script.GetCommand().steps[0].params[2] = static_cast<int16_t>(data[1] % 3);
  script.GetCommand().steps[0].params[5] = static_cast<int16_t>(data[1] % 3);
  script.GetCommand().steps[1].code = kStepDistance;
  script.m_currentStep = static_cast<int16_t>(data[1] >> 7);
  parser.SetFormula(&formula);
  parser.SetModel(pattern.context->GetModel());
  const int16_t result = parser.ProcessKeyInText(typed, static_cast<int>(strnlen(typed, kBuffer)));
  if (result < 0 || result > 6) FormulaFuzzFault(kTarget, "the key-in parser answered no result code");
  if (strnlen(script.m_xExpression, kBuffer) >= kBuffer || strnlen(script.m_yExpression, kBuffer) >= kBuffer)
    FormulaFuzzFault(kTarget, "a key-in expression overran its buffer");
  parser.ApplyKeyInValues();

  // Nothing is left behind for the next text.
  const float len5 = formula.Evaluate(pattern.context, "LEN(E5)+1", 9);
  if (formula.GetLastError() != FormulaError::kNone || (len5 != 11.0f && len5 != 13.0f))
    FormulaFuzzFault(kTarget, "the evaluator is not usable after a text");
  return 0;
}
