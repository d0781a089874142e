// The formula language's fixed tables: operators, math functions and error kinds,
// each written once so that codes, texts and priorities cannot drift apart.
#pragma once
#include <cstddef>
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

// Keyword functions: X(name, text, arguments). A name matches by its first three
// characters. Value functions give one number; point functions leave a point's x
// and y as two numbers, so a point function counts as two arguments. Argument
// counts are stack entries; -1: X and Y take 2 in construction mode, 1 point symbol
// in grading mode.
#define VK_FORMULA_VALUE_FUNCTIONS(X) \
  X(kX, "X", -1)                      \
  X(kY, "Y", -1)                      \
  X(kDis, "DIS", 4)                   \
  X(kXds, "XDS", 4)                   \
  X(kYds, "YDS", 4)                   \
  X(kAng, "ANG", 4)                   \
  X(kLen, "LEN", 1)                   \
  X(kLnp, "LNP", 5)                   \
  X(kIse, "ISE", 5) /* reserved: refused until its meaning is settled */ \
  X(kRx, "RX", 1)                     \
  X(kRy, "RY", 1)

#define VK_FORMULA_POINT_FUNCTIONS(X) \
  X(kEnd, "END", 3) /* element, end k, distance n from end k */         \
  X(kMid, "MID", 3) /* element, end k, n beyond the middle from end k */ \
  X(kInt, "INT", 3) /* element 1, element 2, ratio along element 2 */   \
  X(kPrj, "PRJ", 2) /* element, ratio from its start */                 \
  X(kRat, "RAT", 3) /* element, end k, ratio from end k */              \
  X(kDxy, "DXY", 3) /* point p (0: the base point), dx, dy */           \
  X(kFix, "FIX", 2)                                                      \
  X(kFrm, "FRM", 2) /* fractions u, v of the context's frame */         \
  X(kCrv, "CRV", 2)                                                      \
  X(kLst, "LST", 2)                                                      \
  X(kPnt, "PNT", 1) /* pattern point p */                                \
  X(kVrf, "VRF", 4) /* x, y, dx, dy */                                   \
  X(kVrd, "VRD", 5) /* x1, y1, x2, y2, distance from the first */        \
  X(kVre, "VRE", 5) /* x, y, element, end k, n beyond the foot */        \
  X(kVrc, "VRC", 5) /* as VRD, n beyond the middle */                    \
  X(kVrr, "VRR", 6) /* as VRD, q + r times their distance */

enum class ValueFunction : int8_t {
#define VK_FORMULA_KEYWORD_ENUM(name, text, arguments) name,
  VK_FORMULA_VALUE_FUNCTIONS(VK_FORMULA_KEYWORD_ENUM) kCount
};
enum class PointFunction : int8_t { VK_FORMULA_POINT_FUNCTIONS(VK_FORMULA_KEYWORD_ENUM) kCount };
#undef VK_FORMULA_KEYWORD_ENUM

struct KeywordInfo {
  const char* text;
  int arguments;  // -1: by mode (X and Y)
};
// Whether a function name token (four bytes, zero-padded) matches a table's text in
// its first n characters.
bool FormulaNameMatches(const char* text, const char name[5], size_t n);
const KeywordInfo& GetValueFunctionInfo(ValueFunction f);
const KeywordInfo& GetPointFunctionInfo(PointFunction f);

// Why an evaluation stopped; the value returned with an error is 0, but for the two
// kinds marked "kept", where a text that evaluates to its end keeps its value. Each
// kind has the interface text kFormulaErrorTextBase + its value.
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
  kMissingOperand,       // "2*", "P1="; "SIN(30,)" (kept)
  kMissingOperator,      // "2(3)": two values side by side; "(2)3+", "MAX((2)3)" (kept)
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
  kNoPoint,              // "INT(E1,E2,0)" for parallel lines: no point is constructed
  kNoPatternBound,       // "P1=MOV(P1,1,0)" before a pattern and a size are bound
  kOperationFailed,      // "P1=PMP(P1,P1,P1)": the operation cannot place its point
  kCount
};

constexpr int32_t kFormulaErrorTextBase = 4100;
constexpr int32_t FormulaErrorTextId(FormulaError e) {
  return kFormulaErrorTextBase + static_cast<int32_t>(e);
}
