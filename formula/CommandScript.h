// CCommandScript: the running state of one interactive command: the command record
// and steps loaded from the command table, the current step and its inputs, the typed
// key-in texts, and the rubber-band feedback (its shape records, anchor and last
// points) that follows the mouse while a step waits. World points are centimetres,
// y up; device points pixels, y down.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CCommandContext;
class CCommandTable;
class CDevicePainter;
class CElementPainter;

// One step as the script keeps it (150 bytes, the command file's layout): the letter
// is the step's kind as the command file spells it, the code is set from it when the
// command begins (TranslateCommandTexts).
struct ScriptStep {
  char letter[2] = {};
  int16_t code = 0;
  int16_t value = 0;
  int16_t promptNumber = 0;
  char prompt[128] = {};
  int16_t params[7] = {};  // parameters 1 to 7
  int16_t Param(int n) const { return n >= 1 && n <= 7 ? params[n - 1] : 0; }
};
static_assert(sizeof(ScriptStep) == 150, "a step is stored in 150 bytes");
static_assert(offsetof(ScriptStep, code) == 2 && offsetof(ScriptStep, promptNumber) == 6);
static_assert(offsetof(ScriptStep, prompt) == 8 && offsetof(ScriptStep, params) == 136);

// Step codes the key-in parser and the feedback read (the letter table has them all).
enum : int16_t {
  kStepPoint = 1,      // "P"
  kStepDistance = 2,   // "D"
  kStepElement = 3,    // "E"
  kStepWindow = 4,     // "W"
  kStepOrdinate = 5,   // "O": one coordinate, parameter 6 says which
  kStepSize = 6,       // "S"
  kStepQuantity = 7,   // "Q"
  kStepText = 8,       // "T"
  kStepClick = 9,      // "X": a click, recorded without data
  kStepToolParams = 10,  // "L": the tool's parameter block
  kStepPointIndex = 13,  // "N": a point named by its index
  kStepAuxPoint = 14,    // "M": an auxiliary point
  kStepReferTo = 15,   // "Z": follows the rule of the step parameter 3 names
  kStepRegion = 16,    // "R"
  kStepElementList = 17,  // "A": a list of elements
};

// Feedback modes (0 none).
enum : int16_t {
  kFeedbackRectangle = 1,
  kFeedbackVertexDrag = 2,
  kFeedbackLine = 3,
  kFeedbackVertexMove = 4,
  kFeedbackCurveDrag = 5,
  kFeedbackCurveStretch = 6,
  kFeedbackCircle = 7,
  kFeedbackElementMove = 8,
  kFeedbackElementRotate = 9,
  kFeedbackEndStretch = 10,
  kFeedbackPointChain = 11,
  kFeedbackHorizontal = 12,
  kFeedbackVertical = 13,
};

// Bits of the flag word of a step's picked reference that mode 3 reads.
constexpr uint16_t kPickVerticalOnly = 1;    // the line keeps the anchor's column
constexpr uint16_t kPickHorizontalOnly = 2;  // the line keeps the anchor's row

// One shape record of the feedback: its present points (what is being edited), the
// points it started from, and its device points as last drawn.
struct FeedbackShape {
  static constexpr int kRoom = 1024;
  int16_t kind = 0;  // 2 line, 3 arc (its ArcRecord in the points), 7 curve, 8 polyline
  FPoint present[kRoom] = {};
  FPoint initial[kRoom] = {};
  int16_t presentCount = 0;
  int16_t initialCount = 0;
  int16_t selectedVertex = 0;  // 1-based, 0 none
  int16_t deviceCount = 0;
  int32_t device[kRoom][2] = {};
};

// The command part: what the command table's record gives the script.
struct ScriptCommand {
  int16_t nameNumber = 0;   // text number of the command's name
  int16_t words[10] = {};   // the command id and the nine words after it
  char shortName[14] = {};
  std::vector<ScriptStep> steps;
  int16_t Id() const { return words[0]; }
};

class CCommandScript {
 public:
  static constexpr int kInputRoom = 1024;  // input points
  static constexpr int kPickedRoom = 20;   // references in each picked list
  static constexpr int kKeyInRoom = 256;   // key-in texts, terminator included

  CCommandScript();
  CCommandScript(const CCommandScript&) = delete;
  CCommandScript& operator=(const CCommandScript&) = delete;
  virtual ~CCommandScript();

