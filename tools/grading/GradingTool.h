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

class CToolController;
class CPatternData;
class CPatternFormula;
class CSpecialElementEdit;
struct SplitRecord;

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
  // The part-information dialog run modally over the split record: 1 OK, 0 any other
  // close, -1 when the program has no such dialog.
  virtual int RunPartInformationDialog(SplitRecord& record) {
    (void)record;
    return -1;
  }
  // The measured group kept by the program's own part information dialogs: shown,
  // on OK added to (with `askMerge`, merged into a same-named group of) the grading
  // window's sheet, the sheet then shown. 1 OK, 0 any other close; -1 when the
  // program has no such dialogs (the record dialog and list below serve then).
  virtual int KeepPartInformation(const SplitRecord& record, bool askMerge) {
    (void)record;
    (void)askMerge;
    return -1;
  }
  // The main frame's part-information list; null when there is none.
  virtual std::vector<SplitRecord>* GetPartInformationList() { return nullptr; }
  // The part-information list dialog run modally on that list.
  virtual void RunPartInformationListDialog() {}
  // The key-in bar's layer list drawn again (the shown layers changed).
  virtual void RedrawLayerList() {}
  // The grading rule table dialog run modally in point mode on the pattern, with the
  // point's (x, y) in every size in piece table order.
  virtual void RunPointRuleTable(CPatternData& data, const float* places) {
    (void)data;
    (void)places;
  }
  // The size table editor run modally on the pattern, with further measure columns
  // after the size table's own: one value per piece-table position each.
  virtual void RunSizeTableWithColumns(CPatternData& data, const std::vector<std::vector<float>>& columns) {
    (void)data;
    (void)columns;
  }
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
  int16_t RunGradingType(CToolController& c, int16_t type, int16_t sub, CGeoRef* refs);

  // ---- point rules (type 1)
  // 1 when a symmetric reference (27, 28, 29) cannot find its reference point; 0.
  int16_t PointRuleCommand(CToolController& c, int16_t sub, CGeoRef* refs);
  // The rule of operation `op` for the point of args[0]; an operation without a
  // template does nothing. 0.
  int16_t ApplyOperationTemplate(CToolController& c, int16_t op, CGeoRef* args, int16_t kind);
  // 0 stored (or no chosen piece), kNoRule refused or cancelled.
  int16_t WriteRuleFormula(CToolController& c, int16_t op, const char* pattern, int length, CGeoRef* args,
                           int16_t kind);
  // The points on the elements that meet at grade point `gradePoint` between it and
  // another grade point become grade points that follow them in proportion.
  void CompleteBetweenPoints(CToolController& c, int32_t gradePoint, int16_t kind);
  // Operations 51 to 62: the X(P n) and Y(P n) references of `work` replaced by the
  // amounts of grade point n's rule; *op becomes 2. 0, or kNoRule refused.
  int16_t SubstituteReferenceValues(CToolController& c, int16_t* op, int16_t kind, std::string& work,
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
  void RunStepGrading(CToolController& c);

  // ---- cut zones of graded layers
  // For each layer, the cut lines reaching into the current piece's layer piece on it,
  // clipped to its box. 0.
  int16_t CollectCutZones(CToolController& c, const CIntArray& layers);
  // The same with one window (xmin, ymin, xmax, ymax) for every layer. 0.
  int16_t CollectCutZonesInWindow(CToolController& c, const CIntArray& layers, const float window[4]);
  void FreeCutZones();
  // Cut line `number` as a zone record, not yet clipped; false when it cannot be read,
  // holds more than 20 points or has fewer than 2 cut points.
  static bool ReadCutZone(const CSpecialElementEdit& special, int32_t number, CutZone& zone);
  // Orients the zone and clips it to the box (xmin, ymin, xmax, ymax) by its kind.
  static void ClipCutZone(const float box[4], CutZone& zone);
  int32_t GetCutZoneCount() const { return m_zoneCount; }
  const CutZone* GetCutZone(int index) const;
  const CutZoneSpan* GetLayerZones(int layerIndex) const;

  // ---- graded layers (type 4): the content of layers of the base piece carried
  // into the other sizes and moved there by cut lines, point rules and the rebuild
  // of its elements from their moved points.
  // Sub-operation 2: every shown layer of the current piece; 3: the shown layers
  // whose box meets the window of input 0 (its last two points), input 1 the fixed
  // point. 0.
  int16_t GradeLayerCommand(CToolController& c, int16_t sub, CGeoRef* refs);
  // Grades the layers (empty: the shown layers of the current piece) into every
  // target piece of the grading kind and writes "$$GrdedLayer" with the pieces
  // graded; window (xmin, ymin, xmax, ymax) or null. 0.
  int16_t GradeLayers(CToolController& c, const CIntArray& layers, const float* window);
  // The graded-layer passes over one target piece (the current piece the base).
  int16_t SpreadLayerByCutLines(CToolController& c, const CIntArray& layers, int32_t target);
  int16_t ApplyLayerPointRules(CToolController& c, const CIntArray& layers, int32_t target);
  int16_t RebuildLayerElements(CToolController& c, const CIntArray& layers, int32_t target);
  // The marks the rebuild moved (the mark list) measured again along their hosts in
  // the target, from the host's start; a mark off its host keeps its distance.
  int16_t UpdateLayerMarks(CToolController& c, int32_t target);
  // The element rules of the layers' elements applied in the target: each ruled
  // element offset and lengthened between the target's reference elements, the
  // references fitted to it, unsupported ones cut back to the outline, neighbours
  // fitted.
  int16_t ApplyLayerElementRules(CToolController& c, const CIntArray& layers, int32_t target);
  // The displacement of p by one zone with its amounts (cut point order). Mode 0:
  // only a point on the other side of the zone's line from the fixed point moves,
  // and 1 (no move) is returned for a point on the fixed side or on the line; mode 1:
  // every point moves by the displacement times the factor. Otherwise 0.
  static int16_t SpreadPoint(const FPoint& p, const CutZone& zone, const float* amounts, const FPoint& fixed,
                             int16_t mode, float factor, float* dx, float* dy);
  // A curve's points spread by the zones (their amounts in cut point order): each
  // point takes a share of the spread that changes smoothly where the curve crosses a
  // zone's line; the zones' displacements add up, each from the unspread points.
  static void SpreadCurve(std::vector<FPoint>& points, const std::vector<const CutZone*>& zones,
                          const std::vector<std::vector<float>>& amounts, const FPoint& fixed);
  // "$$GrdedLayer": the count and the piece ids. false when it could not be written.
  static bool WriteGradedPieceList(const std::vector<int32_t>& ids);

  // What the graded-layer passes of one run moved, read by the element rebuild.
  struct LayerMoves {
    CIntArray spreadCurves;     // element numbers of curves spread by cut lines
    CIntArray regradedCurves;   // element numbers of curves re-evaluated in regradedTarget
    int32_t regradedTarget = 0;
    CIntArray rulePoints;       // base point numbers moved by point rules
    CIntArray cutPoints;        // base point numbers moved by cut lines
    void Clear() {
      spreadCurves.RemoveAll();
      regradedCurves.RemoveAll();
      regradedTarget = 0;
      rulePoints.RemoveAll();
      cutPoints.RemoveAll();
    }
    // The curves re-evaluated in the target: each target bends its own copies, so the
    // list starts empty for every target.
    CIntArray& RegradedIn(int32_t target) {
      if (regradedTarget != target) {
        regradedCurves.RemoveAll();
        regradedTarget = target;
      }
      return regradedCurves;
    }
  };
  const LayerMoves& GetLayerMoves() const { return m_moves; }

  // ---- checks (type 5). Sub-operation 1 aligns every other size on the base by the
  // mode of "$$14301" (17 when it cannot be read or names no mode, nothing moved);
  // 2 aligns them by the centres of the boxes of the picked layer (input 0: one pick
  // per size, in list order); 3 writes a point's move rule from "$$14302" to
  // "$$14302_2"; 5 and 6 add an attached point where a curve of the base was picked
  // and delete the one nearest the pick (not a grade point); 7 hides the layers a
  // window touches; 8 to 10 make, delete and retype move-amount labels; 11 removes
  // the outline links of the layers a window touches, in every piece, 12 links each
  // of their single outlines to a new copy of itself and 13 their two outlines to
  // each other. 0.
  int16_t CheckAndAlignCommand(CToolController& c, int16_t sub, CGeoRef* refs);
  // ---- cut lines (type 2), element rules (type 3), reference grading (type 6)
  // Sub-operations 1 to 14: enter, reshape, move, copy and delete cut lines, set,
  // change and delete their amounts. 0.
  int16_t CutLineCommand(CToolController& c, int16_t sub, CGeoRef* refs);
  // Sub-operation 5 deletes the picked elements' rules, 6 every rule, any other sets
  // the rule of input 3 from "$$ElementRule". 0.
  int16_t ElementRuleCommand(CToolController& c, int16_t sub, CGeoRef* refs);
  // "$$ElementRule": record 0 split at its first comma into the two amounts, word 10
  // the mode; false when the file is missing.
  struct ElementRuleSettings {
    std::string a, b;
    int16_t mode = 0;
  };
  static bool ReadElementRuleSettings(ElementRuleSettings* out);
  // Sub-operations 1 to 7 carry grading from the reference pattern (the host's); 8
  // and 9 give the piece split information. 0.
  int16_t ReferenceGradingCommand(CToolController& c, int16_t sub, CGeoRef* refs);
  // The source point's movements over the source's sizes, laid over the target's
  // sizes, as a move rule of a new grade point for the target point. The buffers hold
  // 2 x count floats each (x values, then y values).
  void CopyPointGrading(CToolController& c, CPatternData& target, int32_t targetPoint, const CPatternData& source,
                        int32_t sourcePoint, int16_t append, float* targetValues, int targetCount, int targetBase,
                        float* sourceValues, int sourceCount, int sourceBase);
  // The outline vertices of the target's current piece on the layer paired with those
  // of the reference's (PairOutlineVertices), each given its partner's grading.
  void CopyPointRulesFromReference(CToolController& c, CPatternData& target, int32_t targetLayer,
                                   const CPatternData& reference, int32_t referenceLayer);

  // The layers whose points got or lost a rule in this command.
  const CIntArray& GetLayerList() const { return m_layers; }

  CPatternFormula* m_formula = nullptr;  // the evaluator whose grading mode word the routines set
  CIntArray m_marks;                     // element numbers the layer rebuild collects
  FPoint m_fixedPoint{};                 // the point whose side of every cut line stays

 private:
  struct Expansion;
  int16_t DeleteRule(CToolController& c, CPatternData& data, CGeoRef points, int16_t kind);
  int16_t DeleteAllRules(CToolController& c, CPatternData& data, int16_t kind);
  int16_t SymmetricReference(CToolController& c, CPatternData& data, int16_t sub, CGeoRef* refs, int16_t kind);
  bool Ask(const std::string& text);
  void Tell(const std::string& text);
  void AddLayerOfPoint(const CPatternData& data, int32_t point);
  int16_t CollectZones(CToolController& c, const CIntArray& layers, const float* window);
  void CopyPickedReferenceLines(CToolController& c, CPatternData& target, const CPatternData& reference,
                                const CGeoRef& input);
  // Sub-operations 8 and 9: the split information shown, kept in the part-information
  // list on OK (9 asks before replacing a record of the same name) and the list shown.
  void KeepSplitInformation(CToolController& c, const CPatternData& data, int16_t sub, CGeoRef* refs);

  CPatternFormula& Evaluator() const;
  // The fixed point 0.1 left of and below the boxes of the current piece's layer
  // pieces on the layers; false when none of them has one.
  bool FixedPointOfLayers(const CPatternData& data, const CIntArray& layers);
  void GradeTarget(CToolController& c, CPatternData& data, const CIntArray& layers, int32_t target);
  void AlignSizeCentres(CToolController& c, CPatternData& data, const CGeoRef& picks);
  int16_t AlignSizes(CToolController& c, CPatternData& data, CGeoRef* refs);
  void AddPointOnCurve(CToolController& c, CPatternData& data, const CGeoRef& pick);
  void HideWindowLayers(CPatternData& data, const CGeoRef& input);
  void GradePointInformation(CToolController& c, CPatternData& data);
  void MakeMoveAmountLabels(CToolController& c, CPatternData& data, const CGeoRef& picks);
  void DeleteMoveAmountLabels(CPatternData& data, const CGeoRef& picks);
  void ChangeMoveAmountLabel(CPatternData& data);
  // Sub-operations 11 to 13 over the layers in every piece of the table.
  void LinkWindowOutlines(CPatternData& data, int16_t sub, const CIntArray& layers);
  void DeletePointOnCurve(CToolController& c, CPatternData& data, const CGeoRef& pick);
  // Component i of a per-size pick: its place in the size, the same point in the base
  // (its tag evaluated there) and, when asked, the layer in the size of the element
  // its tag names. false when one of them cannot be had.
  bool AlignedPoint(CToolController& c, const CGeoRef& input, int i, int32_t size, int32_t base, FPoint* inSize,
                    FPoint* inBase, int32_t* layer);

  // Notes each point the evaluator found missing since `before`, with the rule's text;
  // the run tells them once it ends (TellMissingPoints), each rule and point once.
  void NoteMissingPoints(size_t before, const char* ruleText);
  void TellMissingPoints();

  CGradingHost* m_host;
  CIntArray m_layers;
  LayerMoves m_moves;
  std::vector<std::pair<std::string, int32_t>> m_missingPoints;
  std::vector<CutZone> m_zones;
  int32_t m_zoneCount = 0;
  std::vector<CutZoneSpan> m_zoneIndex;
};

// The direction code of a move-amount label for a movement: 1 to 8 round the compass
// (3 for +x +y, 5 for +x -y, 7 for -x -y, 1 for -x +y), 0 when both components lie
// within 0.01 of none.
int16_t MoveDirectionCode(float dx, float dy);

// The closed outline of the layer piece linked to a copy of itself (outline list 2 the
// copies), or its two outlines linked to each other (list 1 the second one found, list
// 2 the first), the marks of the first moved onto the second. Nothing when the
// outlines cannot be chained. 0.
int16_t LinkSingleOutline(CPatternData& data, int32_t piece, int32_t layer);
int16_t LinkOutlinePair(CPatternData& data, int32_t piece, int32_t layer);

// The points the point picker took in an input, one by one: its tagged points that
// name a point of the point table (a click on a point also takes the elements there).
std::vector<CGeoRef> PickedPoints(const CGeoRef& input);
// The number of the input's first picked point; 0 for none.
int32_t PickedPointNumber(const CGeoRef& input);
