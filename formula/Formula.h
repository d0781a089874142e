// CFormula: the evaluator of formula texts (arithmetic over numbers and the S, D, V
// and R symbols, math functions, the keyword functions that measure elements and
// construct points, hooks for operation codes), with its value lists, its mode word
// and the context block the tools and the history fill before point texts are
// evaluated; the builders of point tags (the texts that rebuild a picked or
// constructed point) and the key-in text normalisation. Angles are degrees, lengths
// centimetres; values are 32-bit floats.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/FPoint.h"
#include "base/Memory.h"
#include "formula/FormulaSyntax.h"
#include "platform/core/Object.h"

class CCommandContext;
class CPatternData;
class CPatternModel;
class CUnitSetting;
struct CGeoRef;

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
  static constexpr int kMaxTagLength = 79;      // a point tag's text
  static constexpr int kPointRegisters = 10;    // results of operation codes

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
  // The same from the six floats: base point x, y; frame x0, y0, x1, y1.
  int16_t SetContext(const float context[6]);
  // The result point of the last point function (x, y), followed by the context.
  uint8_t* GetContextBlock() { return m_context; }
  FPoint GetResultPoint() const;

  // Array k (0 the size values); null with count 0 when empty or out of range.
  const float* GetValueArray(int k, int16_t* count) const;
  // Replaces array k (1 D, 2 V: count values; 3 R: count pairs, 2 count floats).
  void SetValueArray(int k, const float* values, int16_t count);
  int16_t GetMode() const { return m_mode; }
  // 1 normal, 2 while a grading pass grades into a size.
  void SetGradingMode(int16_t mode) { m_mode = mode; }

  // Evaluates a text: the derived evaluator's PrepareText may rewrite names first.
  // The option is passed along for the derived evaluator (callers pass 6).
  float EvaluateText(CCommandContext* context, const char* text, int length, int option = 6);
  // The core evaluation of at most length characters (a NUL ends the text sooner).
  // The value is 0 when the evaluation stopped with an error (GetLastError tells
  // which): a refused text never yields part of its value. A text that evaluates to
  // the end but is malformed in a way the evaluation passes over (a value beside
  // another, "(2)3+"; an empty last argument, "SIN(30,)") keeps its value and reports
  // the error. Re-entrant from inside a function: the outer stacks are kept.
  float Evaluate(CCommandContext* context, const char* text, int length);
  FormulaError GetLastError() const { return m_lastError; }
  // 1-based position in the text where the token that stopped the evaluation begins.
  int GetErrorPosition() const { return m_errorPosition; }

  // Reads the token starting at *position (1-based, advanced past it). The end of the
  // text (or a ";") gives the operator kEnd.
  FormulaError NextToken(const char* text, int length, int* position, FormulaToken* token) const;
  // The value of a number, or of a symbol through LookupSymbol.
  FormulaError GetNumber(const FormulaToken& token, float* out);

  // ---- point tags: each builder answers a tagged point without element (kind 55)
  // carrying the point and the tag that rebuilds it for every size, or the empty
  // reference when the picked component is no tagged point on an element, the element
  // is missing or empty, a typed text does not evaluate (GetLastError tells why), no
  // point can be constructed, or the tag would exceed kMaxTagLength. `picked` is the
  // pick's reference (its first component a tagged point on the element), `pick` the
  // picked point. Distances and offsets are texts, evaluated as formulas and kept in
  // the tag as typed.
  // END(E<n>,<k>,<distance>): the distance along the element from the end nearer the
  // pick (end k); an empty text stands for 0.
  CGeoRef BuildEndTag(CCommandContext* context, CGeoRef picked, CGeoRef pick, const char* distance);
  // MID(...): half the element's length plus the distance, from the end nearer the pick.
  CGeoRef BuildMidTag(CCommandContext* context, CGeoRef picked, CGeoRef pick, const char* distance);
  // INT(E<a>,E<b>,<r>): the crossing of a and b nearest the pick; r is its place along
  // b as a fraction of b's length, where the evaluation of INT looks for it.
  CGeoRef BuildIntTag(CCommandContext* context, CGeoRef first, CGeoRef second, CGeoRef pick);
  // PRJ(E<n>,<r>): the foot of the pick on the element, r its fraction from the start.
  CGeoRef WritePrjTag(CCommandContext* context, CGeoRef picked, CGeoRef pick);
  // RAT(E<n>,<k>,<r>): r times the element's length from the end nearer the pick.
  CGeoRef BuildRatTag(CCommandContext* context, CGeoRef picked, CGeoRef pick, float ratio);
  // The point of base's last component moved by (dx, dy): DXY(0,dx,dy), evaluated with
  // that point as the context's base point; FIX(dx,dy) from (0, 0) without a base.
  CGeoRef BuildOffsetTag(CCommandContext* context, CGeoRef base, const char* dx, const char* dy);
  CGeoRef BuildFixTag(CCommandContext* context, const FPoint& point);
  // FRM(u,v) of the frame (x0, y0, x1, y1); along an axis of zero extent the point
  // must lie on the frame's line (u or v 0), else the empty reference.
  CGeoRef BuildFrameTag(CCommandContext* context, const float frame[4], const FPoint& point);
  // The chain's last point replaced by an offset tag from point n-1; empty texts are
  // first overwritten with the last point's offset ("%.4f", each buffer holding
  // capacity bytes). The rebuilt chain, or the empty reference below two points.
  CGeoRef BuildRelativeTag(CCommandContext* context, CGeoRef chain, char* dx, char* dy, size_t capacity);
  // Kind 1 VRF (base point + (n, r)), 2 VRD / VRC / VRR by subKind 0, 1, 2 (from the
  // first towards the second point), 3 VRE (along the picked element from the end
  // nearer the pick, the stretch to the base point's foot plus n). The point
  // arguments are the components of `points`, tagged points whose tags are evaluated.
  CGeoRef BuildVariableTag(CCommandContext* context, int kind, int subKind, CGeoRef points, CGeoRef picked,
                           CGeoRef pick, const char* n, const char* r);
  // The text (at most kMaxTagLength characters, longer ones refused: 0) becomes the
  // tag of the tagged point (kind 54 or 55); its pool index.
  int32_t SetTagText(CGeoRef tagged, const char* text);
  // Every tagged point on an element among the components gets its element number
  // as its tag; *composite becomes a new composite over copies of them. 0.
  int16_t TagWithElementNumbers(CCommandContext* context, CGeoRef* composite);
  CGeoRef MakeTextReference(const char* text);
  // A text typed for a tag: its value (0 for none), false when it fails or when it
  // would read otherwise inside the tag (";" ends a text, "=" assigns; the error is kBadCharacter).
  bool EvaluateTypedText(CCommandContext* context, const char* text, float* out);

  // ---- key-in text
  // Rewrites a text typed for a command step (its step code) into the form the
  // key-in parser reads: "3,4" becomes "x  3.000y4.000" (numbers converted from the
  // display unit to centimetres, factors of "*" and "/" as typed, names of
  // measurements in brackets). The new length, or -1 when the result would not fit
  // the buffer of `capacity` bytes (the text is then unchanged).
  static int16_t NormalizeKeyInText(int16_t stepCode, const CUnitSetting& units, char* text, size_t capacity);

 protected:
  // Hooks of the derived evaluators, in their order. Each returns kNone on success.
  // A function name that is no math function (the stacks hold the name, a marker and
  // the arguments above it): the keyword functions, then ParseOperation.
  virtual FormulaError ParseKeyword(CCommandContext* context);
  // Reduces "=" (the target and the value sit above the "=" marker).
  virtual FormulaError Assign(CCommandContext* context);
  // S, D, V: the n-th value; R: the n-th pair (x in out[0], y in out[1]); n beyond the
  // list gives 0.
  virtual FormulaError LookupSymbol(const FormulaToken& token, float out[2]);
  // A point symbol: its number and its positions in the reference and the bound
  // piece (grading). Here: succeeds without output.
  virtual FormulaError ResolvePoint(const FormulaToken& token, int32_t* number, FPoint* reference, FPoint* bound);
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
  // A fault in a text that still evaluates: its first kind and position.
  struct FormulaNotice {
    FormulaError error = FormulaError::kNone;
    int position = 0;
    void Note(FormulaError e, int at) {
      if (error != FormulaError::kNone) return;
      error = e;
      position = at;
    }
  };
  FormulaError Run(CCommandContext* context, const char* text, int length, int* position, FormulaNotice* notice);
  FormulaError Reduce(CCommandContext* context, FormulaOp op);
  FormulaError ApplyOperator(FormulaOp op);
  FormulaError CloseParenthesis();
  FormulaError CallFunction(CCommandContext* context);
  // The name token of the call being reduced and its argument count; null when the
  // stacks hold no call.
  const FormulaToken* CallName(int* argc) const;
  FormulaError EvalMathFunction(MathFunction f, int argc);
  FormulaError EvalValueFunction(CCommandContext* context, ValueFunction f, int argc);
  FormulaError EvalPointFunction(CCommandContext* context, PointFunction f, int argc);
  void SetResultPoint(const FPoint& p);
  // END and MID tags: the typed distance (MID: from the middle) along the element
  // from the end nearer the pick.
  CGeoRef BuildAlongTag(CCommandContext* context, CGeoRef picked, CGeoRef pick, const char* text, bool middle);
  // The tagged point carrying the tag, when the tag fits its field and evaluates
  // again to the point (within the rounding of its printed figures plus `slack`)
  // under the construction record's context (`record`, six floats; null: the present
  // one); else the empty reference, with the error set.
  CGeoRef FinishTag(CCommandContext* context, const FPoint& point, const char* tag, const float* record, float slack);
  // A tag's text evaluated as a point: the result point, false when it fails.
  bool EvaluatePointText(CCommandContext* context, const char* text, FPoint* out);

  FormulaError m_lastError = FormulaError::kNone;
  int m_errorPosition = 0;
  int m_nesting = 0;
  bool m_assigned = false;

 protected:
  int16_t m_mode = 1;
  float m_registers[kPointRegisters][2] = {};
  int16_t m_registerCount = 0;
  HeapBlock<float> m_values[kValueArrays];
  int16_t m_counts[kValueArrays] = {0, 0, 0, 0};
  uint8_t m_context[kContextBlockSize] = {};
};