  // ---- feedback state and shape records
  // Zeroes mode, active flag, lengths, anchor and last points, the input points and
  // forgets the shape records.
  void Reset();
  // One record of the kind: lines 2 points, arcs 3, curves and polylines `count`
  // (curves carry their trim cell as point count + 1), others none. 1 when count is
  // 0 (the empty record stays) or the points would not fit a record (nothing kept),
  // else 0.
  int16_t SetShape(int16_t kind, int16_t count, const FPoint* points);
  void FreeShapes();
  int16_t GetShapeCount() const { return m_shapeCount; }
  FeedbackShape* GetShape(int index) { return index >= 0 && index < m_shapeCount ? &m_shapes[index] : nullptr; }
  // A copy of record `index`'s count + 1 present points in a new block the caller
  // frees (*points is freed first); 1 without the record.
  int16_t CopyStoredCurve(int index, int16_t* kind, int16_t* count, FPoint** points) const;
  // Record `index` takes the kind and count + 1 present points; 1 without the
  // record or when they would not fit.
  int16_t StoreCurve(int index, int16_t kind, int16_t count, const FPoint* points);
  // Centimetres: a line's length, an arc's length along its sweep, a curve's smoothed
  // length, a polyline's; 0 for anything else.
  float GetShapeLength(int index) const;
  // Selects the present point of record `index` nearest `point` (the first of equals)
  // and moves `point` onto it; a point reference of it, or the empty reference.
  CGeoRef FindNearestVertex(int index, FPoint* point);
  // Record 0, a curve: the point goes in before the first control point lying
  // beyond the curve's point nearest to it; DeleteVertex removes the nearer of the
  // two control points before that one (never the first), given four or more.
  void InsertVertex(const FPoint& point);
  void DeleteVertex(const FPoint& point);
  // Appends an input point; false when the buffer is full.
  bool AddInputPoint(const FPoint& point);

  // ---- feedback drawing (RubberBand.cpp)
  // Starts (mode > 0) or ends (-1) a feedback at device points[0] (and, for mode 9,
  // points[1]); mode 0 drops the shape records.
  void SetFeedbackMode(CElementPainter* painter, int16_t mode, const int32_t* points);
  // Erases the present figure and, unless mode < 0, draws it for device point (x, y).
  void DrawFeedback(CCommandContext* context, int16_t mode, int32_t x, int32_t y);
  // Mode 1 draws, 0 erases (the records are drawn inverting either way; the pens
  // differ as the view's background asks).
  void DrawShapes(CElementPainter* painter, int16_t mode);
  void DrawShapeMarks(CElementPainter* painter, int16_t mode);
  // The records as they stand, drawn over the view (not inverting): highlighted in
  // red, or (0) plainly in the contrast colour, as a point step leaves them.
  void DrawStoredCurves(CElementPainter* painter, int16_t highlighted);
  void DrawInitialShapes(CElementPainter* painter, int16_t mode);
  void DrawPickedChain(CCommandContext* context);
  void Redraw(CCommandContext* context);
  // The length beside a world point, inverting, while system word 751 is set.
  void DrawLengthLabel(CElementPainter* painter, float value, const FPoint& point);
  // The curve through the input points (the points an N step's Ctrl and Shift clicks
  // add), drawn inverting: the curve on the view is taken off, and with `draw` set it
  // is drawn through the points as they now are.
  void DrawInputCurve(CElementPainter* painter, int16_t draw);
  // A paint of the view wiped the curve shown: it is drawn again, so that the next
  // drawing takes off what is on the view.
  void RedrawInputCurveAfterPaint(CElementPainter* painter);

  // ---- command and steps (CommandStep.cpp)
  // The command of `id` from the table; 0, or -1 when the table holds none.
  int16_t LoadCommand(int16_t id, const CCommandTable& table);
  int16_t LoadCommand(int16_t id);  // from g_commandTable
  static int16_t FindCommandRecord(const CCommandTable& table, int16_t id, ScriptCommand* out);
  void ClearCommand();
  void ResetStep();
  void SetStepValue(int16_t value) { m_stepValue = value; }
  int16_t GetStepValue() const { return m_stepValue; }
  const ScriptCommand& GetCommand() const { return m_command; }
  ScriptCommand& GetCommand() { return m_command; }
  int16_t GetCommandId() const { return m_command.Id(); }
  int16_t GetStepCount() const { return static_cast<int16_t>(m_command.steps.size()); }
  // The current step, null when the index is past the steps.
  const ScriptStep* GetCurrentStep() const;
  ScriptStep* GetStep(int index) {
    return index >= 0 && index < GetStepCount() ? &m_command.steps[static_cast<size_t>(index)] : nullptr;
  }

