// CGradingTool: the object every grading command ends in. It lives for one executed
// command, chooses the routine by the command's grading type and runs it over the
// command's inputs: point rules (type 1) written as rule formulas into the pattern's
// grading-rule table, step grading after them, and the cut-zone table that the graded
// layer's spreading reads. Every change goes through the pattern's journal, so a
// grading command is undone with the pattern's undo.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CDesignController;
class CPatternData;
class CPatternFormula;
class CSpecialElementEdit;

// The windows the grading routines use (the grading view and the main window; a test
// answers them itself). Without one, questions answer No and nothing is shown.
class CGradingHost {
 public:
  virtual ~CGradingHost() = default;
  // A message box with Yes and No; true for Yes.
  virtual bool AskYesNo(const char* text) = 0;
  // A message box with OK.
  virtual void ShowMessage(const char* text) = 0;
  // The grading view invalidated whole, its background erased.
  virtual void RedrawView() = 0;
  // The refresh after grading (kRefreshAfterGrading, both parameters 0) posted to the
  // grading view.
  virtual void PostRefresh() = 0;
  // The keyboard focus given to the application's main window.
  virtual void FocusMainWindow() = 0;
  // The pattern of the main frame's reference window; null when none is open.
  virtual const CPatternData* GetReferencePattern() { return nullptr; }
  // The reference window shown in its normal state.
  virtual void ShowReferenceWindow() {}
};

// WM_USER + 399: the grading view refreshes the frame's size tabs.
inline constexpr int32_t kRefreshAfterGrading = 1423;

// One cut line clipped to a layer's box (held in memory only).
struct CutZone {
  static constexpr int kMaxPoints = 20;
  static constexpr int kTextRoom = 80;
  int16_t pointCount = 0;
  FPoint points[kMaxPoints] = {};
  int16_t kind = 0;  // -1: the line does not cross the box and the zone is ignored
  FPoint positions[kMaxPoints] = {};
  char texts[kMaxPoints][kTextRoom] = {};
  int32_t columns[kMaxPoints] = {};
  int16_t cutCount = 0;
};

// A graded layer's zones: its first record and how many.
struct CutZoneSpan {
  int32_t first = 0;
  int32_t count = 0;
};

class CGradingTool {
 public:
  // The point-rule settings ("$$PointRule"): the value text and 12 option words.
  struct PointRuleSettings {
    std::string value;
    int16_t words[12] = {};
  };
  static constexpr int kCutZoneRoom = 1000;  // records room at first, doubled when full
  static constexpr int16_t kNoRule = 1;      // WriteRuleFormula: refused or cancelled

  explicit CGradingTool(CGradingHost* host = nullptr);
  CGradingTool(const CGradingTool&) = delete;
  CGradingTool& operator=(const CGradingTool&) = delete;
  virtual ~CGradingTool();

  // The routine of the grading type with the sub-operation (low 16 bits) and the
  // command's inputs; any other type does nothing. 0.
  int16_t RunGradingType(CDesignController& c, int16_t type, int16_t sub, CGeoRef* refs);

  // ---- point rules (type 1)
  // 1 when a symmetric reference (27, 28, 29) cannot find its reference point; 0.
  int16_t PointRuleCommand(CDesignController& c, int16_t sub, CGeoRef* refs);
  // The rule of operation `op` for the point of args[0]; an operation without a
  // template does nothing. 0.
  int16_t ApplyOperationTemplate(CDesignController& c, int16_t op, CGeoRef* args, int16_t kind);
  // 0 stored (or no chosen piece), kNoRule refused or cancelled.
  int16_t WriteRuleFormula(CDesignController& c, int16_t op, const char* pattern, int length, CGeoRef* args,
                           int16_t kind);
  // The points on the elements that meet at grade point `gradePoint` between it and
  // another grade point become grade points that follow them in proportion.
  void CompleteBetweenPoints(CDesignController& c, int32_t gradePoint, int16_t kind);
  // Operations 51 to 62: the X(P n) and Y(P n) references of `work` replaced by the
  // amounts of grade point n's rule; *op becomes 2. 0, or kNoRule refused.
  int16_t SubstituteReferenceValues(CDesignController& c, int16_t* op, int16_t kind, std::string& work,
                                    int16_t several, const CIntArray& pieces);
  // The pieces a new rule is for: the current piece (kind 0), or every checked and
  // shown main piece (kind 1).
  static void ChosenPieces(const CPatternData& data, int16_t kind, CIntArray& out);
  static PointRuleSettings ReadPointRuleSettings();

