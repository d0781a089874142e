// CPatternFormula (g_patternFormula): the formula evaluator over a pattern: point
// symbols P with their positions in the reference and the bound piece, point
// assignments (P7=...), the binding of a size that fills S, D, V and R, the names of
// sizes, named formulas and rules written into symbols, and the thirty operation
// codes that place a point (MOV, PMP, ...), with the orientation a grading rule gives
// them. Centimetres, degrees counter-clockwise, y up.
#pragma once
#include <cstdint>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "base/Memory.h"
#include "formula/Formula.h"
#include "geometry/GeometryEngine.h"

class CCommandContext;
class CPatternData;

// The two grading switches the options sheet sets and that stay for the whole run:
// first (1 on) admits interior curve anchors by the order of their grading rules;
// second (0 or 1) selects the grading-rule kind of graded curves, the reference row
// of a grading binding (the piece's parent) and the row of the D values.
struct CGradingSwitches {
  int16_t first = 0;
  int16_t second = 0;
};
extern CGradingSwitches g_gradingSwitches;

// The argument slots of an operation: points 1 to 4 (number, base position in the
// reference piece, current position in the bound piece) and numbers 1 to 3; index 0
// of each is unused.
struct OperationSlots {
  int32_t number[5] = {};
  FPoint base[5] = {};
  FPoint current[5] = {};
  float value[4] = {};
};

// Operation codes: X(name, code, text, argument kinds). A kind is tens 1 for a point,
// 2 for a number, units the slot; the written arguments map to the kinds in order.
#define VK_OPERATION_CODES(X)                \
  X(kNone, 1, "", {})                        \
  X(kMov, 2, "MOV", {11, 21, 22})            \
  X(kEtp, 3, "ETP", {11, 12, 21})            \
  X(kRmo, 4, "RMO", {11, 12, 21, 22})        \
  X(kDsh, 5, "DSH", {11, 12, 13, 21})        \
  X(kDsv, 6, "DSV", {11, 12, 13, 21})        \
  X(kDse, 7, "DSE", {11, 13, 12, 21})        \
  X(kPlh, 8, "PLH", {11, 12})                \
  X(kPlv, 9, "PLV", {11, 12})                \
  X(kPle, 10, "PLE", {11, 12, 13, 14})       \
  X(kPmd, 11, "PMD", {11, 12, 13, 21})       \
  X(kPmp, 12, "PMP", {11, 12, 13})           \
  X(kPmr, 13, "PMR", {11, 12, 13})           \
  X(kVex, 14, "VEX", {11, 12, 21})           \
  X(kPer, 15, "PER", {11, 12, 13, 21})       \
  X(kArt, 16, "ART", {11, 12, 21, 22})       \
  X(kDrt, 17, "DRT", {11, 12, 21, 22})       \
  X(kEpi, 18, "EPI", {11, 12, 13})           \
  X(kEep, 19, "EEP", {11, 12, 13, 21, 22})   \
  X(kNwr, 20, "NWR", {11, 21, 22, 23})       \
  X(kRef, 21, "REF", {11, 21})               \
  X(kPev, 22, "PEV", {11, 12, 13, 14, 21})   \
  X(kEle, 23, "ELE", {11, 12, 13, 21, 22})   \
  X(kDlh, 24, "DLH", {11, 12, 21, 22})       \
  X(kDlv, 25, "DLV", {11, 12, 21, 22})       \
  X(kElh, 26, "ELH", {11, 12, 21, 22})       \
  X(kElv, 27, "ELV", {11, 12, 21, 22})       \
  X(kSps, 28, "SPS", {11, 12, 13, 14})       \
  X(kVey, 29, "VEY", {11, 12, 21})           \
  X(kEer, 30, "EER", {11, 21, 22})

enum class OperationCode : int8_t {
#define VK_OPERATION_ENUM(name, code, text, ...) name = code,
  VK_OPERATION_CODES(VK_OPERATION_ENUM)
#undef VK_OPERATION_ENUM
};
constexpr int kOperationCodeCount = 30;
constexpr int kMaxOperationArguments = 5;

struct OperationInfo {
  OperationCode code;
  const char* text;
  int argumentCount;
  int kinds[kMaxOperationArguments];
};
// Code 1 to 30; null outside.
const OperationInfo* GetOperationInfo(int code);
// The code of a function name (four bytes, zero-padded, upper case); 0 for none.
int FindOperationCode(const char name[5]);

// The handler of an operation code (OperationGeometry.cpp): where the code places
// point 1 from the call's slots; false when it cannot. One per code of the list, in a
// table built from it; null for any other code.
class COperationCall;
using OperationHandler = bool (*)(COperationCall& call, FPoint* out);
OperationHandler FindOperationHandler(int code);

// The step-text template of a grading rule type ("?1=mov(\1,#2)"); null for a type
// without one.
const char* GetGradingRuleTemplate(int ruleType);

class CPatternFormula : public CFormula {
  DECLARE_DYNAMIC(CPatternFormula)

 public:
  static constexpr int kMaxNamedValueCells = 1 << 22;  // pieces x named formulas

  CPatternFormula() = default;
  ~CPatternFormula() override = default;

