// The formula evaluator: the lexer, the operator-precedence reduction over the
// operand and operator stacks, symbols and the math functions.
#include <charconv>
#include <cmath>
#include <cstring>

#include "formula/CommandContext.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"

namespace {

struct OpInfo {
  FormulaOp op;
  char ch;
  int priority;
};

constexpr OpInfo kOps[] = {
#define VK_FORMULA_OP_ROW(name, code, ch, priority) {FormulaOp::name, ch, priority},
    VK_FORMULA_OPERATORS(VK_FORMULA_OP_ROW)
#undef VK_FORMULA_OP_ROW
};

constexpr MathFunctionInfo kMathFunctions[] = {
#define VK_FORMULA_MATH_ROW(name, text, least, most) {text, least, most},
    VK_FORMULA_MATH_FUNCTIONS(VK_FORMULA_MATH_ROW)
#undef VK_FORMULA_MATH_ROW
};

const OpInfo* FindOp(FormulaOp op) {
  for (const OpInfo& o : kOps)
    if (o.op == op) return &o;
  return nullptr;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsOpen(FormulaOp op) { return op == FormulaOp::kOpen || op == FormulaOp::kOpenCall; }

constexpr float kDegree = 0.017453292f;

}  // namespace

char FormulaOpChar(FormulaOp op) {
  const OpInfo* o = FindOp(op);
  return o != nullptr ? o->ch : '\0';
}

int FormulaOpPriority(FormulaOp op) {
  const OpInfo* o = FindOp(op);
  return o != nullptr ? o->priority : -1;
}

FormulaOp FindFormulaOp(char c) {
  for (const OpInfo& o : kOps)
    if (o.ch == c && o.op != FormulaOp::kEnd) return o.op;
  return FormulaOp::kNone;
}

const MathFunctionInfo& GetMathFunctionInfo(MathFunction f) {
  return kMathFunctions[static_cast<int>(f)];
}

// -- stacks

bool CFormulaStack::Push(const FormulaToken& t) {
  if (m_top >= kDepth) return false;
  m_entries[m_top++] = t;
  return true;
}

bool CFormulaStack::Pop(FormulaToken* t) {
  if (m_top <= 0) return false;
  --m_top;
  if (t != nullptr) *t = m_entries[m_top];
  return true;
}

int CFormulaStack::TopMarker() const {
  for (int i = m_top - 1; i >= 0; --i)
    if (m_entries[i].kind == FormulaTokenKind::kMarker) return i;
  return -1;
}

// -- lexer

FormulaError CFormula::NextToken(const char* text, int length, int* position,
                                 FormulaToken* token) const {
  enum class Pending { kNone, kNumber, kName } pending = Pending::kNone;
  char chars[kMaxTokenLength + 1];
  int count = 0;
  bool point = false;
  int i = *position - 1;
  if (i < 0) i = 0;
  for (; i < length; ++i) {
    const char c = text[i];
    if (c == '\0' || c == ';') break;
    if (IsBlank(c)) continue;
    if (IsDigit(c) || IsLetter(c) || c == '.') {
      if (IsLetter(c) && pending == Pending::kNumber) return FormulaError::kLetterAfterNumber;
      if (c == '.') {
        if (pending == Pending::kName) return FormulaError::kDecimalPointInName;
        if (point) return FormulaError::kSecondDecimalPoint;
        point = true;
      }
      if (pending == Pending::kNone) pending = IsLetter(c) ? Pending::kName : Pending::kNumber;
      if (count == kMaxTokenLength) return FormulaError::kTokenTooLong;
      chars[count++] = Upper(c);
      continue;
    }
    FormulaOp op = FindFormulaOp(c);
    if (op == FormulaOp::kNone) return FormulaError::kBadCharacter;
    if (pending != Pending::kNone) break;  // the operator ends the token, unconsumed

    // An operator token: its form depends on the previous non-blank character.
    int p = i - 1;
    while (p >= 0 && IsBlank(text[p])) --p;
    const char prev = p >= 0 ? text[p] : '\0';
    const bool afterOperator = prev == '\0' || std::strchr("(,=^*/+-", prev) != nullptr;
    if (op == FormulaOp::kAdd || op == FormulaOp::kSubtract) {
      // A sign: at the start, after "(" or "," or "=", and after another operator
      // (2*-3 is -6, not a product without its left operand).
      if (afterOperator) op = op == FormulaOp::kAdd ? FormulaOp::kUnaryPlus : FormulaOp::kUnaryMinus;
    } else if (op != FormulaOp::kOpen && op != FormulaOp::kClose && afterOperator) {
      return FormulaError::kMisplacedOperator;  // *2, 2*/3, 1+,2, (*2)
    } else if (op == FormulaOp::kClose && prev == '\0') {
      return FormulaError::kMisplacedOperator;  // )2
    }
    *token = FormulaToken{};
    token->kind = FormulaTokenKind::kOperator;
    token->op = op;
    *position = i + 2;
    return FormulaError::kNone;
  }
  *position = i + 1;
  *token = FormulaToken{};
  if (pending == Pending::kNone) {
    token->kind = FormulaTokenKind::kOperator;
    token->op = FormulaOp::kEnd;
    return FormulaError::kNone;
  }
  if (pending == Pending::kNumber) {
    if (count == 1 && chars[0] == '.') return FormulaError::kLoneDecimalPoint;
    float v = 0.0f;
    const std::from_chars_result r = std::from_chars(chars, chars + count, v);
    if (r.ec != std::errc() || !std::isfinite(v)) return FormulaError::kNotFinite;
    token->kind = FormulaTokenKind::kNumber;
    token->number = v;
    return FormulaError::kNone;
  }
  // A name: a function when "(" follows (blanks between allowed).
  int j = i;
  while (j < length && IsBlank(text[j])) ++j;
  if (j < length && text[j] == '(') {
    token->kind = FormulaTokenKind::kFunction;
    std::memcpy(token->name, chars, static_cast<size_t>(count < 4 ? count : 4));
    return FormulaError::kNone;
  }
  // A symbol: the letters before the first digit, cut to two, and the digit run after
  // them as its number (ABC12 is AB12; P1X2 has the number 1).
  token->kind = FormulaTokenKind::kSymbol;
  int k = 0;
  while (k < count && IsLetter(chars[k])) {
    if (k < 2) token->name[k] = chars[k];
    ++k;
  }
  int64_t n = 0;
  for (; k < count && IsDigit(chars[k]); ++k) {
    n = n * 10 + (chars[k] - '0');
    if (n > INT32_MAX) n = INT32_MAX;
  }
  token->symbolNumber = static_cast<int32_t>(n);
  return FormulaError::kNone;
}

// -- values

FormulaError CFormula::GetNumber(const FormulaToken& token, float* out) {
  if (token.kind == FormulaTokenKind::kNumber) {
    *out = token.number;
    return FormulaError::kNone;
  }
  if (token.kind != FormulaTokenKind::kSymbol) return FormulaError::kMissingOperand;
  float pair[2] = {0.0f, 0.0f};
  const FormulaError e = LookupSymbol(token, pair);
  if (e == FormulaError::kNone) *out = pair[0];
  return e;
}

FormulaError CFormula::LookupSymbol(const FormulaToken& token, float out[2]) {
  static constexpr char kLetters[kValueArrays] = {'S', 'D', 'V', 'R'};
  if (token.name[1] != '\0') return FormulaError::kUnknownSymbol;
  const char* found = static_cast<const char*>(std::memchr(kLetters, token.name[0], sizeof kLetters));
  if (found == nullptr || token.name[0] == '\0') return FormulaError::kUnknownSymbol;
  if (token.symbolNumber < 1) return FormulaError::kSymbolNumber;
  const int k = static_cast<int>(found - kLetters);
  int16_t count = 0;
  const float* values = GetValueArray(k, &count);
  out[0] = out[1] = 0.0f;
  if (values == nullptr || token.symbolNumber > count) return FormulaError::kNone;
  const int n = token.symbolNumber - 1;
  if (k == 3) {
    out[0] = values[2 * n];
    out[1] = values[2 * n + 1];
  } else {
    out[0] = values[n];
  }
  return FormulaError::kNone;
}

FormulaError CFormula::PushNumber(float value, int8_t pointPart) {
  if (!std::isfinite(value)) return FormulaError::kNotFinite;
  FormulaToken t;
  t.kind = FormulaTokenKind::kNumber;
  t.number = value;
  t.pointPart = pointPart;
  return m_operands.Push(t) ? FormulaError::kNone : FormulaError::kStackFull;
}

int CFormula::CountArguments() const {
  const int marker = m_operands.TopMarker();
  return marker < 0 ? -1 : m_operands.Size() - marker - 1;
}

FormulaError CFormula::PopCall() {
  const int marker = m_operands.TopMarker();
  if (marker < 1) return FormulaError::kMissingOperand;
  while (m_operands.Size() > marker - 1) m_operands.Pop(nullptr);
  return FormulaError::kNone;
}

// -- evaluation

bool CFormula::MeasureText(const char* text, int length, int& n) {
  n = 0;
  while (text != nullptr && n < length && text[n] != '\0') ++n;
  if (n <= kMaxTextLength) return true;
  m_lastError = FormulaError::kTextTooLong;
  m_errorPosition = kMaxTextLength + 1;
  return false;
}

float CFormula::EvaluateText(CCommandContext* context, const char* text, int length, int option) {
  (void)option;  // for the derived evaluator's replay; the evaluation never reads it
  char copy[kMaxTextLength + 2] = {};
  int n = 0;
  if (!MeasureText(text, length, n)) return 0.0f;
  if (n > 0) std::memcpy(copy, text, static_cast<size_t>(n));
  CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  PrepareText(model != nullptr ? model->GetPatternData() : nullptr, copy, sizeof copy);
  copy[sizeof copy - 1] = '\0';
  return Evaluate(context, copy, static_cast<int>(std::strlen(copy)));
}

float CFormula::Evaluate(CCommandContext* context, const char* text, int length) {
  if (m_nesting >= kMaxNesting) {
    m_lastError = FormulaError::kNestingTooDeep;
    m_errorPosition = 0;
    return 0.0f;
  }
  int n = 0;
  if (!MeasureText(text, length, n)) return 0.0f;
  // A function may evaluate a text while this one is half done: keep the outer stacks.
  const CFormulaStack savedOperands = m_operands;
  const CFormulaStack savedOperators = m_operators;
  const bool savedAssigned = m_assigned;
  if (m_nesting == 0) {
    // Operation results live for one text.
    std::memset(m_registers, 0, sizeof m_registers);
    m_registerCount = 0;
  }
  ++m_nesting;
  m_operands.Clear();
  m_operators.Clear();
  m_assigned = false;

  int position = 1;
  FormulaNotice notice;
  FormulaError error = Run(context, text, n, &position, &notice);
  float value = 0.0f;
  const FormulaToken* top = m_operands.Top();
  if (top != nullptr) {
    const FormulaError e = GetNumber(*top, &value);
    if (e != FormulaError::kNone) {
      value = 0.0f;
      if (error == FormulaError::kNone) error = e;
    }
  }
  if (error == FormulaError::kNone && !m_assigned) {
    // One value, or the x and y a point function left.
    const int size = m_operands.Size();
    const bool point = size == 2 && m_operands.At(0).pointPart == 1 && m_operands.At(1).pointPart == 2;
    if (size == 0)
      error = FormulaError::kNoValue;
    else if (size > 1 && !point) {
      error = FormulaError::kMissingOperator;
      if (notice.error == error) position = notice.position;  // where the second value was typed
    }
  }
  // A text that evaluated but is malformed keeps its value (stored texts have relied
  // on it) and reports why.
  const bool keepValue = error == FormulaError::kNone && notice.error != FormulaError::kNone;
  if (keepValue) {
    error = notice.error;
    position = notice.position;
  }
  --m_nesting;
  m_operands = savedOperands;
  m_operators = savedOperators;
  m_assigned = savedAssigned;
  if (error != FormulaError::kNone && !keepValue) value = 0.0f;  // never a half-evaluated number
  m_lastError = error;
  m_errorPosition = error == FormulaError::kNone ? 0 : position;
  return value;
}

FormulaError CFormula::Run(CCommandContext* context, const char* text, int length, int* position,
                           FormulaNotice* notice) {
  FormulaTokenKind previous = FormulaTokenKind::kMarker;
  bool valueEnded = false;  // the last token ended a value: a number, a symbol or ")"
  bool afterComma = false;
  int cursor = 1;
  for (;;) {
    FormulaToken token;
    *position = cursor;  // an error is that of the token beginning here
    FormulaError e = NextToken(text, length, &cursor, &token);
    if (e != FormulaError::kNone) return e;
    const FormulaTokenKind kind = previous;
    previous = token.kind;
    const bool isOperator = token.kind == FormulaTokenKind::kOperator;
    // A value right after another, "2(3)" or "(2)3": an argument list or a later
    // operator may take up the extra value, so it is caught here, where it is typed.
    if (valueEnded && (!isOperator || token.op == FormulaOp::kOpen))
      notice->Note(FormulaError::kMissingOperator, *position);
    // "SIN(30,)": the last argument is empty.
    if (afterComma && isOperator && token.op == FormulaOp::kClose) notice->Note(FormulaError::kMissingOperand, *position);
    valueEnded = isOperator ? token.op == FormulaOp::kClose : token.kind != FormulaTokenKind::kFunction;
    afterComma = isOperator && token.op == FormulaOp::kComma;
    if (!isOperator) {
      if (!m_operands.Push(token)) return FormulaError::kStackFull;
      continue;
    }
    FormulaOp op = token.op;
    if (op == FormulaOp::kOpen && kind == FormulaTokenKind::kFunction) op = FormulaOp::kOpenCall;
    token.op = op;

    switch (op) {
      case FormulaOp::kAssign:
        if (m_operators.Size() > 0) return FormulaError::kMisplacedAssignment;
        [[fallthrough]];
      case FormulaOp::kOpen:
      case FormulaOp::kOpenCall: {
        FormulaToken marker;
        marker.kind = FormulaTokenKind::kMarker;
        marker.op = op;
        if (!m_operands.Push(marker) || !m_operators.Push(token)) return FormulaError::kStackFull;
        break;
      }
      case FormulaOp::kUnaryPlus:
      case FormulaOp::kUnaryMinus:
        // A sign applies to what follows: pushed without reducing what is before it.
        if (!m_operators.Push(token)) return FormulaError::kStackFull;
        break;
      case FormulaOp::kComma:
        for (;;) {
          const FormulaToken* top = m_operators.Top();
          if (top == nullptr) return FormulaError::kMisplacedComma;
          if (IsOpen(top->op) || top->op == FormulaOp::kAssign) break;
          FormulaToken popped;
          m_operators.Pop(&popped);
          if ((e = Reduce(context, popped.op)) != FormulaError::kNone) return e;
        }
        break;
      case FormulaOp::kClose:
      case FormulaOp::kEnd:
        for (;;) {
          const FormulaToken* top = m_operators.Top();
          if (top == nullptr)
            return op == FormulaOp::kEnd ? FormulaError::kNone : FormulaError::kUnmatchedClose;
          if (op == FormulaOp::kClose && top->op == FormulaOp::kAssign) return FormulaError::kUnmatchedClose;
          if (op == FormulaOp::kEnd && IsOpen(top->op)) return FormulaError::kUnclosedParenthesis;
          FormulaToken popped;
          m_operators.Pop(&popped);
          if ((e = Reduce(context, popped.op)) != FormulaError::kNone) return e;
          if (op == FormulaOp::kClose && IsOpen(popped.op)) break;  // the ")" is consumed
        }
        break;
      default: {  // the binary operators; equal priorities apply left to right
        const int priority = FormulaOpPriority(op);
        for (;;) {
          const FormulaToken* top = m_operators.Top();
          if (top == nullptr || priority > FormulaOpPriority(top->op)) break;
          FormulaToken popped;
          m_operators.Pop(&popped);
          if ((e = Reduce(context, popped.op)) != FormulaError::kNone) return e;
        }
        if (!m_operators.Push(token)) return FormulaError::kStackFull;
        break;
      }
    }
  }
}

FormulaError CFormula::Reduce(CCommandContext* context, FormulaOp op) {
  switch (op) {
    case FormulaOp::kPower:
    case FormulaOp::kMultiply:
    case FormulaOp::kDivide:
    case FormulaOp::kAdd:
    case FormulaOp::kSubtract:
    case FormulaOp::kUnaryPlus:
    case FormulaOp::kUnaryMinus:
      return ApplyOperator(op);
    case FormulaOp::kOpen:
      return CloseParenthesis();
    case FormulaOp::kOpenCall:
      return CallFunction(context);
    case FormulaOp::kAssign:
      m_assigned = true;
      return Assign(context);
    default:
      return FormulaError::kNone;
  }
}

FormulaError CFormula::ApplyOperator(FormulaOp op) {
  if (op == FormulaOp::kUnaryPlus) return FormulaError::kNone;
  FormulaToken right, left;
  float r = 0.0f, l = 0.0f;
  if (!m_operands.Pop(&right)) return FormulaError::kMissingOperand;
  if (right.kind == FormulaTokenKind::kMarker) return FormulaError::kMissingOperand;
  FormulaError e = GetNumber(right, &r);
  if (e != FormulaError::kNone) return e;
  if (op == FormulaOp::kUnaryMinus) return PushNumber(-r);
  if (!m_operands.Pop(&left) || left.kind == FormulaTokenKind::kMarker) return FormulaError::kMissingOperand;
  if ((e = GetNumber(left, &l)) != FormulaError::kNone) return e;
  float v = 0.0f;
  switch (op) {
    case FormulaOp::kPower: v = std::pow(l, r); break;
    case FormulaOp::kMultiply: v = l * r; break;
    case FormulaOp::kDivide:
      if (r == 0.0f) return FormulaError::kDivisionByZero;
      v = l / r;
      break;
    case FormulaOp::kAdd: v = l + r; break;
    default: v = l - r; break;
  }
  return PushNumber(v);
}

FormulaError CFormula::CloseParenthesis() {
  if (CountArguments() != 1) return FormulaError::kParenthesisContents;
  FormulaToken value;
  m_operands.Pop(&value);
  m_operands.Pop(nullptr);
  value.pointPart = 0;
  return m_operands.Push(value) ? FormulaError::kNone : FormulaError::kStackFull;
}

bool FormulaNameMatches(const char* text, const char name[5], size_t n) {
  // Names are kept as four bytes padded with zeros, not as C strings.
  char padded[4] = {};
  for (size_t k = 0; k < n && k < sizeof padded && text[k]; ++k) padded[k] = text[k];
  return std::memcmp(padded, name, n < sizeof padded ? n : sizeof padded) == 0;
}

const FormulaToken* CFormula::CallName(int* argc) const {
  *argc = CountArguments();
  const int marker = m_operands.TopMarker();
  if (*argc < 0 || marker < 1) return nullptr;
  const FormulaToken& name = m_operands.At(marker - 1);
  return name.kind == FormulaTokenKind::kFunction ? &name : nullptr;
}

FormulaError CFormula::CallFunction(CCommandContext* context) {
  int argc = 0;
  const FormulaToken* name = CallName(&argc);
  if (name == nullptr) return FormulaError::kUnknownFunction;
  for (int f = 0; f < static_cast<int>(MathFunction::kCount); ++f)
    if (FormulaNameMatches(kMathFunctions[f].text, name->name, 4))
      return EvalMathFunction(static_cast<MathFunction>(f), argc);
  return ParseKeyword(context);
}

FormulaError CFormula::EvalMathFunction(MathFunction f, int argc) {
  const MathFunctionInfo& info = GetMathFunctionInfo(f);
  if (argc < info.least || (info.most >= 0 && argc > info.most)) return FormulaError::kArgumentCount;
  const int first = m_operands.Size() - argc;
  float result = 0.0f;
  for (int i = 0; i < argc; ++i) {
    float v = 0.0f;
    const FormulaError e = GetNumber(m_operands.At(first + i), &v);
    if (e != FormulaError::kNone) return e;
    switch (f) {
      case MathFunction::kSin: result = std::sin(v * kDegree); break;
      case MathFunction::kCos: result = std::cos(v * kDegree); break;
      case MathFunction::kTan: {
        // Undefined at 90 degrees and every half turn from there (-270, 450 too).
        const float off = std::fmod(std::fabs(v) - 90.0f, 180.0f);
        if (std::fabs(off) < 0.0001f || std::fabs(off - 180.0f) < 0.0001f) return FormulaError::kTangentUndefined;
        result = std::tan(v * kDegree);
        break;
      }
      case MathFunction::kSqrt:
        if (v < 0.0f) return FormulaError::kNegativeRoot;
        result = std::sqrt(v);
        break;
      case MathFunction::kMax: result = i == 0 || v > result ? v : result; break;
      case MathFunction::kMin: result = i == 0 || v < result ? v : result; break;
      default: break;
    }
  }
  const FormulaError e = PopCall();
  return e != FormulaError::kNone ? e : PushNumber(result);
}

// -- hooks of the derived evaluators

FormulaError CFormula::Assign(CCommandContext* /*context*/) { return FormulaError::kNone; }

void CFormula::PrepareText(CPatternData* /*data*/, char* /*text*/, size_t /*capacity*/) {}

// Without operation codes, a name that no table knows is an error.
FormulaError CFormula::ParseOperation(CCommandContext* /*context*/) { return FormulaError::kUnknownFunction; }
