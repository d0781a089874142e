// libFuzzer entry for the texts typed while building point tags (distances, offsets,
// the n and r of the variable points): the first byte picks the builder and its
// variant, the rest is the text (a newline separates a second text). A builder
// answers a tagged point whose tag fits its field and, evaluated again by another
// evaluator under the construction record's context, gives the same point; or it
// refuses with an error. Never a crash or a hang.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "formula/CommandContext.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "fuzz/FormulaFuzzPattern.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"

namespace {

constexpr const char* kTarget = "point_tag_fuzz";

CGeoRef Picked(const FormulaFuzzPattern& p, int32_t number, float x, float y) {
  const FPoint at{x, y};
  return g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(p.context->GetModel()->GetPatternData()),
                                    PackElementId(number, p.sizes[0], 0), "");
}

CGeoRef At(float x, float y) { return g_geometry.MakePoint(&x, &y); }

// The built point must come back from its tag.
void CheckTag(CGeoRef built, const float record[6], const FormulaFuzzPattern& p) {
  if (built.IsEmpty()) return;  // refused: the text, the element or the geometry
  if (built.GetKind() != kRefTaggedNoElement) FormulaFuzzFault(kTarget, "a builder answered another kind");
  char tag[256] = {};
  g_geometry.GetTagText(built, tag);
  if (std::strlen(tag) > static_cast<size_t>(CFormula::kMaxTagLength)) FormulaFuzzFault(kTarget, "a tag too long");
  CExpansion x;
  g_geometry.Expand(built, x);
  const FPoint point = x.First();
  CFormula again;
  again.SetContext(record);
  again.EvaluateText(p.context, tag, static_cast<int>(std::strlen(tag)));
  if (again.GetLastError() != FormulaError::kNone) FormulaFuzzFault(kTarget, "a tag that does not evaluate");
  const FPoint got = again.GetResultPoint();
  const float tolerance = 0.01f + 0.001f * (std::fabs(point.x) + std::fabs(point.y));
  if (!(std::fabs(got.x - point.x) <= tolerance && std::fabs(got.y - point.y) <= tolerance))
    FormulaFuzzFault(kTarget, "a tag that gives another point");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const FormulaFuzzPattern& p = GetFormulaFuzzPattern();
  CPoolScope scope(g_geometry);
  static CFormula formula;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = rest.find('\n');
  const std::string n = rest.substr(0, cut);
  const std::string r = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
  const int variant = data[0] >> 3;
  const int32_t elements[4] = {5, 6, 9, 7};
  const int32_t element = elements[variant & 3];
  const float none[6] = {};
  formula.SetContext(none);

  CGeoRef built;
  float record[6] = {};
  switch (data[0] & 7) {
    case 0:
      built = formula.BuildEndTag(p.context, Picked(p, element, 1, 1), At(1, 1), n.c_str());
      break;
    case 1:
      built = formula.BuildMidTag(p.context, Picked(p, element, 9, 1), At(9, 1), n.c_str());
      break;
    case 2:
      built = formula.BuildOffsetTag(p.context, formula.BuildFixTag(p.context, FPoint{2, 3}), n.c_str(), r.c_str());
      record[0] = 2;
      record[1] = 3;
      break;
    case 3:
      built = formula.BuildOffsetTag(p.context, CGeoRef{}, n.c_str(), r.c_str());
      break;
    case 4: {
      const CGeoRef base = formula.BuildEndTag(p.context, Picked(p, 5, 9, 0), At(9, 0), "1");
      built = formula.BuildVariableTag(p.context, 1, 0, base, {}, {}, n.c_str(), r.c_str());
      break;
    }
    case 5: {
      const CGeoRef ends[2] = {formula.BuildFixTag(p.context, FPoint{0, 0}),
                               formula.BuildEndTag(p.context, Picked(p, 8, 5, 5), At(5, 5), "")};
      const CGeoRef points = g_geometry.MakeComposite(CGeoRef{}, ends, 2);
      built = formula.BuildVariableTag(p.context, 2, variant % 3, points, {}, {}, n.c_str(), r.c_str());
      break;
    }
    case 6:
      built = formula.BuildVariableTag(p.context, 3, 0, formula.BuildFixTag(p.context, FPoint{3, 2}),
                                       Picked(p, element, 2, 1), At(2, 1), n.c_str(), r.c_str());
      break;
    default: {
      float typed = 0.0f;
      formula.EvaluateTypedText(p.context, n.c_str(), &typed);
      CheckFormulaResult(kTarget, formula, typed);
      const CGeoRef list[3] = {Picked(p, 5, 0, 0), formula.BuildFixTag(p.context, FPoint{2, 3}),
                               formula.BuildFixTag(p.context, FPoint{5, 7})};
      char dx[32] = {}, dy[32] = {};
      std::strncpy(dx, n.c_str(), sizeof dx - 1);
      std::strncpy(dy, r.c_str(), sizeof dy - 1);
      const CGeoRef chain = formula.BuildRelativeTag(p.context, g_geometry.MakeComposite(CGeoRef{}, list, 3), dx, dy,
                                                     sizeof dx);
      if (!chain.IsEmpty()) {
        const uint16_t count = CGeometryEngine::GetComponentCount(chain);
        if (count != 3) FormulaFuzzFault(kTarget, "a rebuilt chain of another length");
        record[0] = 2;
        record[1] = 3;
        built = g_geometry.GetComponents(chain, 3, 3);
      }
      break;
    }
  }
  CheckTag(built, record, p);
  return 0;
}
