// Groups 4 and 5: the garment constructions of the pattern tool, and the named
// values built from picked points and elements through the formula's text builders.
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "control/DesignController.h"
#include "control/ParamBranches.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "tools/draw/DrawSizes.h"
#include "tools/pattern/PatternRows.h"

namespace {

constexpr int16_t kWordKeyInBarMode = 21;  // the key-in bar's list: 2 the variables
constexpr int16_t kKeyInBarVariables = 2;

// The first components of `count` consecutive slots, as one composite.
CGeoRef FirstComponents(const CGeoRef* refs, int from, int count) {
  CGeoRef list[4];
  for (int i = 0; i < count; ++i) list[i] = g_geometry.GetComponents(refs[from + i], 1, 1);
  return g_geometry.MakeCompositeFromArray(list, static_cast<int16_t>(count));
}

}  // namespace

namespace {

using R = CommandRows::Row;

// One construction command: the record's row and the pattern tool.
struct Construction {
  CDesignController& c;
  const CommandTools& tools;
  CPatternTool& tool;
  const CommandRows::CommandRow& named;
  int16_t second;
  CGeoRef* refs;
  // A dart's dialog record, read before the call (zeros when missing).
  int16_t Dart(int16_t file, bool extended) {
    CParRecord record(310);
    record.Read(file);
    return ToolOutcome(tool.MakeDart(c, record.Bytes().data(), refs, extended));
  }
};

// The pattern tool's operation of the row, by the tool's row table.
int16_t PatternTool(Construction& k) {
  const PatternToolRow& row = *BindingOf(k.named.row, PatternRows::kConstructionRows);
  return ToolOutcome(row.run(k.tool, k.c, static_cast<int16_t>(row.mode + (k.second - k.named.secondLow)), k.refs));
}

// The dart's legs are drawn first and inserted for the sizes; the dart is then made
// on them with a fresh set of references.
int16_t DartOnDrawnLine(Construction& k) {
  CDesignController& c = k.c;
  CGeoRef* refs = k.refs;
  if (!CToolGroup::Present(c, k.tools.draw, "draw tool")) return GroupResult::kDone;
  CParRecord record(310);
  record.Read(11248);
  CGeoRef legs;
  // The dart's centre lines from the points of the command's second input.
  const char* text = reinterpret_cast<const char*>(record.Bytes().data() + 146);
  if (CPatternTool::MakeDartLines(c, record.Word(274) == 1, refs[1], text, &legs) != 0) return GroupResult::kFailed;
  const CGeoRef made = AddComponentsForApplySizes(c, legs);
  CGeoRef dart[20];
  dart[2] = made;
  dart[3] = made;
  dart[5] = refs[3];
  return ToolOutcome(k.tool.MakeDart(c, record.Bytes().data(), dart));
}

// The collar and the converted sleeve hand their pieces back for the sizes.
int16_t PlacedConstruction(Construction& k) {
  const CGeoRef made = k.named.row == R::kCollar ? k.tool.MakeCollar(k.c, 1, k.refs) : k.tool.ConvertSleeve(k.c, 1, k.refs);
  AddComponentsForApplySizes(k.c, made);
  return GroupResult::kDone;
}

struct ConstructionRow {
  R row;
  int16_t (*run)(Construction&);
};
constexpr ConstructionRow kConstructionRows[] = {
    {R::kDartAtCentreLines, [](Construction& k) { return k.Dart(11206, false); }},
    {R::kSmoothDarts, PatternTool},
    // The fold line is drawn in each size it can be: done whatever the sizes made.
    {R::kDartFoldLine,
     [](Construction& k) {
       PatternTool(k);
       return GroupResult::kDone;
     }},
    {R::kMoveDart, PatternTool},
    {R::kMakePleat, PatternTool},
    {R::kPleat,
     [](Construction& k) {
       CParRecord record(418);
       record.Read(11201);
       return ToolOutcome(k.tool.MakePleat(k.c, record.Word(0), k.refs));
     }},
    {R::kSplit, PatternTool},
    {R::kSpread, PatternTool},
    {R::kDartOnDrawnLine, DartOnDrawnLine},
    {R::kPivotDart, PatternTool},
    {R::kDartVariant, [](Construction& k) { return k.Dart(11250, true); }},
    {R::kSplitByValues, PatternTool},
    {R::kCollar, PlacedConstruction},
    {R::kConvertSleeve, PlacedConstruction},
};
static_assert(BindsEveryRow(4, kConstructionRows));

}  // namespace

