// Grading-rule and measuring steps through the key-in bar, and the result reference
// handed to the view.
#include "control/KeyInSteps.h"

#include <algorithm>
#include <iterator>

#include "base/GeomKernel.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "geometry/GeometryEngine.h"

namespace {

StepAnswer Next() { return {StepNext::kNext, 0}; }
StepAnswer Alt() { return {StepNext::kAlt, 0}; }
StepAnswer Go(int16_t step) { return {StepNext::kStep, step}; }
StepAnswer End() { return {StepNext::kEnd, 0}; }
StepAnswer Unchanged() { return {StepNext::kUnchanged, 0}; }

// The array is taken by reference, so its length comes from its type and a code added to a table
// needs no count changed.
template <size_t N>
bool In(const uint16_t (&codes)[N], uint16_t code) {
  return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// For these codes the sub-action is dropped: the bar is given step 0 whatever the script asks for.
constexpr uint16_t kPresentAtZero[] = {14001, 14002, 14004, 14005, 14006, 14010, 14011, 14013, 14014,
                                       14016, 14017, 14018, 14021, 14024, 14027, 14105, 14110, 14114};
constexpr uint16_t kPresentAtSub[] = {14007, 14015};
// Present at the sub-action, but sub-action 2 branches on the chosen variant.
constexpr uint16_t kVariantCodes[] = {14008, 14009, 14012, 14019, 14020, 14022, 14023, 14701};

// The steps of variants 1 to 4; 0 ends the command, -1 leaves the next step as it was.
struct VariantRow {
  uint16_t code;
  // Indexed by variant - 1: for 14008, variant 2 leads to step 8 and variant 4 ends the command.
  int16_t steps[4];
  // Taken when the variant lies outside 1 to 4, which includes the 0 used when there is no bar.
  int16_t other;
};
constexpr VariantRow kVariants[] = {
    {14008, {5, 8, 11, 0}, 0},  {14009, {5, 7, 9, 0}, 0},   {14012, {5, 6, 7, 0}, 0},
    {14019, {5, 10, 0, 0}, 0},  {14020, {5, 8, 0, 0}, 0},   {14022, {5, 7, 11, -1}, -1},
    {14023, {5, 8, 11, 14}, 0}, {14701, {8, 10, 0, 0}, 0},
};

StepAnswer FromVariantStep(int16_t step) {
  if (step == 0) return End();
  if (step < 0) return Unchanged();
  return Go(step);
}

// Returns a reference, so callers also write the shared system word through it.
int16_t& SysWord(int16_t w) { return g_sysAttr.m_words[w]; }

}  // namespace

// Answers kNext even without a bar, so the script moves on either way.
StepAnswer CKeyInSteps::Present(uint16_t action, int16_t step) {
  if (m_bar != nullptr) {
    m_bar->SetRunningCommand(action);
    m_bar->ShowBar(false);
    m_bar->BeginRuleInput(step);
  }
  return Next();
}

StepAnswer CKeyInSteps::Measure(uint16_t action, CGeoRef* refs) {
  const CGeoRef none{};
  const CGeoRef& first = refs != nullptr ? refs[0] : none;
  // A non-null refs must hold two references: refs[1] is bound for every action, though only 12412
  // uses it.
  const CGeoRef& second = refs != nullptr ? refs[1] : none;
  const int a = CGeometryEngine::GetComponentCount(first);
  int16_t mode = 0;
  bool met = false;
  switch (action) {
    case 12407: mode = 4; met = a > 0; break;
    case 12408: mode = 1; met = a == 2; break;
    case 12409: mode = 2; met = a == 2; break;
    case 12412: mode = 3; met = a > 0 && CGeometryEngine::GetComponentCount(second) > 0; break;
    case 12415: mode = 6; met = a > 0; break;
    case 14303: mode = 7; met = a > 0; break;
    default: return Next();
  }
  // Leaves before the bar or the system words are touched, so picks that do not fit change nothing
  // here.
  if (!met) return Alt();
  if (m_bar != nullptr) m_bar->Measure(mode, first, action == 12412 ? second : first);
  // Only a measure that finds the bar hidden shows it; the word is set even when no bar is
  // attached.
  if (SysWord(kWordKeyInBarShown) == 0) {
    SysWord(kWordKeyInBarShown) = 1;
    if (m_bar != nullptr) {
      if (action == 14303) {
        m_bar->SetRunningCommand(14303);
        m_bar->ShowBar(false);
      } else {
        m_bar->ShowBar(true);
        m_bar->CheckMenuItem(16084);  // the key-in bar switch
      }
    }
  }
  SysWord(kWordKeyInBarMode) = kKeyInTypeMeasure;
  if (m_bar != nullptr) m_bar->Refresh();
  return Next();
}

// The code tables are tried first, and what no branch claims falls through to Measure, which
// answers kNext for a code it does not know.
StepAnswer CKeyInSteps::RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) {
  if (In(kPresentAtZero, action)) return Present(action, 0);
  if (In(kPresentAtSub, action)) return Present(action, sub);
  if (In(kVariantCodes, action)) {
    if (sub != 2) return Present(action, sub);
    const int16_t variant = m_bar != nullptr ? m_bar->ChosenVariant(action) : 0;
    for (const VariantRow& row : kVariants) {
      if (row.code != action) continue;
      return FromVariantStep(variant >= 1 && variant <= 4 ? row.steps[variant - 1] : row.other);
    }
    // Reached only if a code stands in kVariantCodes without a row in kVariants; keep the two
    // lists in step.
    return End();
  }
  if (action == 14106) {
    if (m_bar != nullptr && refs != nullptr) m_bar->Measure(5, refs[0], refs[0]);
    return Present(action, 0);
  }
  if (action == 14803 || action == 14804 || action == 14806 || action == 14807) {
    if (sub == 1)
      if (CCommandScript* s = c.GetCurrentScript()) s->m_pickedFirst[0] = c.m_resultRef;
    return Next();
  }
  return Measure(action, refs);
}

// The turn at a from b to c, in degrees. The difference is not wrapped: with b at 30 and c at 75
// degrees it is 45, and with the two swapped it is -45.
std::string RotationAngleText(FPoint a, FPoint b, FPoint c) {
  float toC = 0, toB = 0;
  CalcSegmentAngle(a, c, &toC);
  CalcSegmentAngle(a, b, &toB);
  const float degrees = (toC - toB) * 57.295776f;
  char text[64] = {};
  g_unitSetting.FormatLengthAsIs(&degrees, text);
  return text;
}
