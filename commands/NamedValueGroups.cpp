// Groups 4 and 5: the garment constructions of the pattern tool, and the named
// values built from picked points and elements through the formula's text builders.
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "control/DesignController.h"
#include "control/ParamBranches.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "tools/draw/DrawSizes.h"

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

int16_t CConstructionGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  if (first != 1 || second < 1 || second > 20 || second == 9 || second == 10) return GroupResult::kDone;
  if (!Present(c, m_tools.pattern, "pattern tool")) return GroupResult::kDone;
  CPatternToolOps& tool = *m_tools.pattern;
  ToolCall call;
  call.refs = refs;
  auto run = [&](PatternOperation op, int16_t mode = 0) {
    call.mode = mode;
    return tool.Run(op, c, call);
  };
  // A dart's or pleat's dialog record, read before the call (zeros when missing).
  auto withRecord = [&](int16_t file, size_t size, PatternOperation op) {
    CParRecord record(size);
    record.Read(file);
    call.record = record.Bytes().data();
    return ToolOutcome(run(op));
  };
  switch (second) {
    case 1: return withRecord(11206, 310, PatternOperation::kMakeDart);
    case 2: return ToolOutcome(static_cast<int16_t>(run(PatternOperation::kSmoothDart)));
    case 3: run(PatternOperation::kDartEachSize); return GroupResult::kDone;
    case 4: return ToolOutcome(run(PatternOperation::kMoveDart, 1));
    case 5:
    case 6: return ToolOutcome(run(PatternOperation::kMoveDart, static_cast<int16_t>(second - 2)));
    case 7:
    case 8: return ToolOutcome(run(PatternOperation::kMakePleat, second == 7 ? 4 : 5));
    case 11: {
      CParRecord record(418);
      record.Read(11201);
      return ToolOutcome(run(PatternOperation::kMakePleat, record.Word(0)));
    }
    case 12: return ToolOutcome(static_cast<int16_t>(run(PatternOperation::kSplitPiece)));
    case 13:
    case 14: return ToolOutcome(run(PatternOperation::kSpreadPiece, static_cast<int16_t>(second - 12)));
    case 15: {
      // The dart's legs are drawn first and inserted for the sizes; the dart is then
      // made on them with a fresh set of references.
      if (!Present(c, m_tools.draw, "draw tool")) return GroupResult::kDone;
      CParRecord record(310);
      record.Read(11248);
      CGeoRef legs;
      ToolCall lines;
      lines.mode = record.Word(274);
      lines.refs = refs;
      lines.text = reinterpret_cast<const char*>(record.Bytes().data() + 146);
      lines.result = &legs;
      if (static_cast<int16_t>(m_tools.draw->Run(DrawOperation::kBuildDartLines, c, lines)) != 0)
        return GroupResult::kFailed;
      const CGeoRef made = AddComponentsForApplySizes(c, legs);
      CGeoRef dart[20];
      dart[2] = made;
      dart[3] = made;
      dart[5] = refs[3];
      call.refs = dart;
      call.record = record.Bytes().data();
      return ToolOutcome(tool.Run(PatternOperation::kMakeDart, c, call));
    }
    case 16: return ToolOutcome(static_cast<int16_t>(run(PatternOperation::kReshapeDart)));
    case 17: return withRecord(11250, 310, PatternOperation::kMakeDartVariant);
    case 18: return ToolOutcome(static_cast<int16_t>(run(PatternOperation::kSplitByValues)));
    case 19:
    case 20: {
      CGeoRef made;
      call.result = &made;
      run(second == 19 ? PatternOperation::kMakeCollar : PatternOperation::kConvertSleeve, 1);
      AddComponentsForApplySizes(c, made);
      return GroupResult::kDone;
    }
    default: return GroupResult::kDone;
  }
}

// The slots of the named-value commands: the picks first, the name's text after them
// (the key-in bar's measuring panel builds its list the same way).
int16_t CNamedValueGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  if (first != 2) return GroupResult::kDone;
  auto* formula = dynamic_cast<CPatternFormula*>(c.GetFormula());
  CPatternData* data = c.GetPatternData();
  if (formula != nullptr && data != nullptr) {
    switch (second) {
      case 1:
      case 2:
      case 10:
      case 11: {
        const int16_t mode = second <= 2 ? second : static_cast<int16_t>(second - 7);
        formula->AddCoordinateFormula(data, mode, g_geometry.GetComponents(refs[0], 1, 1), refs[1]);
        break;
      }
      case 3:
      case 5:
      case 6:
      case 7: {
        const int16_t mode = second == 3 ? 1 : static_cast<int16_t>(second - 3);
        formula->AddMeasureFormula(data, mode, FirstComponents(refs, 0, 2), refs[2]);
        break;
      }
      case 4:
      case 13: formula->AddLengthSumFormula(data, refs[0], refs[1]); break;
      case 8: formula->AddPointAtLengthFormula(data, refs[0], FirstComponents(refs, 1, 2), refs[3]); break;
      case 12: formula->AddLengthDifferenceFormula(data, refs[0], refs[1], refs[2]); break;
      default: break;
    }
  }
  // The key-in bar shows its variables, the new one among them.
  g_sysAttr.m_words[kWordKeyInBarMode] = kKeyInBarVariables;
  if (c.GetFramePort() != nullptr) c.GetFramePort()->ShowKeyInBar();
  return GroupResult::kDone;
}
