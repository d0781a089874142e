// Loading a command of the command table into a script, its texts and step codes,
// and the key-in texts typed while a step waits: split into x and y expressions,
// evaluated and applied to the step's input point.
#include <cctype>
#include <cstring>

#include "base/CommandTable.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/Formula.h"

namespace {

struct StepLetter {
  char letter;
  int16_t code;
};
// Compared in this order.
constexpr StepLetter kStepLetters[] = {
    {'P', 1}, {'D', 2}, {'E', 3}, {'W', 4},  {'O', 5},  {'S', 6},  {'Q', 7},  {'T', 8}, {'X', 9},
    {'L', 10}, {'N', 13}, {'M', 14}, {'U', 11}, {'V', 12}, {'Z', 15}, {'R', 16}, {'A', 17},
};

// Key-in prefixes, numbered from 1 in this order: odd ones give the x expression.
constexpr const char* kPrefixes[] = {"ax", "ay", "x", "y", "dx", "dy"};
constexpr int kPrefixCount = 6;

// The key-in kind of a prefix: 1 absolute, 2 "x"/"y", 3 "dx"/"dy".
int16_t KindOfPrefix(int prefix) { return static_cast<int16_t>((prefix + 1) / 2); }

// The first prefix that begins with the whole token; 0 for none.
int MatchPrefix(const char* token, size_t length) {
  for (int p = 0; p < kPrefixCount; ++p)
    if (std::strlen(kPrefixes[p]) >= length && std::strncmp(kPrefixes[p], token, length) == 0) return p + 1;
  return 0;
}

bool IsExpressionChar(char c) { return c != '\0' && std::strchr("+-*/0123456789.()[]", c) != nullptr; }

// A bounded text buffer of the script's size; false once something did not fit.
struct KeyInBuffer {
  char text[CCommandScript::kKeyInRoom] = {};
  size_t length = 0;
  bool Append(char c) {
    if (length + 1 >= sizeof text) return false;
    text[length++] = c;
    text[length] = '\0';  // a shorter text after Clear must not read a longer one's tail
    return true;
  }
  void Clear() {
    length = 0;
    text[0] = '\0';
  }
};

void CopyText(char* to, const char* from) {
  const size_t n = strnlen(from, CCommandScript::kKeyInRoom - 1);
  std::memmove(to, from, n);
  std::memset(to + n, 0, CCommandScript::kKeyInRoom - n);
}

bool IsPointStep(int16_t code) {
  return code == kStepDistance || code == kStepElement || code == kStepWindow || code == kStepRegion;
}

// The answer of a point step ("D", "E", "W", "R") for the key-in kind.
int16_t PointStepResult(int16_t kind) {
  if (kind == 0) return 0;
  return kind == 5 ? 5 : 4;
}

}  // namespace

int16_t StepCodeOfLetter(char letter) {
  for (const StepLetter& entry : kStepLetters)
    if (entry.letter == letter) return entry.code;
  return 0;
}

// ---- command records

int16_t CCommandScript::FindCommandRecord(const CCommandTable& table, int16_t id, ScriptCommand* out) {
  for (int i = 0; i < table.GetRecordCount(); ++i) {
    const CommandRecord* record = table.GetRecord(i);
    if (record == nullptr || static_cast<int16_t>(record->number) != id) continue;
    *out = ScriptCommand{};
    out->nameNumber = static_cast<int16_t>(record->word0);
    out->words[0] = static_cast<int16_t>(record->number);
    for (int w = 0; w < 9; ++w) out->words[w + 1] = static_cast<int16_t>(record->words[w]);
    std::strncpy(out->shortName, record->shortName, sizeof out->shortName - 1);
    const int count = record->steps != nullptr ? record->stepCount : 0;
    out->steps.resize(static_cast<size_t>(count));
    for (int s = 0; s < count; ++s) {
      const CommandStep& from = record->steps[s];
      ScriptStep& to = out->steps[static_cast<size_t>(s)];
      to.letter[0] = from.code[0];
      to.value = static_cast<int16_t>(from.param1);
      to.promptNumber = static_cast<int16_t>(from.param2);
      for (int p = 0; p < 7; ++p) to.params[p] = static_cast<int16_t>(from.params[p]);
    }
    return 0;
  }
  return -1;
}

