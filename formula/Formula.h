// CFormula: the evaluator of formula texts (arithmetic over numbers and the S, D, V
// and R symbols, math functions, hooks for keyword functions and operation codes), with
// its value lists, its mode word and the context block the tools and the history fill
// before point texts are evaluated. Angles are degrees; values are 32-bit floats.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/Memory.h"
#include "formula/FormulaSyntax.h"
#include "platform/core/Object.h"

class CCommandContext;
class CPatternData;
class CPatternModel;

// One entry of the evaluator's two stacks.
enum class FormulaTokenKind : int8_t {
  kMarker = 0,    // pushed on the operand stack for each "(" and "="
  kNumber = 1,
  kSymbol = 2,    // a name not followed by "(": S3, V2, E5
  kFunction = 3,  // a name followed by "("
  kOperator = 4,
};

struct FormulaToken {
  FormulaTokenKind kind = FormulaTokenKind::kNumber;
  FormulaOp op = FormulaOp::kNone;  // marker and operator
  float number = 0.0f;              // number
  char name[5] = {};                // symbol: up to two letters; function: the first four
  int32_t symbolNumber = 0;         // symbol: the digits after its letters, 0 for none
  int8_t pointPart = 0;             // number: 1 or 2 for the x or y a point function left
};

// A stack of at most kDepth tokens.
class CFormulaStack {
 public:
  static constexpr int kDepth = 50;
  void Clear() { m_top = 0; }
  bool Push(const FormulaToken& t);  // false when full
  bool Pop(FormulaToken* t);         // false when empty
  const FormulaToken* Top() const { return m_top > 0 ? &m_entries[m_top - 1] : nullptr; }
  // Entry i counted from the bottom, 0-based.
  const FormulaToken& At(int i) const { return m_entries[i]; }
  int Size() const { return m_top; }
  // The index of the topmost marker, -1 when there is none.
  int TopMarker() const;

 private:
  FormulaToken m_entries[kDepth];
  int m_top = 0;
};

class CFormula : public CObject {
  DECLARE_DYNAMIC(CFormula)

 public:
  static constexpr int kContextBlockSize = 32;
  static constexpr int kCallerContextSize = 8;  // the first bytes, the block's users fill them
  static constexpr int kValueArrays = 4;        // S, D, V, R (pairs) in this order
  static constexpr int kMaxTextLength = 126;    // longer texts are refused
  static constexpr int kMaxTokenLength = 80;    // a number or name
  static constexpr int kMaxNesting = 8;         // texts evaluated within texts

  CFormula() = default;
  CFormula(const CFormula&) = delete;
  CFormula& operator=(const CFormula&) = delete;
  ~CFormula() override = default;  // the value arrays free their blocks

  // The size values of the piece: one per measurement column of the pattern's size
  // table, the cells of the piece's row (its 1-based place in the piece table); all 0
  // for a piece not in the table or beyond the table's rows. A table without columns
  // keeps the old block with count 0. Nothing without pattern data.
  void LoadSizeValues(CPatternModel* model, int32_t pieceId);
  // The same for the model of the context; a derived evaluator binds more.
  virtual void BindSize(CCommandContext* context, int32_t pieceId);
  // Copies the six 32-bit values of a construction record in after the first 8 bytes
  // of the context block. 0.
  int16_t SetContext(const int32_t context[6]);
  uint8_t* GetContextBlock() { return m_context; }

  // Array k (0 the size values); null with count 0 when empty or out of range.
  const float* GetValueArray(int k, int16_t* count) const;
  // Replaces array k (1 D, 2 V: count values; 3 R: count pairs, 2 count floats).
  void SetValueArray(int k, const float* values, int16_t count);
  int16_t GetMode() const { return m_mode; }

  // Evaluates a text: the derived evaluator's PrepareText may rewrite names first.
  // The option is passed along for the derived evaluator (callers pass 6).
  float EvaluateText(CCommandContext* context, const char* text, int length, int option = 6);
  // The core evaluation of at most length characters (a NUL ends the text sooner).
  // The value is 0 when the evaluation stopped with an error (GetLastError tells
  // which): a refused text never yields part of its value. Re-entrant from inside a
  // function: the outer stacks are kept.
  float Evaluate(CCommandContext* context, const char* text, int length);
  FormulaError GetLastError() const { return m_lastError; }
  // 1-based position in the text where the token that stopped the evaluation begins.
  int GetErrorPosition() const { return m_errorPosition; }

  // Reads the token starting at *position (1-based, advanced past it). The end of the
  // text (or a ";") gives the operator kEnd.
  FormulaError NextToken(const char* text, int length, int* position, FormulaToken* token) const;
  // The value of a number, or of a symbol through LookupSymbol.
  FormulaError GetNumber(const FormulaToken& token, float* out);

 protected:
  // Hooks of the derived evaluators, in their order. Each returns kNone on success.
  // A function name that is no math function (the stacks hold the name, a marker and
  // the arguments above it).
  virtual FormulaError ParseKeyword(CCommandContext* context);
  // Reduces "=" (the target and the value sit above the "=" marker).
  virtual FormulaError Assign(CCommandContext* context);
  // S, D, V: the n-th value; R: the n-th pair (x in out[0], y in out[1]); n beyond the
  // list gives 0.
  virtual FormulaError LookupSymbol(const FormulaToken& token, float out[2]);
  // The text's names rewritten in place (capacity bytes with the terminator).
  virtual void PrepareText(CPatternData* data, char* text, size_t capacity);
  // A name that is neither a math nor a keyword function.
  virtual FormulaError ParseOperation(CCommandContext* context);

  // For the functions: the arguments above the topmost marker (-1 without one), and
  // the function's end: pops the arguments, the marker and the name.
  int CountArguments() const;
  FormulaError PushNumber(float value, int8_t pointPart = 0);
  FormulaError PopCall();

  CFormulaStack m_operands;
  CFormulaStack m_operators;

 private:
  // The text's length up to its zero byte or `length` in `n`; false, with the error
  // set, when it is longer than a formula may be.
  bool MeasureText(const char* text, int length, int& n);
  FormulaError Run(CCommandContext* context, const char* text, int length, int* position);
  FormulaError Reduce(CCommandContext* context, FormulaOp op);
  FormulaError ApplyOperator(FormulaOp op);
  FormulaError CloseParenthesis();
  FormulaError CallFunction(CCommandContext* context);
  FormulaError EvalMathFunction(MathFunction f, int argc);

  FormulaError m_lastError = FormulaError::kNone;
  int m_errorPosition = 0;
  int m_nesting = 0;
  bool m_assigned = false;

 protected:
  int16_t m_mode = 1;
  HeapBlock<float> m_values[kValueArrays];
  int16_t m_counts[kValueArrays] = {0, 0, 0, 0};
  uint8_t m_context[kContextBlockSize] = {};
};
