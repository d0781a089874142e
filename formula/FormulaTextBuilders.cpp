// The formula text builders of the pattern formula: measurements picked in a view
// stored as named formulas of the pattern.
#include <cstdio>
#include <string>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "formula/GradingFormula.h"
#include "formula/ParametricPattern.h"
#include "pattern/PatternData.h"

namespace {

constexpr size_t kMaxBuiltText = 255;

// The text of a text element; false for any other reference.
bool NameOf(CGeoRef r, std::string* out) {
  char buffer[256] = {};
  int16_t length = 0;
  if (g_geometry.GetText(r, buffer, &length) <= 0 || g_geometry.GetComponents(r, 1, 1).kind != kGeomText) return false;
  *out = buffer;
  return !out->empty();
}

// Component k's tag text (a tagged point's stored text).
bool PointTextOf(CGeoRef r, uint16_t k, std::string* out) {
  if (k > CGeometryEngine::GetComponentCount(r)) return false;
  char buffer[256] = {};
  const CGeoRef c = g_geometry.GetComponents(r, k, k);
  if (c.kind != kRefTagged && c.kind != kRefTaggedNoElement) return false;
  g_geometry.GetTagText(c, buffer);
  buffer[sizeof buffer - 1] = '\0';
  *out = buffer;
  return !out->empty();
}

// Component k's element number, from its tagged point.
int32_t ElementOf(CGeoRef r, uint16_t k) {
  if (k > CGeometryEngine::GetComponentCount(r)) return 0;
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(r, k, k), &pattern, &id);
  return id != 0 ? GetElementIdNumber(id) : 0;
}

std::string LengthTerms(CGeoRef composite) {
  std::string terms;
  const uint16_t n = CGeometryEngine::GetComponentCount(composite);
  for (uint16_t k = 1; k <= n; ++k) {
    const int32_t number = ElementOf(composite, k);
    if (number <= 0) return {};
    if (!terms.empty()) terms += "+";
    terms += "LEN(E" + std::to_string(number) + ")";
  }
  return terms;
}

// Through the pattern, so that undo takes the new value back with the command.
int16_t Store(CPatternData* data, CGeoRef nameRef, const std::string& text) {
  CParametricPattern* pattern = AsParametricPattern(data);
  std::string name;
  if (pattern == nullptr || text.empty() || text.size() > kMaxBuiltText || !NameOf(nameRef, &name)) return 0;
  pattern->AddNamedFormula(name.c_str(), text.c_str());
  return 0;
}

}  // namespace

int16_t CPatternFormula::AddMeasureFormula(CPatternData* data, int16_t mode, CGeoRef points, CGeoRef name) {
  std::string first, second;
  if (!PointTextOf(points, 1, &first) || !PointTextOf(points, 2, &second)) return 0;
  const char* function = mode == 1 ? "DIS" : mode == 2 ? "XDS" : mode == 3 ? "YDS" : "ANG";
  return Store(data, name, std::string(function) + "(" + first + ", " + second + ")");
}

int16_t CPatternFormula::AddCoordinateFormula(CPatternData* data, int16_t mode, CGeoRef point, CGeoRef name) {
  if (mode == 1 || mode == 2) {
    std::string text;
    if (!PointTextOf(point, 1, &text)) return 0;
    return Store(data, name, std::string(mode == 1 ? "X(" : "Y(") + text + ")");
  }
  if (data == nullptr) return 0;
  // The place of the point itself: a tagged point keeps it in the cell after its tag.
  const CGeoRef c = g_geometry.GetComponents(point, 1, 1);
  FPoint at{};
  if (c.kind == kRefTagged)
    at = g_geometry.ReadPointCell(c.poolIndex + 1);
  else if (c.kind == kRefTaggedNoElement)
    at = g_geometry.ReadPointCell(c.poolIndex);
  else if (c.kind == kGeomPoint)
    at = g_geometry.PointOf(c);
  else
    return 0;
  const int32_t found = data->GetPoints().FindPointAt(g_drawState.GetCurrentSize(), at.x, at.y);
  if (found < 1) return 0;
  // The number written is the grading-point key of the found id, so that stored
  // formulas read back the same.
  const int32_t key = data->GetGrading().GetGradePointKey(found);
  if (key == -1) return 0;
  return Store(data, name, std::string(mode == 3 ? "RX(P" : "RY(P") + std::to_string(key) + ")");
}

int16_t CPatternFormula::AddLengthSumFormula(CPatternData* data, CGeoRef composite, CGeoRef name) {
  return Store(data, name, LengthTerms(composite));
}

int16_t CPatternFormula::AddLengthDifferenceFormula(CPatternData* data, CGeoRef first, CGeoRef second, CGeoRef name) {
  std::string text = LengthTerms(first);
  const uint16_t n = CGeometryEngine::GetComponentCount(second);
  if (text.empty() || n == 0) return 0;
  for (uint16_t k = 1; k <= n; ++k) {
    const int32_t number = ElementOf(second, k);
    if (number <= 0) return 0;
    text += "-LEN(E" + std::to_string(number) + ")";
  }
  return Store(data, name, text);
}

int16_t CPatternFormula::AddPointAtLengthFormula(CPatternData* data, CGeoRef element, CGeoRef points, CGeoRef name) {
  const int32_t number = ElementOf(element, 1);
  std::string first, second;
  if (number <= 0 || !PointTextOf(points, 1, &first) || !PointTextOf(points, 2, &second)) return 0;
  return Store(data, name, "LNP(E" + std::to_string(number) + "," + first + "," + second + ")");
}
