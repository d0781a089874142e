// The keyword functions of formulas: value functions that measure (X, DIS, LEN ...)
// and point functions that construct a point on the pattern (END, MID, INT ...),
// over the elements of the drawing state's current size.
#include <cmath>
#include <cstring>

#include "base/GeomKernel.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/ElementGeometry.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"

namespace {

constexpr KeywordInfo kValueFunctions[] = {
#define VK_FORMULA_KEYWORD_ROW(name, text, arguments) {text, arguments},
    VK_FORMULA_VALUE_FUNCTIONS(VK_FORMULA_KEYWORD_ROW)};
constexpr KeywordInfo kPointFunctions[] = {VK_FORMULA_POINT_FUNCTIONS(VK_FORMULA_KEYWORD_ROW)
#undef VK_FORMULA_KEYWORD_ROW
};

// A float argument as an integer (ends, point numbers), saturated: a huge value must
// not overflow the conversion.
int32_t ToInt(float v) {
  if (v >= 2147483520.0f) return INT32_MAX;
  if (v <= -2147483520.0f) return -INT32_MAX;
  return static_cast<int32_t>(v);
}

}  // namespace

const KeywordInfo& GetValueFunctionInfo(ValueFunction f) { return kValueFunctions[static_cast<int>(f)]; }
const KeywordInfo& GetPointFunctionInfo(PointFunction f) { return kPointFunctions[static_cast<int>(f)]; }

FPoint CFormula::GetResultPoint() const {
  FPoint p;
  std::memcpy(&p.x, m_context, sizeof(float));
  std::memcpy(&p.y, m_context + sizeof(float), sizeof(float));
  return p;
}

void CFormula::SetResultPoint(const FPoint& p) {
  std::memcpy(m_context, &p.x, sizeof(float));
  std::memcpy(m_context + sizeof(float), &p.y, sizeof(float));
}

int16_t CFormula::SetContext(const float context[6]) {
  std::memcpy(m_context + kCallerContextSize, context, 6 * sizeof(float));
  return 0;
}

FormulaError CFormula::ResolvePoint(const FormulaToken& /*token*/, int32_t* /*number*/, FPoint* /*reference*/,
                                    FPoint* /*bound*/) {
  return FormulaError::kNone;
}

FormulaError CFormula::ParseKeyword(CCommandContext* context) {
  int argc = 0;
  const FormulaToken* name = CallName(&argc);
  if (name == nullptr) return FormulaError::kUnknownFunction;
  // Keywords match by the name's first three characters (ENDX is END).
  for (int f = 0; f < static_cast<int>(ValueFunction::kCount); ++f)
    if (FormulaNameMatches(kValueFunctions[f].text, name->name, 3))
      return EvalValueFunction(context, static_cast<ValueFunction>(f), argc);
  for (int f = 0; f < static_cast<int>(PointFunction::kCount); ++f)
    if (FormulaNameMatches(kPointFunctions[f].text, name->name, 3))
      return EvalPointFunction(context, static_cast<PointFunction>(f), argc);
  // The registers are emptied once per text (Evaluate), not per operation, so that an
  // operation written as another's argument hands its point on.
  return ParseOperation(context);
}

namespace {

// The arguments of a call: the entries above its marker.
struct Arguments {
  const CFormulaStack& stack;
  int first;
  // An element or point number: a symbol's number (E5, P7), or a number's integer part.
  int32_t Index(int i) const {
    const FormulaToken& t = stack.At(first + i);
    if (t.kind == FormulaTokenKind::kSymbol) return t.symbolNumber;
    return t.kind == FormulaTokenKind::kNumber ? ToInt(t.number) : 0;
  }
};

}  // namespace