  // Construction mode: S the piece's size row, V the named formulas evaluated in
  // the order their references need (a formula in a reference cycle reads 0 for
  // the V symbols of the cycle and is counted in GetCyclicFormulaCount).
  void BindSize(CCommandContext* context, int32_t pieceId) override;
  // Grading mode: S and V the growth of the bound piece over the reference row (the
  // piece's parent with the second grading switch, else the current piece); V from
  // the named-value table, 0 where the table has no such cell.
  void BindGrading(CCommandContext* context, int32_t pieceId);
  // D from value table 1 (kind 1), 3 (kind 2) or 2 (kind 3, with R from the named
  // rules); 0, or 1 for another kind or without pattern data.
  int16_t LoadValueTable(CCommandContext* context, int32_t pieceId, int16_t kind);
  // Every named formula evaluated in every piece of the piece table.
  void BuildNamedValueTable(CCommandContext* context);
  int GetCyclicFormulaCount() const { return m_cyclicFormulas; }

  // ---- formula text builders: each adds (name, text) to the pattern's named
  // formulas, the name the text of the last reference (a text element). A point's
  // text is the tag its tagged point carries; an element's number comes from a
  // tagged point's element. 0; nothing is added when a text cannot be read, a text
  // would pass 255 characters or the pattern keeps no named formulas.
  // DIS, XDS, YDS (mode 1, 2, 3) or ANG (other) of components 1 and 2 of `points`.
  int16_t AddMeasureFormula(CPatternData* data, int16_t mode, CGeoRef points, CGeoRef name);
  // X, Y (mode 1, 2) of the point's text; RX, RY (3, 4) of the grading point found at
  // the point's place in the drawing state's current size.
  int16_t AddCoordinateFormula(CPatternData* data, int16_t mode, CGeoRef point, CGeoRef name);
  // LEN(E<n>) of every component, joined by "+".
  int16_t AddLengthSumFormula(CPatternData* data, CGeoRef composite, CGeoRef name);
  // The first composite's sum, then "-LEN(E<n>)" for each component of the second.
  int16_t AddLengthDifferenceFormula(CPatternData* data, CGeoRef first, CGeoRef second, CGeoRef name);
  // LNP(E<n>,<point>,<point>): the element of `element`'s first component, the two
  // points the components of `points`.
  int16_t AddPointAtLengthFormula(CPatternData* data, CGeoRef element, CGeoRef points, CGeoRef name);

  // The grading engine's settings for the rule it evaluates next.
  void SetGradingOrientation(int16_t baseFlag, int16_t ruleNumber, float rotation, int16_t mirror) {
    m_baseFlag = baseFlag;
    m_ruleNumber = ruleNumber;
    m_rotation = rotation;
    m_mirror = mirror;
  }
  void SetGradingBasePiece(int32_t pieceId) { m_gradingBasePiece = pieceId; }
  int32_t GetGradingBasePiece() const { return m_gradingBasePiece; }
  int16_t GetRuleNumber() const { return m_ruleNumber; }
  int32_t GetBoundPiece() const { return m_boundPiece; }
  CPatternData* GetPatternData() const { return m_data; }
  CIntArray& GetChangedElements() { return m_changedElements; }
  const CIntArray& GetAssignedPoints() const { return m_assignedPoints; }
  // The named-value table's cell of a 1-based piece-table row and a 0-based named
  // formula; 0 outside the table.
  float GetNamedValue(int row, int column) const;

  // A point symbol that named no point of the reference or the bound piece and was
  // read as (0, 0), with the rule number set when it was read: the grading command
  // tells the user which rule names a missing point. Kept once per rule and point
  // until the caller clears them.
  struct MissingPoint {
    int16_t rule = 0;
    int32_t point = 0;
    bool operator==(const MissingPoint&) const = default;
  };
  const std::vector<MissingPoint>& GetMissingPoints() const { return m_missingPoints; }
  void ClearMissingPoints() { m_missingPoints.clear(); }

 protected:
  FormulaError Assign(CCommandContext* context) override;
  FormulaError ResolvePoint(const FormulaToken& token, int32_t* number, FPoint* reference, FPoint* bound) override;
  void PrepareText(CPatternData* data, char* text, size_t capacity) override;
  FormulaError ParseOperation(CCommandContext* context) override;

 private:
  friend class COperationCall;  // the operation handlers' view of the evaluator

  // The key of point symbol n: n itself in construction mode, the n-th grading
  // point's key in grading mode; both sides of an assignment resolve alike.
  int32_t PointKey(int32_t n) const;
  // Writes the point of key `key` in the bound piece. false when it names no point there.
  bool WritePoint(int32_t key, const FPoint& p);
  FormulaError EvalOperation(CCommandContext* context, int code, int argc);
  // The placed point of the code from the slots; false when the code fails.
  bool ComputeOperation(CCommandContext* context, OperationCode code, OperationSlots& s, FPoint* out);
  // Start position of P1 and the orientation of an offset about it.
  FPoint StartPosition(const OperationSlots& s) const { return m_baseFlag == 1 ? s.base[1] : s.current[1]; }
  FPoint Orient(const FPoint& moved, const FPoint& centre) const;
  // Evaluates the named formulas of the pattern for the drawing state's current size
  // in the order their references need: values[j] for formula j.
  void EvaluateNamedFormulas(CCommandContext* context, float* values, int count);

  int32_t m_gradingBasePiece = 0;
  CIntArray m_changedElements;
  CIntArray m_assignedPoints;
  std::vector<MissingPoint> m_missingPoints;
  int16_t m_baseFlag = 0;
  int16_t m_ruleNumber = 0;
  float m_rotation = 0.0f;
  int16_t m_mirror = 0;
  CPatternData* m_data = nullptr;
  int32_t m_boundPiece = 0;
  HeapBlock<float> m_namedValues;
  int m_namedRows = 0;
  int m_namedColumns = 0;
  int m_cyclicFormulas = 0;
};

extern CPatternFormula g_patternFormula;
