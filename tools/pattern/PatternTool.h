// CPatternTool: the pattern tool, which carries out the garment constructions and the
// notch commands. The chain CCommandTool -> CPatternToolBase -> CPatternToolCore ->
// CPatternTool adds state step by step: the base holds the work fields of one
// construction and the primitives several constructions share (box overlap, the cut
// outline, crossing runs, cut points and positions, chain ends, the cut-side
// transform). Every command method runs once per size of the command's size list,
// changes the pattern only through the pattern model (which journals it for undo)
// and answers 0 when it did its work. Lengths in centimetres, y up, degrees
// counter-clockwise.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "control/CommandTool.h"
#include "geometry/GeometryEngine.h"

class CDesignController;
class CParRecord;
class CShape;

// A box as four floats: xmin, ymin, xmax, ymax.
struct CutBox {
  float v[4] = {99999.0f, 99999.0f, -99999.0f, -99999.0f};
};

// The polyline a cut element chains into, its box and the elements it comes from.
struct CutOutline {
  static constexpr size_t kMaxPoints = 1024;
  static constexpr size_t kMaxIds = 100;
  std::vector<FPoint> points;
  CutBox box;
  std::vector<int32_t> ids;
};

// A run of a polyline that may cross a box: point indices from and to.
struct CrossingRun {
  int16_t from = 0, to = 0;
};

class CPatternToolBase : public CCommandTool {
 public:
  // Room of the fixed tables the primitives fill; more is refused, never overrun.
  static constexpr int16_t kMaxRuns = 10;
  static constexpr int16_t kMaxCutPoints = 10;
  static constexpr size_t kMaxFiled = 1024;

  // The overlap of a and b grown by 0.01 on every side into out; 0 when they
  // overlap (touching counts), 1 when the result box is empty.
  static int16_t IntersectBoxes(const CutBox& a, const CutBox& b, CutBox* out);
  // The components of the cut element chained into one polyline from `start`; an open
  // one reaches 0.5 past both ends. 1 when the cut element has no component.
  int16_t BuildCutOutline(CDesignController& c, CGeoRef cut, FPoint start, CutOutline& out);
  // The runs of the polyline that may cross the box (an outcode trivial reject). 1
  // (count 0) when there are more than `room` of them.
  static int16_t FindCrossingRuns(const FPoint* points, int count, const CutBox& box, CrossingRun* runs,
                                  int16_t room, int16_t* found);
  // Where the sampled shape crosses the outline; an open shape adds its first and
  // last point around them. 1 (none) for more than kMaxCutPoints or too many runs.
  static int16_t FindCutPoints(const std::vector<FPoint>& outline, const CutBox& outlineBox,
                               const std::vector<FPoint>& shape, const CutBox& shapeBox, std::vector<FPoint>& cuts);
  // A line (2), arc (3) or curve (7, control points then the trim cell) as a
  // polyline walked from the end nearer *ref; *ref becomes the last sample. 1 for any
  // other type.
  static int16_t SampleShape(int16_t type, const float* points, int count, FPoint* ref, std::vector<FPoint>& out);
  // The cut points as sorted positions along the shape: a line's distances from its
  // first point (at least three points, else none), an arc's angles, a curve's trim
  // distances along its course. 1 for a curve with two cut points or fewer.
  static int16_t MeasureCutPositions(int16_t type, const float* points, int count, const std::vector<FPoint>& cuts,
                                     std::vector<float>& positions);

  // The part of `set` on the side point's side of the cut is turned by *angle about
  // the pivot and moved with the pivot to the target; crossed lines, arcs and curves
  // are cut there first, and the cut line gets moved copies. Mode -3 only adds
  // moved copies; modes 0, 1, 2 and -1 file the results differently (m_movedRefs,
  // m_keptRefs). 0.
  int16_t TransformCutSide(CDesignController& c, FPoint pivot, FPoint target, const float* angle, CGeoRef set,
                           CGeoRef cut, FPoint side, FPoint start, int16_t mode);

