// Point tags: a point the user picks or constructs is kept with the text of the
// point function that rebuilds it, so that the construction repeats for every size.
// Each builder places the point with the same rules (ElementGeometry.h) that the
// point function uses when the tag is evaluated again.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "formula/CommandContext.h"
#include "formula/ElementGeometry.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "pattern/PatternHandle.h"

namespace {

constexpr int kTagField = CFormula::kMaxTagLength + 1;  // the zero-filled field a tag is copied into
constexpr int kTagTextBuffer = 256;                    // what the engine's text reads may write

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // A text that does not fit is longer than any tag may be: keep it too long.
  if (n < 0 || n >= static_cast<int>(sizeof buffer)) return std::string(sizeof buffer, '#');
  return std::string(buffer, static_cast<size_t>(n));
}

const char* OrZero(const char* text) { return text != nullptr && text[0] != '\0' ? text : "0"; }

int32_t OwnerOf(CCommandContext* context) {
  CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  return data != nullptr ? GetPatternHandle(data) : 0;
}

// The pattern element a pick lies on (the first component a tagged point on it).
bool PickedElement(CCommandContext* context, CGeoRef picked, ElementGeometry* out) {
  const CGeoRef c = g_geometry.GetComponents(picked, 1, 1);
  if (c.GetKind() != kRefTagged) return false;
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(c, &pattern, &id);
  return FetchElement(context, id, out);
}

CGeoRef PointRef(const FPoint& p) {
  float x = p.x, y = p.y;
  return g_geometry.MakePoint(&x, &y);
}

}  // namespace

CGeoRef CFormula::FinishTag(CCommandContext* context, const FPoint& point, const char* tag, const float* record,
                            float slack) {
  if (std::strlen(tag) > static_cast<size_t>(kMaxTagLength)) {
    m_lastError = FormulaError::kTextTooLong;
    m_errorPosition = kMaxTagLength + 1;
    return {};
  }
  // The tag is what the history keeps: it must give the point again. Evaluated on
  // the record's context, which is put back afterwards with the result point.
  uint8_t saved[kContextBlockSize];
  std::memcpy(saved, m_context, sizeof saved);
  if (record != nullptr) SetContext(record);
  FPoint again{};
  const bool evaluated = EvaluatePointText(context, tag, &again);
  std::memcpy(m_context, saved, sizeof saved);
  const float tolerance = 0.001f + slack + 0.0001f * (std::fabs(point.x) + std::fabs(point.y));
  if (!evaluated || !(std::fabs(again.x - point.x) <= tolerance && std::fabs(again.y - point.y) <= tolerance)) {
    if (evaluated) {
      m_lastError = FormulaError::kNoPoint;
      m_errorPosition = 0;
    }
    return {};
  }
  char field[kTagField] = {};
  std::memcpy(field, tag, std::strlen(tag));
  return g_geometry.MakeTaggedPoint(2, &point, &point, 0, OwnerOf(context), 0, field);
}

CGeoRef CFormula::BuildAlongTag(CCommandContext* context, CGeoRef picked, CGeoRef pick, const char* text,
                                bool middle) {
  ElementGeometry e;
  FPoint at{}, point{};
  float distance = 0.0f;
  if (!PickedElement(context, picked, &e) || !PointOfRef(pick, &at)) return {};
  if (!EvaluateTypedText(context, text, &distance)) return {};
  if (middle) distance += e.length / 2;
  if (!PointAlong(e, distance, at, &point)) return {};
  const int side = PickSide(e, at);
  const char* name = middle ? "MID" : "END";
  const std::string tag = text != nullptr && text[0] != '\0' ? Format("%s(E%d,%d,%s)", name, e.number, side, text)
                                                             : Format("%s(E%d,%d,%.3f)", name, e.number, side, 0.0);
  return FinishTag(context, point, tag.c_str(), nullptr, 0.0f);
}

CGeoRef CFormula::BuildEndTag(CCommandContext* context, CGeoRef picked, CGeoRef pick, const char* distance) {
  return BuildAlongTag(context, picked, pick, distance, false);
}

CGeoRef CFormula::BuildMidTag(CCommandContext* context, CGeoRef picked, CGeoRef pick, const char* distance) {
  return BuildAlongTag(context, picked, pick, distance, true);
}