  // ---- feedback fields
  int16_t m_feedbackMode = 0;
  int16_t m_feedbackActive = 0;
  float m_length = 0;
  float m_previousLength = 0;
  int32_t m_anchor[2] = {0, 0};  // device
  int32_t m_last[2] = {0, 0};    // device
  FPoint m_savedAnchor;          // world, over a change of the view transform
  FPoint m_savedLast;
  int16_t m_suppressed = 0;      // while set, redraw requests are ignored
  CGeoRef m_element;             // what modes 8 to 10 draw and move
  uint16_t m_flagWord = 0;
  FPoint m_worldAnchor;
  FPoint m_worldSecond;
  float m_radius = 0;            // mode 9: from the anchor to the second point
  int16_t m_inputCount = 0;
  std::unique_ptr<FPoint[]> m_inputPoints;  // kInputRoom
  int16_t m_curveShown = 0;      // input points the curve on the view goes through

  // ---- command name and per-step state
  char m_name[128] = {};         // cut at its first "("
  CGeoRef m_pickedFirst[kPickedRoom];
  int16_t m_stepValue = 0;
  int16_t m_stepMark = -1;       // -1 at every step
  int16_t m_currentStep = 0;     // 0-based
  FPoint m_inputs[2];            // the step's two input points
  int16_t m_inputIndex = 0;      // 0 or 1: the one being entered
  CGeoRef m_picked;              // the step's picked element reference
  CGeoRef m_pickedSecond[kPickedRoom];
  char m_keyInRaw[kKeyInRoom] = {};
  int16_t m_keyInKind = 0;       // 0 nothing, 1 absolute, 2 x/y, 3 dx/dy, 5 a plain value
  char m_xExpression[kKeyInRoom] = {};
  char m_yExpression[kKeyInRoom] = {};
  int32_t m_stepOne = 1;         // 1 at every step

  // ---- the input controller's stepping state (cleared with the step state)
  int16_t m_nextStep = 0;        // 0-based; -1 ends the command
  int16_t m_stepInputs = 0;      // inputs the current step has taken
  float m_value = 0;             // shown in the status line
  float m_typedOffset[2] = {0, 0};
  int16_t m_arrowMax = 0;        // components at the first arrow key after a click
  int16_t m_pointMode = 0;
  int16_t m_pickMode = 0;
  int16_t m_modeLock = 0;        // 1 pick mode, 2 point mode
  int16_t m_lockStep = 0;
  int16_t m_modifier = 0;        // of the last click: 1 Ctrl, 2 Shift
  int16_t m_resultCount = 0;     // entries of m_pickedSecond handed on
  int32_t m_device[2][2] = {};   // device points by m_inputIndex
  CGeoRef m_nestedResult;        // a nested command's result for this script's step

 private:
  // Mode 3, 12, 13: the line from the anchor to the last point and its label.
  void DrawLineFigure(CDevicePainter& painter);
  // Mode 11: the chain through the input points and `end`; its length.
  float DrawChainFigure(CDevicePainter& painter, const FPoint& end);
  // Mode 4 and 6: the records, their marks and the label at record 0's last point.
  void DrawEditFigure(CDevicePainter& painter);
  void DrawElementFigure(CCommandContext* context, int16_t mode, int32_t x, int32_t y);
  void StretchCurve(FeedbackShape& shape, const FPoint& to);

  ScriptCommand m_command;
  int16_t m_shapeCount = 0;
  std::unique_ptr<FeedbackShape[]> m_shapes;
};

// The command's name and prompt texts from the text table, and each step's code from
// its letter; 3 when the command has no steps, else 0.
int16_t TranslateCommandTexts(CCommandScript* script);
// The code of a step letter, 0 for a letter outside the table.
int16_t StepCodeOfLetter(char letter);
// Splits a key-in text (as normalised) into x and y expressions (kKeyInRoom bytes
// each) by its prefixes "ax", "ay", "x", "y", "dx", "dy"; the key-in kind, or -1
// when a token or expression would not fit.
int16_t SplitKeyInText(const char* text, char* xExpression, char* yExpression);
// The command number bound to a typed name (exact bytes); 0 for none or an empty text.
int32_t LookupCommandByName(const char* text);
int32_t LookupCommandByName(const CCommandTable& table, const char* text);
