// The formula language's fixed tables: operators, math functions and error kinds,
// each written once so that codes, texts and priorities cannot drift apart.
#pragma once
#include <cstdint>

// Operators: X(name, code, character, priority). Codes are those stored with token
// entries; a character is looked up by first match, so "+", "-" and "(" find their
// binary or plain form and the evaluator turns them into the others by context.
#define VK_FORMULA_OPERATORS(X)      \
  X(kPower, 1, '^', 4)               \
  X(kMultiply, 2, '*', 3)            \
  X(kDivide, 3, '/', 3)              \
  X(kAdd, 4, '+', 2)                 \
  X(kSubtract, 5, '-', 2)            \
  X(kUnaryPlus, 6, '+', 2)           \
  X(kUnaryMinus, 7, '-', 2)          \
  X(kOpen, 8, '(', 1)                \
  X(kOpenCall, 9, '(', 1)            \
  X(kClose, 10, ')', 1)              \
  X(kComma, 11, ',', 1)              \
  X(kAssign, 12, '=', 0)             \
  X(kEnd, 13, '.', 0) /* as a token: the end of the text */

enum class FormulaOp : int8_t {
  kNone = 0,
#define VK_FORMULA_OP_ENUM(name, code, ch, priority) name = code,
  VK_FORMULA_OPERATORS(VK_FORMULA_OP_ENUM)
#undef VK_FORMULA_OP_ENUM
};

// The operator's character and priority; '\0' and -1 for kNone.
char FormulaOpChar(FormulaOp op);
int FormulaOpPriority(FormulaOp op);
// The first operator of codes 1 to 12 written with c; kNone when there is none.
FormulaOp FindFormulaOp(char c);

// Math functions: X(name, text, minimum arguments, maximum arguments (-1 no limit)).
// A function name matches by its first four characters.
#define VK_FORMULA_MATH_FUNCTIONS(X) \
  X(kSin, "SIN", 1, 1)               \
  X(kCos, "COS", 1, 1)               \
  X(kTan, "TAN", 1, 1)               \
  X(kSqrt, "SQRT", 1, 1)             \
  X(kMax, "MAX", 1, -1)              \
  X(kMin, "MIN", 1, -1)

enum class MathFunction : int8_t {
#define VK_FORMULA_MATH_ENUM(name, text, least, most) name,
  VK_FORMULA_MATH_FUNCTIONS(VK_FORMULA_MATH_ENUM)
#undef VK_FORMULA_MATH_ENUM
  kCount
};

struct MathFunctionInfo {
  const char* text;
  int least;
  int most;  // -1: no limit
};
const MathFunctionInfo& GetMathFunctionInfo(MathFunction f);

// Why an evaluation stopped; the value returned with an error is 0. Each kind has the interface text kFormulaErrorTextBase + its value.
enum class FormulaError : int16_t {
  kNone = 0,
  kNoValue,              // "" or " ; note": the text holds no value
  kTextTooLong,          // 127 characters or more
  kBadCharacter,         // "2#3"
  kLetterAfterNumber,    // "2P"
  kSecondDecimalPoint,   // "1.2.3"
  kDecimalPointInName,   // "S.2"
  kLoneDecimalPoint,     // "1+."
  kTokenTooLong,         // a number or name of 81 characters
  kMisplacedOperator,    // "*2", "2*/3", "1+,2"
  kMissingOperand,       // "2*", "P1="
  kMissingOperator,      // "2(3)": two values side by side
  kDivisionByZero,       // "5+1/0"
  kTangentUndefined,     // "TAN(90)", "TAN(-270)"
  kNegativeRoot,         // "SQRT(-1)"
  kNotFinite,            // "10^50", "(-8)^0.5": the result is no finite number
  kArgumentCount,        // "MIN()", "SIN(1,2)"
  kStackFull,            // 51 nested "("
  kUnclosedParenthesis,  // "(2+3"
  kUnmatchedClose,       // "2)+5"
  kParenthesisContents,  // "(1,2)", "()"
  kMisplacedComma,       // "1,2" outside any call
  kMisplacedAssignment,  // "1+2=3", "P1=(2=3)"
  kUnknownSymbol,        // "Q1": a symbol this evaluator does not know
  kSymbolNumber,         // "S0", "S": a symbol's number below 1
  kUnknownFunction,      // "FOO(1)"
  kMissingElement,       // "LEN(E999)": the element does not exist
  kNestingTooDeep,       // a function evaluating texts within texts beyond the limit
  kCount
};

constexpr int32_t kFormulaErrorTextBase = 4100;
constexpr int32_t FormulaErrorTextId(FormulaError e) {
  return kFormulaErrorTextBase + static_cast<int32_t>(e);
}