CGeoRef CFormula::BuildIntTag(CCommandContext* context, CGeoRef first, CGeoRef second, CGeoRef pick) {
  ElementGeometry a, b;
  FPoint near{};
  if (!PickedElement(context, first, &a) || !PickedElement(context, second, &b) || !PointOfRef(pick, &near)) return {};
  const CGeoRef at = g_geometry.Intersect(a.ref, b.ref, PointRef(near));
  FPoint point{};
  if (at.GetKind() != kGeomPoint || !FirstPoint(at, &point)) return {};
  // The crossing's place along the second element, where INT looks for it again
  // (measured along the first, elements that cross more than once would evaluate to
  // another crossing).
  float ratio = 0.0f;
  if (g_geometry.GetPositionRatio(at, b.ref, PointRef(ElementEnd(b, 1)), &ratio) != 0) ratio = 0.0f;
  return FinishTag(context, point, Format("INT(E%d,E%d,%.4f)", a.number, b.number, ratio).c_str(), nullptr,
                   0.0001f * b.length);
}

CGeoRef CFormula::WritePrjTag(CCommandContext* context, CGeoRef picked, CGeoRef pick) {
  ElementGeometry e;
  FPoint near{};
  if (!PickedElement(context, picked, &e) || !PointOfRef(pick, &near)) return {};
  const CGeoRef foot = g_geometry.ProjectPoint(e.ref, PointRef(near), PointRef(near));
  FPoint point{};
  float ratio = 0.0f;
  if (foot.GetKind() != kGeomPoint || !FirstPoint(foot, &point)) return {};
  if (g_geometry.GetPositionRatio(foot, e.ref, PointRef(ElementEnd(e, 1)), &ratio) != 0) return {};
  return FinishTag(context, point, Format("PRJ(E%d,%.4f)", e.number, ratio).c_str(), nullptr, 0.0001f * e.length);
}

CGeoRef CFormula::BuildRatTag(CCommandContext* context, CGeoRef picked, CGeoRef pick, float ratio) {
  ElementGeometry e;
  FPoint at{}, point{};
  if (!PickedElement(context, picked, &e) || !PointOfRef(pick, &at)) return {};
  if (!PointAlong(e, e.length * ratio, at, &point)) return {};
  return FinishTag(context, point, Format("RAT(E%d,%d,%.4f)", e.number, PickSide(e, at), ratio).c_str(), nullptr,
                   0.0001f * e.length);
}

CGeoRef CFormula::BuildOffsetTag(CCommandContext* context, CGeoRef base, const char* dx, const char* dy) {
  FPoint from{};
  const uint16_t n = CGeometryEngine::GetComponentCount(base);
  const bool hasBase = n > 0 && PointOfRef(g_geometry.GetComponents(base, n, n), &from);
  if (!hasBase) from = FPoint{};
  float x = 0.0f, y = 0.0f;
  if (!EvaluateTypedText(context, dx, &x) || !EvaluateTypedText(context, dy, &y)) return {};
  const FPoint point{from.x + x, from.y + y};
  // DXY(0, ...) starts from the record's base point: this one.
  float record[6];
  std::memcpy(record, m_context + kCallerContextSize, sizeof record);
  record[0] = from.x;
  record[1] = from.y;
  const std::string tag = Format(hasBase ? "DXY(0,%s,%s)" : "FIX(%s,%s)", OrZero(dx), OrZero(dy));
  return FinishTag(context, point, tag.c_str(), record, 0.0f);
}

CGeoRef CFormula::BuildFixTag(CCommandContext* context, const FPoint& point) {
  return FinishTag(context, point, Format("FIX(%.4f,%.4f)", point.x, point.y).c_str(), nullptr, 0.0f);
}

CGeoRef CFormula::BuildFrameTag(CCommandContext* context, const float frame[4], const FPoint& point) {
  // Along an axis of no extent every fraction gives the frame's line: the point must
  // lie on it, and 0 says so.
  float u[2] = {};
  for (int axis = 0; axis < 2; ++axis) {
    const float low = frame[axis], high = frame[axis + 2], at = axis == 0 ? point.x : point.y;
    if (high - low != 0.0f)
      u[axis] = (at - low) / (high - low);
    else if (std::fabs(at - low) >= 0.005f)
      return {};
  }
  // FRM reads the record's frame: this one.
  float record[6];
  std::memcpy(record, m_context + kCallerContextSize, sizeof record);
  std::memcpy(record + 2, frame, 4 * sizeof(float));
  const float extent = std::fabs(frame[2] - frame[0]) + std::fabs(frame[3] - frame[1]);
  return FinishTag(context, point, Format("FRM(%.4f,%.4f)", u[0], u[1]).c_str(), record, 0.0001f * extent);
}

