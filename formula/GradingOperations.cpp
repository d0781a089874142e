// Operation codes of the pattern formula: the name table, the evaluation frame every
// code shares (arguments into slots, the result in a point register) and the
// step-text templates of the grading rule types.
#include <array>
#include <cmath>
#include <cstring>

#include "base/ElementGeom.h"
#include "base/ElementKinds.h"
#include "formula/GradingFormula.h"
#include "geometry/GeometryEngine.h"

namespace {

// Describes the operation codes in a table and runs a call of one. The function name left below
// the operand marker selects the row, whose kinds say which slot each popped argument fills. The
// handler's point then goes into the next register, and a P symbol with the negative register
// number replaces the call on the stack, so that an enclosing operation or assignment can read it
// like any other point. The position of the last non-zero kind gives the argument count.
constexpr OperationInfo Row(OperationCode code, const char* text, std::array<int, kMaxOperationArguments> kinds) {
  OperationInfo info{code, text, 0, {}};
  for (int i = 0; i < kMaxOperationArguments; ++i) {
    info.kinds[i] = kinds[static_cast<size_t>(i)];
    if (kinds[static_cast<size_t>(i)] != 0) info.argumentCount = i + 1;
  }
  return info;
}

// Rows are found by code - 1, so the codes in the list have to run from 1 without gaps and in
// order.
constexpr OperationInfo kOperations[kOperationCodeCount] = {
#define VK_OPERATION_ROW(name, code, text, ...) \
  Row(OperationCode::name, text, std::array<int, kMaxOperationArguments> __VA_ARGS__),
    VK_OPERATION_CODES(VK_OPERATION_ROW)
#undef VK_OPERATION_ROW
};

// Both ends of the range belong to it; a type that no row covers, such as 7, has no template.
struct TemplateRow {
  int first;
  int last;
  const char* text;
};

// Rule types 31 to 42 and 51 to 62 share their texts.
constexpr TemplateRow kTemplates[] = {
    {1, 1, "?1=0,0"},
    {2, 2, "?1=mov(\\1,#2)"},
    {3, 3, "?1=nwr(\\1,#2)"},
    {4, 5, "?1=mov(\\1,#2)"},
    {6, 6, "?1=rmo(\\1,&2,#3)"},
    {8, 8, "?1=etp(\\1,&2,#3)"},
    {9, 9, "?1=dsh(\\1,&2,&3,#4)"},
    {10, 10, "?1=dsv(\\1,&2,&3,#4)"},
    {11, 11, "?1=dse(\\1,&3,&2,#4)"},
    {12, 12, "?1=plh(\\1,&2)"},
    {13, 13, "?1=plv(\\1,&2)"},
    {14, 14, "?1=ple(\\1,&2,&3,&4)"},
    {15, 15, "?1=pmd(\\1,&2,&3,#4)"},
    {16, 16, "?1=pmp(\\1,&2,&3)"},
    {17, 17, "?1=pmr(\\1,&2,&3)"},
    {18, 18, "?1=vex(\\1,&2,#3)"},
    {19, 19, "?1=per(\\1,&2,&3,#4)"},
    {20, 20, "?1=art(\\1,&2,#3)"},
    {21, 21, "?1=drt(\\1,&2,#3)"},
    {22, 22, "?1=epi(\\1,&2,&3)"},
    {23, 23, "?1=eep(\\1,&2,&3,#4)"},
    {24, 24, "?1=ref(\\1,#2)"},
    {25, 25, "?1=pev(\\1,&2,&3,&4,#5)"},
    {26, 26, "?1=ele(\\1,&2,&3,#4)"},
    {27, 27, "?1=dlv(\\1,&2,#3)"},
    {28, 28, "?1=dlh(\\1,&2,#3)"},
    {29, 29, "?1=elv(\\1,&2,#3)"},
    {30, 30, "?1=elh(\\1,&2,#3)"},
    {31, 31, "?1=mov(\\1,x(&2),y(&2))"},
    {32, 32, "?1=mov(\\1,-x(&2),y(&2))"},
    {33, 33, "?1=mov(\\1,x(&2),-y(&2))"},
    {34, 34, "?1=mov(\\1,-x(&2),-y(&2))"},
    {35, 35, "?1=mov(\\1,x(&2),0)"},
    {36, 36, "?1=mov(\\1,0,y(&2))"},
    {37, 37, "?1=mov(\\1,-x(&2),0)"},
    {38, 38, "?1=mov(\\1,0,-y(&2))"},
    {39, 39, "?1=mov(\\1,@2)"},
    {40, 40, "?1=mov(\\1,$2)"},
    {41, 41, "?1=mov(\\1,-@2)"},
    {42, 42, "?1=mov(\\1,-$2)"},
    {43, 43, "?1=vey(\\1,&2,#3)"},
    {44, 44, "?1=SPS(\\1,&2,&3,&4)"},
};

}  // namespace

const OperationInfo* GetOperationInfo(int code) {
  return code >= 1 && code <= kOperationCodeCount ? &kOperations[code - 1] : nullptr;
}