int16_t CCommandScript::LoadCommand(int16_t id, const CCommandTable& table) {
  ClearCommand();
  ScriptCommand found;
  if (FindCommandRecord(table, id, &found) != 0) return -1;
  m_command = std::move(found);
  return 0;
}

int16_t CCommandScript::LoadCommand(int16_t id) { return LoadCommand(id, g_commandTable); }

void CCommandScript::ClearCommand() {
  m_command = ScriptCommand{};
  m_name[0] = '\0';
  ResetStep();
}

void CCommandScript::ResetStep() {
  for (CGeoRef& r : m_pickedFirst) r = CGeoRef{};
  for (CGeoRef& r : m_pickedSecond) r = CGeoRef{};
  m_stepMark = -1;
  m_currentStep = 0;
  m_inputs[0] = m_inputs[1] = FPoint{};
  m_inputIndex = 0;
  m_picked = CGeoRef{};
  m_keyInRaw[0] = m_xExpression[0] = m_yExpression[0] = '\0';
  m_keyInKind = 0;
  m_stepOne = 1;
  m_nextStep = m_stepInputs = m_arrowMax = m_pointMode = m_pickMode = m_modeLock = m_lockStep = 0;
  m_modifier = m_resultCount = 0;
  m_value = 0;
  m_typedOffset[0] = m_typedOffset[1] = 0;
  std::memset(m_device, 0, sizeof m_device);
  m_nestedResult = CGeoRef{};
}

const ScriptStep* CCommandScript::GetCurrentStep() const {
  if (m_currentStep < 0 || m_currentStep >= GetStepCount()) return nullptr;
  return &m_command.steps[static_cast<size_t>(m_currentStep)];
}

int16_t TranslateCommandTexts(CCommandScript* script) {
  if (script == nullptr) return 3;
  ScriptCommand& command = script->GetCommand();
  char text[128] = {};
  // Text numbers are the record's unsigned words: those above 32767 are texts too.
  g_textTable.Query(1, static_cast<uint16_t>(command.nameNumber), text);
  text[sizeof text - 1] = '\0';
  if (char* open = std::strchr(text, '(')) *open = '\0';
  std::memcpy(script->m_name, text, sizeof script->m_name);
  if (command.steps.empty()) return 3;
  for (ScriptStep& step : command.steps) {
    g_textTable.Query(1, static_cast<uint16_t>(step.promptNumber), step.prompt);
    step.prompt[sizeof step.prompt - 1] = '\0';
    step.code = StepCodeOfLetter(step.letter[0]);
  }
  return 0;
}

int32_t LookupCommandByName(const CCommandTable& table, const char* text) {
  if (text == nullptr || text[0] == '\0') return 0;
  return table.FindKeyCommand(text);
}

int32_t LookupCommandByName(const char* text) { return LookupCommandByName(g_commandTable, text); }

// ---- key-in texts

int16_t SplitKeyInText(const char* work, char* xExpression, char* yExpression) {
  xExpression[0] = yExpression[0] = '\0';
  int16_t kind = 0;
  auto store = [&](int prefix, const KeyInBuffer& expression) {
    kind = KindOfPrefix(prefix);
    CopyText(prefix % 2 == 1 ? xExpression : yExpression, expression.text);
  };
  KeyInBuffer token, expression;
  int prefix = 0;
  bool inBrackets = false;
  bool afterToken = false;
  for (const char* p = work; *p != '\0'; ++p) {
    const char c = *p;
    if (!inBrackets && c == ' ') continue;
    // A run of letters before "(" that is no prefix names a function ("SIN(30)"): it
    // belongs to the expression.
    size_t run = 0;
    while (std::isalpha(static_cast<unsigned char>(p[run]))) ++run;
    const bool function = !inBrackets && run > 0 && p[run] == '(' && MatchPrefix(p, run) == 0;
    if (function) {
      if (afterToken) {
        const int matched = MatchPrefix(token.text, token.length);
        if (matched != 0) prefix = matched;
      }
      for (size_t k = 0; k < run; ++k)
        if (!expression.Append(p[k])) return -1;
      p += run - 1;
      afterToken = false;
      continue;
    }
    if (inBrackets || IsExpressionChar(c)) {
      if (c == '[') inBrackets = true;
      if (c == ']') inBrackets = false;
      if (afterToken) {
        const int matched = MatchPrefix(token.text, token.length);
        if (matched != 0) prefix = matched;
      }
      if (!expression.Append(c)) return -1;
      afterToken = false;
    } else {
      if (prefix != 0 && expression.length > 0) {
        store(prefix, expression);
        token.Clear();
        expression.Clear();
        prefix = 0;
      }
      if (!token.Append(c)) return -1;
      afterToken = true;
    }
  }
  if (prefix != 0) {
    if (expression.length > 0) store(prefix, expression);
    return kind;
  }
  if (token.length == 0 && expression.length > 0) {
    CopyText(xExpression, expression.text);
    return 5;
  }
  return 0;
}