  // After TransformCutSide: tagged references to the moved and the kept elements,
  // valid until the command's pool mark is popped.
  CGeoRef m_movedRefs;
  CGeoRef m_keptRefs;
};

class CPatternToolCore : public CPatternToolBase {};

class CPatternTool : public CPatternToolCore {
 public:
  static constexpr int kMaxDistances = 10;
  static constexpr size_t kNotchRecordSize = 4878;

  // Element notch matching (mode 1, "$$11601") and sleeve notch matching (mode 3,
  // "$$11603"). 0.
  int16_t MatchNotches(CDesignController& c, int16_t mode, CGeoRef* refs);
  // Notch modify (mode 1, "$$11604") and notch replace (mode 2, "$$11608"); 1 when the
  // parameter file is missing.
  int16_t ModifyNotches(CDesignController& c, int16_t mode, CGeoRef* refs);
  // The picked notches deleted with what hangs on them. 0.
  int16_t DeleteNotches(CDesignController& c, CGeoRef* refs);
  // Mode 14 the notch at a picked point, 12 the cut notch at corners, 13 the element
  // cut notch; other modes 0 and nothing done.
  int16_t MakeNotchByKind(CDesignController& c, int16_t mode, CGeoRef* refs);
  int16_t MakeNotch(CDesignController& c, CGeoRef* refs);
  int16_t MakeCutNotch(CDesignController& c, CGeoRef* refs);
  int16_t MakeElementCutNotch(CDesignController& c, CGeoRef* refs);
  // The notch (type 37) placed again on its graded element: selector 0 all, 1 the
  // point, 2 the outline mark, 3 the cut-line mark. 1 when its distance no longer
  // fits on the element.
  int16_t RefitNotch(CDesignController& c, int16_t selector, CShape& notch);
  // The notch modify record filled from the notches on the picked element, for every
  // shown checked size; 1 (record untouched) for an empty pick.
  int16_t LoadNotchModifyRecord(CDesignController& c, CGeoRef picked, uint8_t* record);

  // The tailored collar with its lapel on a front ("$$11281", 486 bytes): refs[0] the
  // shoulder line from the side neck point, refs[1] the centre-front line, refs[2] the
  // level point. Mode 1: one component per size of the loop, an empty one where the
  // size cannot be built; mode 0: the preview elements of the first size. Empty when
  // the parameter file is missing.
  CGeoRef MakeCollar(CDesignController& c, int16_t mode, CGeoRef* refs);
  // The two-piece sleeve from the halves of a one-piece sleeve's cap ("$$11282", 242
  // bytes): refs[0] and refs[1] the halves meeting at the cap top, refs[2] where the
  // new cap top goes. Results as MakeCollar's.
  CGeoRef ConvertSleeve(CDesignController& c, int16_t mode, CGeoRef* refs);
  static constexpr size_t kCollarRecordSize = 486;
  static constexpr size_t kSleeveRecordSize = 242;
  // Length text `index` of a record of 24-byte texts, in centimetres.
  static float DraftLength(const uint8_t* texts, int index);
  // A draft of three inputs (picked elements as each size has them) from a record.
  using SizeDraft = CGeoRef (*)(bool preview, const CParRecord& record, const CGeoRef* inputs);
  // The draft in every size of the loop, one component each (empty where the draft
  // fails, so that later sizes keep their places); mode 0 the first size's elements
  // alone. Empty when record `file` of `size` bytes cannot be read.
  static CGeoRef DraftInSizes(CDesignController& c, int16_t mode, int32_t file, size_t size, CGeoRef* refs,
                              SizeDraft draft);

  // The distance list of a "$$11601"/"$$11604" record for the current size (column
  // `column` of the size table): running sums, with the ends added.
  std::vector<float> NotchDistances(CDesignController& c, const uint8_t* record, int column);
};

extern CPatternTool g_patternTool;
