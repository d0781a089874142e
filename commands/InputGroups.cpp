// Groups 7 and 10: commands that run nested inside a command waiting for input and
// change what that command takes next: a point built from typed values (7), or the
// pick and point modes of its steps (10).
#include <algorithm>
#include <cstring>
#include <string>

#include "commands/CommandGroups.h"
#include "commands/ValueTexts.h"
#include "control/DesignController.h"
#include "control/ParamBranches.h"
#include "formula/CommandScript.h"
#include "formula/Formula.h"

namespace {

// "$$12901": option, method, three first texts, three second texts, exit word.
constexpr int16_t kPointValuesFile = 12901;
constexpr size_t kPointValuesSize = 774;
constexpr size_t kFirstTexts = 4;
constexpr size_t kSecondTexts = 388;
constexpr size_t kValueText = 128;

// An empty text is 0.
void ToInternalUnit(CDesignController& c, char text[kValueText]) {
  const std::string value = text[0] == '\0' ? std::string("0") : ValueText(c, text, kValueText);
  std::memset(text, 0, kValueText);
  std::memcpy(text, value.c_str(), std::min(value.size(), kValueText - 1));
}

}  // namespace

int16_t CPointByValuesGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  if (NamedRow(c, 7, first, second) == nullptr) return GroupResult::kDone;
  CParRecord record(kPointValuesSize);
  record.Read(kPointValuesFile);
  CCommandScript* parent = c.GetParentScript();
  if (parent == nullptr || c.GetFormula() == nullptr) return GroupResult::kDone;
  const int16_t option = record.Word(0);
  const int16_t method = record.Word(2);
  if (method < 0 || method > 2) return GroupResult::kDone;
  char texts[2][kValueText] = {};
  const size_t at[2] = {kFirstTexts + kValueText * static_cast<size_t>(method),
                        kSecondTexts + kValueText * static_cast<size_t>(method)};
  for (int i = 0; i < 2; ++i) {
    std::memcpy(texts[i], record.Bytes().data() + at[i], kValueText);
    texts[i][kValueText - 1] = '\0';
    ToInternalUnit(c, texts[i]);
  }
  const CGeoRef base = g_geometry.GetStartPoint(refs[4]);
  CGeoRef element;
  int kind = 0;
  switch (method) {
    case 0: element = g_geometry.GetComponents(refs[2], 1, 1), kind = 1; break;
    case 1: element = refs[5], kind = 2; break;
    default: element = g_geometry.GetComponents(refs[3], 1, 1), kind = 3; break;
  }
  parent->m_nestedResult = c.GetFormula()->BuildVariableTag(&c, kind, option, element, refs[4], base, texts[0], texts[1]);
  return GroupResult::kDone;
}

int16_t CInputModeGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef*) {
  const CommandRows::CommandRow* named = NamedRow(c, 10, first, second);
  CCommandScript* current = c.GetCurrentScript();
  CCommandScript* parent = c.GetParentScript();
  if (named == nullptr || current == nullptr || parent == nullptr) return GroupResult::kDone;
  if (named->row == CommandRows::Row::kPickMode) {
    // Chosen again at the same step, it changes nothing and keeps what was typed. The
    // waiting command's mode is the one compared (the switch itself has no steps, so
    // always mode 0, which would leave "nearest" unreachable).
    if (second == parent->m_pickMode && parent->m_modeLock == 1 && parent->m_lockStep == parent->m_currentStep)
      return GroupResult::kDone;
    // A new pick mode starts the waiting step's typed input afresh.
    parent->m_typedOffset[0] = 0;
    parent->m_value = 0;
    parent->m_xExpression[0] = '\0';
    parent->m_yExpression[0] = '\0';
    parent->m_pickMode = second;
    parent->m_modeLock = 1;
    parent->m_lockStep = parent->m_currentStep;
  } else {
    // The command carries the caption's text number, point mode + 7.
    parent->m_modeLock = 2;
    parent->m_pointMode = static_cast<int16_t>(second - 7);
  }
  return GroupResult::kDone;
}