CGeoRef CFormula::BuildRelativeTag(CCommandContext* context, CGeoRef chain, char* dx, char* dy, size_t capacity) {
  const uint16_t n = CGeometryEngine::GetComponentCount(chain);
  if (n < 2 || dx == nullptr || dy == nullptr || capacity == 0) return {};
  const CGeoRef previous = g_geometry.GetComponents(chain, n - 1, n - 1);
  FPoint last{}, before{};
  if (!PointOfRef(g_geometry.GetComponents(chain, n, n), &last) || !PointOfRef(previous, &before)) return {};
  if (dx[0] == '\0' || dy[0] == '\0') {
    std::snprintf(dx, capacity, "%.4f", last.x - before.x);
    std::snprintf(dy, capacity, "%.4f", last.y - before.y);
  }
  const CGeoRef moved = BuildOffsetTag(context, previous, dx, dy);
  if (moved.IsEmpty()) return {};
  CGeoRef head;
  if (n > 2) {
    head = g_geometry.GetComponents(chain, 1, n - 2);
    TagWithElementNumbers(context, &head);
  }
  const CGeoRef tail[2] = {previous, moved};
  return g_geometry.MakeComposite(head, tail, 2);
}

bool CFormula::EvaluateTypedText(CCommandContext* context, const char* text, float* out) {
  *out = 0.0f;
  if (text == nullptr || text[0] == '\0') return true;
  const size_t length = std::strlen(text);
  // In a tag the text is one argument of a call: it is evaluated as one, in
  // parentheses, so that a point (two values) or a stray "," is refused here. Room
  // for the two is taken from the longest text.
  if (length > static_cast<size_t>(kMaxTextLength) - 2) {
    m_lastError = FormulaError::kTextTooLong;
    m_errorPosition = kMaxTextLength - 1;
    return false;
  }
  // What would read otherwise inside the call: ";" ends a text, "=" assigns, and
  // a ")" the text has not opened closes the call.
  int depth = 0;
  for (size_t i = 0; i < length; ++i) {
    depth += text[i] == '(' ? 1 : text[i] == ')' ? -1 : 0;
    if (text[i] == ';' || text[i] == '=' || depth < 0) {
      m_lastError = text[i] == ')' ? FormulaError::kUnmatchedClose : FormulaError::kBadCharacter;
      m_errorPosition = static_cast<int>(i) + 1;
      return false;
    }
  }
  char wrapped[kMaxTextLength + 1] = "(";
  std::memcpy(wrapped + 1, text, length);
  wrapped[length + 1] = ')';
  *out = EvaluateText(context, wrapped, static_cast<int>(length + 2), 6);
  if (GetLastError() == FormulaError::kNone) return true;
  m_errorPosition = m_errorPosition > 1 ? m_errorPosition - 1 : 1;  // a place in the text as typed
  return false;
}

bool CFormula::EvaluatePointText(CCommandContext* context, const char* text, FPoint* out) {
  EvaluateText(context, text, static_cast<int>(std::strlen(text)), 6);
  if (GetLastError() != FormulaError::kNone) return false;
  *out = GetResultPoint();
  return true;
}