FormulaError CFormula::EvalValueFunction(CCommandContext* context, ValueFunction f, int argc) {
  int want = GetValueFunctionInfo(f).arguments;
  const bool grading = m_mode == 2 || f == ValueFunction::kRx || f == ValueFunction::kRy;
  if (want < 0) want = grading ? 1 : 2;
  if (argc != want) return FormulaError::kArgumentCount;
  const Arguments args{m_operands, m_operands.Size() - argc};
  float v[5] = {};
  for (int i = 0; i < argc; ++i) {
    // Point symbols and elements are read by the token, not as values.
    if (grading || f == ValueFunction::kLen || (f == ValueFunction::kLnp && i == 0)) continue;
    const FormulaError e = GetNumber(m_operands.At(args.first + i), &v[i]);
    if (e != FormulaError::kNone) return e;
  }

  CPoolScope scope(g_geometry);
  float result = 0.0f;
  switch (f) {
    case ValueFunction::kX:
    case ValueFunction::kY:
    case ValueFunction::kRx:
    case ValueFunction::kRy: {
      const bool x = f == ValueFunction::kX || f == ValueFunction::kRx;
      if (!grading) {
        result = x ? v[0] : v[1];
        break;
      }
      // The point's shift between the reference piece and the bound piece.
      const FormulaToken& t = m_operands.At(args.first);
      if (t.kind != FormulaTokenKind::kSymbol) return FormulaError::kUnknownSymbol;
      int32_t number = 0;
      FPoint reference{}, bound{};
      const FormulaError e = ResolvePoint(t, &number, &reference, &bound);
      if (e != FormulaError::kNone) return e;
      result = x ? bound.x - reference.x : bound.y - reference.y;
      break;
    }
    case ValueFunction::kDis:
      CalcDistance(FPoint{v[0], v[1]}, FPoint{v[2], v[3]}, &result);
      break;
    case ValueFunction::kXds: result = std::fabs(v[2] - v[0]); break;
    case ValueFunction::kYds: result = std::fabs(v[3] - v[1]); break;
    case ValueFunction::kAng:
      CalcSegmentAngleDeg(FPoint{v[0], v[1]}, FPoint{v[2], v[3]}, &result);
      break;
    case ValueFunction::kLen:
    case ValueFunction::kLnp: {
      ElementGeometry element;
      if (!FetchCurrentElement(context, args.Index(0), &element)) return FormulaError::kMissingElement;
      if (f == ValueFunction::kLen) {
        result = element.length;
        break;
      }
      // The stretch between the feet of the two points.
      float from = 0.0f, to = 0.0f;
      if (!LengthToFoot(element, 1, FPoint{v[1], v[2]}, &from) || !LengthToFoot(element, 1, FPoint{v[3], v[4]}, &to))
        return FormulaError::kNoPoint;
      result = std::fabs(to - from);
      break;
    }
    default:
      // ISE keeps its name and arguments but has no settled meaning: refused rather
      // than leaving the call on the stacks.
      return FormulaError::kUnknownFunction;
  }
  const FormulaError e = PopCall();
  return e != FormulaError::kNone ? e : PushNumber(result);
}

