// CDimensionTool: the dimension tool (g_dimensionTool). It sets and clears the mark
// flags that make the painter draw an element's dimensions, draws a free dimension
// between two points and a temporary ruler along an element, and carries the edit
// menu's match move: elements moved so that a point on a source line lands on a point
// of a target line, turned along it and optionally mirrored, shown inverted while the
// meeting point slides. Lengths in centimetres, angles in degrees counter-clockwise,
// y up; "left" of a direction is the side a quarter turn counter-clockwise.
#pragma once
#include <cstdint>

#include "base/FPoint.h"
#include "control/CommandTool.h"
#include "geometry/GeometryEngine.h"

class CToolController;
class CShape;

// The mark dialog's record ("$$12401", "$$12416"): 298 bytes after the file's one-int block.
namespace MarkRec {
constexpr size_t kSize = 298;
constexpr size_t kLength = 0;       // check box 1: flag 1 (full set only)
constexpr size_t kWidth = 2;        // check box 2: flag 4
constexpr size_t kHeight = 4;       // check box 3: flag 8
constexpr size_t kChord = 6;        // check box 4: flag 16
constexpr size_t kLinkValues = 8;   // check box 5: flag 0x200 (full set only)
constexpr size_t kDivision = 10;    // check box 6 in the units digit, a style number in the tens
constexpr size_t kLengthText = 12;  // check box 7: flag 2 (full set only)
constexpr size_t kFirstSide = 20;   // nonzero 0x20000, else 0x10000
constexpr size_t kSecondSide = 22;  // nonzero 0x80000, else 0x40000
constexpr size_t kTextSwitch = 24;  // 1: 0x200000 with the value and the text (full set only)
constexpr size_t kUnitName = 26;    // 1 sets 0x1000000, else it is cleared
constexpr size_t kValue = 36;       // float
constexpr size_t kText = 40;        // 256 bytes
constexpr size_t kTextRoom = 256;
constexpr size_t kExit = 296;       // 7 OK, 8 Cancel
}  // namespace MarkRec

// The mark flags the clear command removes: bits 0 to 9, 16 to 19, 21 and 22 (the
// unit-name bit and bit 20 stay).
constexpr uint32_t kDimensionMarkFlags = 0x6F03FF;

// Which of the record's fields a command applies: the element marks take every
// field, the free dimension between two points only the check boxes 2, 3, 4, 6, the
// sides and the unit name.
enum class MarkFields : int8_t { kElement, kPointDistance };
// Sets (and, for the unit name, clears) the shape's mark flags as the record asks;
// flags the record does not name stay as they were.
void ApplyMarkRecord(const uint8_t* record, MarkFields fields, CShape& shape);

class CDimensionTool : public CCommandTool {
 public:
  CDimensionTool() = default;
  ~CDimensionTool() override = default;

  // ---- dimension marks and ruler. Each takes the controller and the command's
  // input references.

  // Input 1: per target piece a composite of picks naming elements; each existing
  // element gets the marks of "$$12401" (change code 24). 1 when the file cannot be
  // read, else 0.
  int16_t MarkDimensions(CToolController& c, CGeoRef* refs);
  // Variant 1: the elements named by input 1 (the same numbers in every target piece);
  // variant 0: every element of each target piece. The flags kDimensionMarkFlags are
  // cleared (change code 16). 0.
  int16_t ClearDimensionMarks(CToolController& c, int16_t variant, CGeoRef* refs);
  // A temporary ruler along the picked element (its first component): ticks a
  // display unit apart, labelled in centimetres, the element's length at its end.
  // Nothing is stored. 0.
  int16_t ShowRuler(CToolController& c, CGeoRef element);
  // Input 1: two points per target piece; input 3 the placement point. The line
  // between the points is drawn with the marks of "$$12416" (it is not stored); the
  // placement points are inserted, one per target piece. 1 when the file cannot be
  // read, else 0.
  int16_t MarkPointDistance(CToolController& c, CGeoRef* refs);

  // ---- match move (command 10417). Inputs: 1 the elements to move (flag bit 0:
  // copies stay behind), 2 the source line, 3 the source position, 4 the target
  // line, 5 the target position, 7 a click that slides the meeting point, 9 the
  // action (1 carry out, 3 flip), 11 the recorded target point, 12 the recorded
  // slide (a number text; without it the tool's own slide serves).

  // Script step 1: the positions set up and the first inverted feedback drawn. 1 when
  // a line or the elements are missing.
  int16_t BeginMatchMove(CToolController& c, CGeoRef* refs);
  // Script step 2: with a click in input 7, the meeting point slides to the click's
  // foot on the target line (input 7 is then cleared) and 1 asks for the step again;
  // 0 without a click.
  int16_t UpdateMatchMove(CToolController& c, CGeoRef* refs);
  // Script step 3: the target point as a ratio along the target line from its end
  // nearer the target position, "RAT(E<n>,<end>,<ratio>)", its flag word 0xFFFF when
  // mirrored. The slide goes into input 12 and the history with it, when the
  // script has that step.
  CGeoRef RecordMatchMove(CToolController& c, CGeoRef* refs);
  // Input 9's action: 3 flips the feedback (answers the update's answer), 1 moves the
  // elements in every target piece (0 done), any other code 1.
  int16_t ApplyMatchMove(CToolController& c, CGeoRef* refs);
  // The moved part drawn again after a repaint of the view wiped it: inverted, as the
  // feedback stood, so that the next slide's erase takes it away (drawn in a colour,
  // the erase would leave it on screen).
  void DrawMatchMoveFeedback(CToolController& c);

  // What the feedback stands on, for the views and tests.
  int16_t GetMirror() const { return m_mirror; }
  float GetSlide() const { return m_slide; }
  FPoint GetTargetPoint() const { return m_t1; }
  FPoint GetSourcePoint() const { return m_s1; }

 private:
  int16_t SetUpMatchMove(CToolController& c, CGeoRef* refs);
  // Computes S1, S2, T1, T2 and draws the moved elements inverted.
  void DrawMatchMove(CToolController& c);
  // Draws the moved elements with the stored points: inverted (true) or in a colour.
  void DrawMovedElements(CToolController& c, bool inverted, int32_t colour);
  // The slide as input 12, kept in the history step.
  void RecordSlide(CToolController& c, CGeoRef* refs);

  int16_t m_action = 0;
  int16_t m_mirror = 1;
  int16_t m_drawnMirror = 1;
  int32_t m_elementCount = 0;
  CGeoRef m_inputs[5];
  float m_sourceDistance = 0;
  float m_targetDistance = 0;
  float m_slide = 0;
  FPoint m_s1, m_s2, m_t1, m_t2;
};

extern CDimensionTool g_dimensionTool;