CGeoRef CFormula::BuildVariableTag(CCommandContext* context, int kind, int subKind, CGeoRef points, CGeoRef picked,
                                   CGeoRef pick, const char* n, const char* r) {
  // The point arguments: their tags, and the points those tags give now.
  char tags[2][kTagTextBuffer] = {};
  FPoint at[2] = {};
  const int needed = kind == 2 ? 2 : 1;
  if (kind < 1 || kind > 3 || CGeometryEngine::GetComponentCount(points) < needed) return {};
  for (int i = 0; i < needed; ++i) {
    const uint16_t c = static_cast<uint16_t>(i + 1);
    g_geometry.GetTagText(g_geometry.GetComponents(points, c, c), tags[i]);
    tags[i][kTagTextBuffer - 1] = '\0';
    if (tags[i][0] == '\0' || !EvaluatePointText(context, tags[i], &at[i])) return {};
  }
  float nv = 0.0f, rv = 0.0f;
  if (!EvaluateTypedText(context, n, &nv) || !EvaluateTypedText(context, r, &rv)) return {};

  if (kind == 1)
    return FinishTag(context, FPoint{at[0].x + nv, at[0].y + rv},
                     Format("VRF(%s,%s,%s)", tags[0], OrZero(n), OrZero(r)).c_str(), nullptr, 0.0f);
  if (kind == 2) {
    float length = 0.0f;
    CalcDistance(at[0], at[1], &length);
    std::string tag;
    float distance = nv;
    if (subKind == 0) {
      tag = Format("VRD(%s,%s,%s)", tags[0], tags[1], OrZero(n));
    } else if (subKind == 1) {
      distance = nv + length / 2;
      tag = Format("VRC(%s,%s,%s)", tags[0], tags[1], OrZero(n));
    } else if (subKind == 2) {
      distance = length * rv + nv;
      tag = Format("VRR(%s,%s,%s,%s)", tags[0], tags[1], OrZero(n), OrZero(r));
    } else {
      return {};
    }
    return FinishTag(context, PointTowards(at[0], at[1], distance), tag.c_str(), nullptr, 0.0f);
  }
  // VRE: along the element from the end nearer the pick, the stretch to the base
  // point's foot plus n.
  ElementGeometry e;
  FPoint near{}, point{};
  float along = 0.0f;
  if (!PickedElement(context, picked, &e) || !PointOfRef(pick, &near)) return {};
  const int side = PickSide(e, near);
  if (!LengthToFoot(e, side, at[0], &along) || !PointAlong(e, along + nv, ElementEnd(e, side), &point)) return {};
  return FinishTag(context, point, Format("VRE(%s,E%d,%d,%s)", tags[0], e.number, side, OrZero(n)).c_str(), nullptr,
                   0.0f);
}

int32_t CFormula::SetTagText(CGeoRef tagged, const char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  if (length > static_cast<size_t>(kMaxTagLength)) return 0;
  int32_t cell = 0;
  if (tagged.GetKind() == kRefTagged)
    cell = tagged.GetPoolIndex() + 3;
  else if (tagged.GetKind() == kRefTaggedNoElement)
    cell = tagged.GetPoolIndex() + 2;
  else
    return 0;
  char field[kTagField] = {};
  if (length > 0) std::memcpy(field, text, length);
  const CGeoRef textRef = MakeTextReference(field);
  g_geometry.WriteCells(cell, &textRef, 1);
  return tagged.GetPoolIndex();
}

int16_t CFormula::TagWithElementNumbers(CCommandContext* /*context*/, CGeoRef* composite) {
  const uint16_t n = CGeometryEngine::GetComponentCount(*composite);
  if (n == 0) return 0;
  std::vector<CGeoRef> components;
  components.reserve(n);
  for (uint16_t i = 1; i <= n; ++i) {
    const CGeoRef c = g_geometry.GetComponents(*composite, i, i);
    if (c.GetKind() == kRefTagged) {
      CPatternData* pattern = nullptr;
      int32_t id = 0;
      g_geometry.GetTagPoint(c, &pattern, &id);
      SetTagText(c, Format("%d", GetElementIdNumber(id)).c_str());
    }
    components.push_back(c);
    if (i == UINT16_MAX) break;
  }
  // The composite's count is 16-bit on the engine's side of MakeComposite: in runs.
  CGeoRef made;
  for (size_t at = 0; at < components.size(); at += INT16_MAX) {
    const size_t run = std::min<size_t>(INT16_MAX, components.size() - at);
    made = g_geometry.MakeComposite(made, components.data() + at, static_cast<int16_t>(run));
  }
  *composite = made;
  return 0;
}

CGeoRef CFormula::MakeTextReference(const char* text) {
  if (text == nullptr) return {};
  const size_t length = std::min<size_t>(std::strlen(text), kTagTextBuffer - 1);
  return g_geometry.MakeText(text, static_cast<int16_t>(length));
}