int16_t CCommandContext::ProcessKeyInText(const char* text, int length) {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr || text == nullptr) return 0;
  // What the script cannot keep is refused whole rather than cut into another value.
  const size_t typedLength = length > 0 ? strnlen(text, static_cast<size_t>(length)) : 0;
  if (typedLength >= static_cast<size_t>(CCommandScript::kKeyInRoom) - 1) return 0;
  char typed[CCommandScript::kKeyInRoom] = {};
  std::memcpy(typed, text, typedLength);

  const ScriptStep* step = script->GetCurrentStep();
  char work[CCommandScript::kKeyInRoom] = {};
  if (step != nullptr && step->code == kStepOrdinate && step->Param(6) == 1 && typed[0] != 'x') {
    work[0] = 'x';
    std::memcpy(work + 1, typed, typedLength);
  } else if (step != nullptr && step->code == kStepOrdinate && step->Param(6) == 2 && typed[0] != 'y') {
    work[0] = 'y';
    std::memcpy(work + 1, typed, typedLength);
  } else {
    std::memcpy(work, typed, typedLength);
  }
  if (step != nullptr && step->code != kStepText &&
      CFormula::NormalizeKeyInText(step->code, g_unitSetting, work, sizeof work) < 0)
    return 0;

  const int16_t split = SplitKeyInText(work, script->m_xExpression, script->m_yExpression);
  if (split < 0) return 0;
  script->m_keyInKind = split;

  const int16_t kind = script->m_keyInKind;
  if (step == nullptr) {
    if (script->m_xExpression[0] == '\0' && script->m_yExpression[0] == '\0') return 0;
    CopyText(script->m_keyInRaw, typed);
    return 6;
  }
  int16_t code = step->code;
  if (code == kStepReferTo) {
    const ScriptStep* other = script->GetStep(step->Param(3) - 1);
    if (step->Param(3) <= 0 || other == nullptr || !IsPointStep(other->code)) return 0;
    code = other->code;
  }
  if (IsPointStep(code)) return PointStepResult(kind);
  switch (code) {
    case kStepOrdinate:
      if (kind == 0 || kind == 5) return kind;
      script->m_keyInKind = static_cast<int16_t>(step->Param(6) + 1);
      return 4;
    case kStepSize:
      if (typedLength == 0 || kind <= 0) return 0;
      CopyText(script->m_keyInRaw, script->m_xExpression);
      return 3;
    case kStepQuantity:
      if (typedLength == 0) return 0;
      CopyText(script->m_keyInRaw, script->m_xExpression);
      return 2;
    case kStepText:
      if (typedLength == 0) return 0;
      CopyText(script->m_keyInRaw, typed);
      return 1;
    default:
      return 0;
  }
}

void CCommandContext::EvaluateKeyInText(const char* text, float* result) {
  *result = 0;
  if (m_formula == nullptr || text == nullptr) return;
  *result = m_formula->EvaluateText(this, text, static_cast<int>(strnlen(text, CCommandScript::kKeyInRoom)), 6);
}

void CCommandContext::ApplyKeyInValues() {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr) return;
  float x = 0, y = 0;
  if (script->m_xExpression[0] != '\0') EvaluateKeyInText(script->m_xExpression, &x);
  if (script->m_yExpression[0] != '\0') EvaluateKeyInText(script->m_yExpression, &y);
  FPoint& input = script->m_inputs[script->m_inputIndex == 1 ? 1 : 0];
  if (script->m_keyInKind == 1) {
    input = FPoint{x, y};
  } else if (script->m_keyInKind == 2 || script->m_keyInKind == 3) {
    input.x += x;
    input.y += y;
  }
}