int16_t CConstructionGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  const CommandRows::CommandRow* named = NamedRow(c, 4, first, second);
  if (named == nullptr) return GroupResult::kDone;
  if (!Present(c, m_tools.pattern, "pattern tool")) return GroupResult::kDone;
  Construction k{c, m_tools, *m_tools.pattern, *named, second, refs};
  return BindingOf(named->row, kConstructionRows)->run(k);
}

namespace {

// One named value: the formula's text builder for the record's row.
struct NamedValue {
  CPatternFormula& formula;
  CPatternData& data;
  CGeoRef* refs;
  void Coordinate(int16_t mode) const { formula.AddCoordinateFormula(&data, mode, g_geometry.GetComponents(refs[0], 1, 1), refs[1]); }
  void Measure(int16_t mode) const { formula.AddMeasureFormula(&data, mode, FirstComponents(refs, 0, 2), refs[2]); }
  void LengthSum() const { formula.AddLengthSumFormula(&data, refs[0], refs[1]); }
};
struct NamedValueRow {
  R row;
  void (*add)(const NamedValue&);
};
constexpr NamedValueRow kNamedValueRows[] = {
    {R::kValueX, [](const NamedValue& k) { k.Coordinate(1); }},
    {R::kValueY, [](const NamedValue& k) { k.Coordinate(2); }},
    {R::kValueRuleX, [](const NamedValue& k) { k.Coordinate(3); }},
    {R::kValueRuleY, [](const NamedValue& k) { k.Coordinate(4); }},
    {R::kValueDistance, [](const NamedValue& k) { k.Measure(1); }},
    {R::kValueDistanceX, [](const NamedValue& k) { k.Measure(2); }},
    {R::kValueDistanceY, [](const NamedValue& k) { k.Measure(3); }},
    {R::kValueAngle, [](const NamedValue& k) { k.Measure(4); }},
    {R::kValueLength, [](const NamedValue& k) { k.LengthSum(); }},
    {R::kValueLengthSum, [](const NamedValue& k) { k.LengthSum(); }},
    {R::kValueLengthBetween,
     [](const NamedValue& k) { k.formula.AddPointAtLengthFormula(&k.data, k.refs[0], FirstComponents(k.refs, 1, 2), k.refs[3]); }},
    {R::kShowVariables, [](const NamedValue&) {}},
    {R::kValueLengthDifference,
     [](const NamedValue& k) { k.formula.AddLengthDifferenceFormula(&k.data, k.refs[0], k.refs[1], k.refs[2]); }},
};
static_assert(BindsEveryRow(5, kNamedValueRows));

}  // namespace

// The slots of the named-value commands: the picks first, the name's text after them
// (the key-in bar's measuring panel builds its list the same way).
int16_t CNamedValueGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  const CommandRows::CommandRow* named = NamedRow(c, 5, first, second);
  if (named == nullptr) return GroupResult::kDone;
  auto* formula = dynamic_cast<CPatternFormula*>(c.GetFormula());
  CPatternData* data = c.GetPatternData();
  if (formula != nullptr && data != nullptr) {
    const NamedValue k{*formula, *data, refs};
    BindingOf(named->row, kNamedValueRows)->add(k);
  }
  // The key-in bar shows its variables, the new one among them.
  g_sysAttr.m_words[kWordKeyInBarMode] = kKeyInBarVariables;
  if (c.GetFramePort() != nullptr) c.GetFramePort()->ShowKeyInBar();
  return GroupResult::kDone;
}