int FindOperationCode(const char name[5]) {
  // Byte for byte over the four name bytes: a five-letter name was cut to four by
  // the lexer and matches nothing.
  for (int code = 1; code <= kOperationCodeCount; ++code) {
    // Padding makes both sides four bytes long: "MOV" is compared as M, O, V and a zero byte. The
    // caller's name must be zero-filled in the same way and in upper case, as the comparison is
    // exact.
    char padded[4] = {};
    std::memcpy(padded, kOperations[code - 1].text, strnlen(kOperations[code - 1].text, sizeof padded));
    if (std::memcmp(padded, name, sizeof padded) == 0) return code;
  }
  return 0;
}

const char* GetGradingRuleTemplate(int ruleType) {
  // Type 51 becomes 31 and type 62 becomes 42.
  const int type = ruleType >= 51 && ruleType <= 62 ? ruleType - 20 : ruleType;
  for (const TemplateRow& row : kTemplates)
    if (type >= row.first && type <= row.last) return row.text;
  return nullptr;
}

FormulaError CPatternFormula::ParseOperation(CCommandContext* context) {
  const int marker = m_operands.TopMarker();
  // The name sits directly below the marker, so a marker at position 0 has no function to belong
  // to.
  if (marker < 1) return FormulaError::kUnknownFunction;
  const FormulaToken& name = m_operands.At(marker - 1);
  if (name.kind != FormulaTokenKind::kFunction) return FormulaError::kUnknownFunction;
  const int code = FindOperationCode(name.name);
  if (code == 0) return FormulaError::kUnknownFunction;
  return EvalOperation(context, code, m_operands.Size() - marker - 1);
}

// The rotation comes before the mirroring, both about the same centre; swapped, they would
// generally give a different point. With rotation 0 and a mirror value other than 1 or 2 the point
// comes back unchanged.
FPoint CPatternFormula::Orient(const FPoint& moved, const FPoint& centre) const {
  float p[2] = {moved.x, moved.y};
  const float c[2] = {centre.x, centre.y};
  if (m_rotation != 0.0f) TransformElementGeometry(2, 1, c, &m_rotation, nullptr, nullptr, kGeomPoint, p, nullptr);
  if (m_mirror == 1 || m_mirror == 2) TransformElementGeometry(4, m_mirror, c, nullptr, nullptr, nullptr, kGeomPoint, p, nullptr);
  return FPoint{p[0], p[1]};
}

FormulaError CPatternFormula::EvalOperation(CCommandContext* context, int code, int argc) {
  const OperationInfo* info = GetOperationInfo(code);
  if (info == nullptr) return FormulaError::kUnknownFunction;
  if (m_data == nullptr || m_boundPiece < 1) return FormulaError::kNoPatternBound;
  g_geometry.SetCommitMode(1);
  // The count has to match exactly, because the pop loop below takes that many tokens and must
  // stop right above the marker.
  if (argc != info->argumentCount) return FormulaError::kArgumentCount;
  // A text holds at most ten results; an eleventh would have no register to live in.
  if (m_registerCount >= kPointRegisters) return FormulaError::kStackFull;

  OperationSlots slots;
  // The last argument is on top, so the kinds are walked backwards. For DSE, {11, 13, 12, 21}, the
  // first pop fills number 1, then points 2, 3 and 1.
  for (int i = info->argumentCount - 1; i >= 0; --i) {
    FormulaToken token;
    if (!m_operands.Pop(&token)) return FormulaError::kMissingOperand;
    const int kind = info->kinds[i];
    // Kind 13 splits into 1, a point, and slot 3; kind 21 into 2, a number, and slot 1.
    const int slot = kind % 10;
    FormulaError e = FormulaError::kNone;
    if (kind / 10 == 1)
      e = ResolvePoint(token, &slots.number[slot], &slots.base[slot], &slots.current[slot]);
    else
      e = GetNumber(token, &slots.value[slot]);
    if (e != FormulaError::kNone) return e;
  }

  FPoint placed{};
  if (!ComputeOperation(context, info->code, slots, &placed)) return FormulaError::kOperationFailed;
  // Tested before the result is stored, so a register never holds an infinity or a NaN that later
  // operations would pick up.
  if (!std::isfinite(placed.x) || !std::isfinite(placed.y)) return FormulaError::kNotFinite;
  m_operands.Pop(nullptr);  // the marker
  m_operands.Pop(nullptr);  // the name
  // The first result goes to m_registers[0] and is named P with number -1; ResolvePoint negates
  // that number to find it again. The sign keeps results apart from the pattern's own points.
  ++m_registerCount;
  m_registers[m_registerCount - 1][0] = placed.x;
  m_registers[m_registerCount - 1][1] = placed.y;
  FormulaToken result;
  result.kind = FormulaTokenKind::kSymbol;
  result.name[0] = 'P';
  result.symbolNumber = -m_registerCount;
  return m_operands.Push(result) ? FormulaError::kNone : FormulaError::kStackFull;
}
