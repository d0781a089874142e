#include "commands/ValueTexts.h"

#include <cstring>

#include "base/UnitSetting.h"
#include "control/DesignController.h"
#include "formula/Formula.h"

std::string ValueText(CDesignController& c, const char* text, size_t room) {
  const std::string typed(text, strnlen(text, room));
  if (typed.empty() || typed.find_first_of("[*/") != std::string::npos || c.GetFormula() == nullptr) return typed;
  float value = c.GetFormula()->EvaluateText(&c, typed.c_str(), static_cast<int>(typed.size()), 6);
  g_unitSetting.Convert(1, &value);
  char out[kLengthTextSize] = {};
  g_unitSetting.FormatLengthAsIs(&value, out);
  return out[0] != '\0' ? out : "0";
}