  // ---- step grading
  // "$$StepGrd": 1 on; a missing file or any other value off.
  static bool IsStepGradingOn();
  // After a point-rule command: with the switch on, the graded layers of this run's
  // layer list, the regrade of the graded pieces and the refresh of the view.
  void RunStepGrading(CDesignController& c);

  // ---- cut zones of graded layers
  // For each layer, the cut lines reaching into the current piece's layer piece on it,
  // clipped to its box. 0.
  int16_t CollectCutZones(CDesignController& c, const CIntArray& layers);
  // The same with one window (xmin, ymin, xmax, ymax) for every layer. 0.
  int16_t CollectCutZonesInWindow(CDesignController& c, const CIntArray& layers, const float window[4]);
  void FreeCutZones();
  // Cut line `number` as a zone record, not yet clipped; false when it cannot be read,
  // holds more than 20 points or has fewer than 2 cut points.
  static bool ReadCutZone(const CSpecialElementEdit& special, int32_t number, CutZone& zone);
  // Orients the zone and clips it to the box (xmin, ymin, xmax, ymax) by its kind.
  static void ClipCutZone(const float box[4], CutZone& zone);
  int32_t GetCutZoneCount() const { return m_zoneCount; }
  const CutZone* GetCutZone(int index) const;
  const CutZoneSpan* GetLayerZones(int layerIndex) const;

  // ---- cut lines (type 2), element rules (type 3), reference grading (type 6)
  // Sub-operations 1 to 14: enter, reshape, move, copy and delete cut lines, set,
  // change and delete their amounts. 0.
  int16_t CutLineCommand(CDesignController& c, int16_t sub, CGeoRef* refs);
  // Sub-operation 5 deletes the picked elements' rules, 6 every rule, any other sets
  // the rule of input 3 from "$$ElementRule". 0.
  int16_t ElementRuleCommand(CDesignController& c, int16_t sub, CGeoRef* refs);
  // "$$ElementRule": record 0 split at its first comma into the two amounts, word 10
  // the mode; false when the file is missing.
  struct ElementRuleSettings {
    std::string a, b;
    int16_t mode = 0;
  };
  static bool ReadElementRuleSettings(ElementRuleSettings* out);
  // Sub-operations 1 to 7 carry grading from the reference pattern (the host's). 0.
  int16_t ReferenceGradingCommand(CDesignController& c, int16_t sub, CGeoRef* refs);
  // The source point's movements over the source's sizes, laid over the target's
  // sizes, as a move rule of a new grade point for the target point. The buffers hold
  // 2 x count floats each (x values, then y values).
  void CopyPointGrading(CDesignController& c, CPatternData& target, int32_t targetPoint, const CPatternData& source,
                        int32_t sourcePoint, int16_t append, float* targetValues, int targetCount, int targetBase,
                        float* sourceValues, int sourceCount, int sourceBase);

  // The layers whose points got or lost a rule in this command.
  const CIntArray& GetLayerList() const { return m_layers; }

  CPatternFormula* m_formula = nullptr;  // the evaluator whose grading mode word the routines set
  CIntArray m_marks;                     // element numbers the layer rebuild collects
  FPoint m_fixedPoint{};                 // the point whose side of every cut line stays

 private:
  struct Expansion;
  int16_t DeleteRule(CDesignController& c, CPatternData& data, CGeoRef points, int16_t kind);
  int16_t DeleteAllRules(CDesignController& c, CPatternData& data, int16_t kind);
  int16_t SymmetricReference(CDesignController& c, CPatternData& data, int16_t sub, CGeoRef* refs, int16_t kind);
  bool Ask(const std::string& text);
  void Tell(const std::string& text);
  void AddLayerOfPoint(const CPatternData& data, int32_t point);
  int16_t CollectZones(CDesignController& c, const CIntArray& layers, const float* window);
  void CopyPickedReferenceLines(CDesignController& c, CPatternData& target, const CPatternData& reference,
                                const CGeoRef& input);

  CGradingHost* m_host;
  CIntArray m_layers;
  std::vector<CutZone> m_zones;
  int32_t m_zoneCount = 0;
  std::vector<CutZoneSpan> m_zoneIndex;
};

// The points the point picker took in an input, one by one: its tagged points that
// name a point of the point table (a click on a point also takes the elements there).
std::vector<CGeoRef> PickedPoints(const CGeoRef& input);
// The number of the input's first picked point; 0 for none.
int32_t PickedPointNumber(const CGeoRef& input);