FormulaError CFormula::EvalPointFunction(CCommandContext* context, PointFunction f, int argc) {
  if (argc != GetPointFunctionInfo(f).arguments) return FormulaError::kArgumentCount;
  const Arguments args{m_operands, m_operands.Size() - argc};
  // Numbers are read for every argument but the element ones (read by their number).
  const bool elementAt[2] = {f == PointFunction::kEnd || f == PointFunction::kMid || f == PointFunction::kInt ||
                                 f == PointFunction::kPrj || f == PointFunction::kRat,
                             f == PointFunction::kInt};
  float v[6] = {};
  for (int i = 0; i < argc; ++i) {
    if ((i < 2 && elementAt[i]) || (f == PointFunction::kVre && i == 2) ||
        ((f == PointFunction::kDxy || f == PointFunction::kPnt) && i == 0))
      continue;
    const FormulaError e = GetNumber(m_operands.At(args.first + i), &v[i]);
    if (e != FormulaError::kNone) return e;
  }

  CPoolScope scope(g_geometry);
  FPoint point{};
  ElementGeometry element;
  switch (f) {
    case PointFunction::kEnd:
    case PointFunction::kMid:
    case PointFunction::kRat:
    case PointFunction::kPrj: {
      if (!FetchCurrentElement(context, args.Index(0), &element)) return FormulaError::kMissingElement;
      const int k = f == PointFunction::kPrj ? 1 : ToInt(v[1]);
      const float n = f == PointFunction::kPrj ? v[1] : v[2];
      const float distance = f == PointFunction::kEnd   ? n
                             : f == PointFunction::kMid ? element.length / 2 + n
                                                        : element.length * n;
      if (!PointAlong(element, distance, ElementEnd(element, k), &point)) return FormulaError::kNoPoint;
      break;
    }
    case PointFunction::kInt: {
      ElementGeometry second;
      if (!FetchCurrentElement(context, args.Index(0), &element) || !FetchCurrentElement(context, args.Index(1), &second))
        return FormulaError::kMissingElement;
      // The crossing nearest the place r along the second element.
      FPoint near{};
      if (!PointAlong(second, second.length * v[2], ElementEnd(second, 1), &near)) return FormulaError::kNoPoint;
      float x = near.x, y = near.y;
      const CGeoRef at = g_geometry.Intersect(element.ref, second.ref, g_geometry.MakePoint(&x, &y));
      if (at.GetKind() != kGeomPoint || !FirstPoint(at, &point)) return FormulaError::kNoPoint;
      break;
    }
    case PointFunction::kDxy:
    case PointFunction::kPnt: {
      FPoint base;
      std::memcpy(&base, m_context + kCallerContextSize, sizeof base);
      const int32_t p = args.Index(0);
      if (p != 0 || f == PointFunction::kPnt) {
        // Pattern point p of the master piece, where it lies in the current size.
        CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
        const CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
        const int32_t size = g_drawState.GetCurrentSize();
        int32_t mapped = 0;
        float x = 0.0f, y = 0.0f;
        int16_t found = data != nullptr ? data->GetPoints().MapPointToPiece(data->GetMasterPiece(), p, size, &mapped, &x, &y) : 1;
        if (found == 2) found = static_cast<int16_t>(data->GetPoints().GetPointCoords(size, mapped, &x, &y) == 0 ? 0 : 1);
        if (found == 0) {
          base = {x, y};
          if (f == PointFunction::kDxy) std::memcpy(m_context + kCallerContextSize, &base, sizeof base);
        } else if (f == PointFunction::kPnt) {
          return FormulaError::kNoPoint;
        }
      }
      point = f == PointFunction::kPnt ? base : FPoint{base.x + v[1], base.y + v[2]};
      break;
    }
    case PointFunction::kFix:
    case PointFunction::kCrv:
    case PointFunction::kLst:
      point = {v[0], v[1]};
      break;
    case PointFunction::kFrm: {
      float frame[4];
      std::memcpy(frame, m_context + kCallerContextSize + 2 * sizeof(float), sizeof frame);
      point = {frame[0] + (frame[2] - frame[0]) * v[0], frame[1] + (frame[3] - frame[1]) * v[1]};
      break;
    }
    case PointFunction::kVrf:
      point = {v[0] + v[2], v[1] + v[3]};
      break;
    case PointFunction::kVrd:
    case PointFunction::kVrc:
    case PointFunction::kVrr: {
      const FPoint a{v[0], v[1]}, b{v[2], v[3]};
      float length = 0.0f;
      CalcDistance(a, b, &length);
      const float distance = f == PointFunction::kVrd   ? v[4]
                             : f == PointFunction::kVrc ? length / 2 + v[4]
                                                        : length * v[5] + v[4];
      point = PointTowards(a, b, distance);
      break;
    }
    case PointFunction::kVre: {
      if (!FetchCurrentElement(context, args.Index(2), &element)) return FormulaError::kMissingElement;
      const int k = ToInt(v[3]);
      float along = 0.0f;
      if (!LengthToFoot(element, k, FPoint{v[0], v[1]}, &along) ||
          !PointAlong(element, along + v[4], ElementEnd(element, k), &point))
        return FormulaError::kNoPoint;
      break;
    }
    default:
      return FormulaError::kUnknownFunction;
  }
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) return FormulaError::kNotFinite;
  SetResultPoint(point);
  FormulaError e = PopCall();
  if (e == FormulaError::kNone) e = PushNumber(point.x, 1);
  return e != FormulaError::kNone ? e : PushNumber(point.y, 2);
}
