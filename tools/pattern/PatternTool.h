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
#include <string>
#include <vector>

#include "base/FPoint.h"
#include "control/CommandTool.h"
#include "geometry/GeometryEngine.h"

class CToolController;
class CElementPainter;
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
  int16_t BuildCutOutline(CToolController& c, CGeoRef cut, FPoint start, CutOutline& out);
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
  int16_t TransformCutSide(CToolController& c, FPoint pivot, FPoint target, const float* angle, CGeoRef set,
                           CGeoRef cut, FPoint side, FPoint start, int16_t mode);

  // The near and the far end (point references) of a chain of elements relative to
  // the reference point, the far end found by walking the chain from the near one. 1
  // (outputs untouched) for an empty chain.
  static int16_t GetChainEnds(CGeoRef chain, CGeoRef ref, CGeoRef* nearEnd, CGeoRef* farEnd);

  // The tuck between two legs, each with the outline element beyond its outer end:
  // kind 2 (dart) trues the legs to a common length, kind 4 (pleat) shortens them to
  // the stitched length with slanted marks every `interval`; both fold the outline
  // between the legs and draw the centre line. The composite of what it inserted;
  // the centre line's tag also through *centre when given.
  CGeoRef BuildTuckFold(CToolController& c, int16_t kind, CGeoRef leg1, CGeoRef outline1, CGeoRef leg2,
                        CGeoRef outline2, float stitched, float interval, CGeoRef* centre = nullptr);

  // After TransformCutSide: tagged references to the moved and the kept elements,
  // valid until the command's pool mark is popped.
  CGeoRef m_movedRefs;
  CGeoRef m_keptRefs;

  // The turn and move a part of a piece takes (types 1 to 10, read from a, b, c and
  // the move fields below): turned by m_turnAngle about *from, then moved with it to
  // *to. 1 (outputs untouched) for an empty input or a move too short to make.
  int16_t ComputeMoveTransform(int16_t type, CGeoRef a, CGeoRef b, CGeoRef c, FPoint* from, FPoint* to);
  // Each record of eight floats (four corners) drawn as four lines: 1-2, 3-4, 1-3 and
  // 2-4, in the colour `mode` names (0 erases the preview drawn before).
  static void DrawQuadOutlines(CElementPainter* painter, const float* records, int16_t count, int16_t mode);

  float m_moveDistance = 0;   // first distance (or angle) of the move
  float m_moveDistance2 = 0;  // second distance (type 10: at the far end)
  CGeoRef m_pairRef;          // the two points of types 1 and 8
  float m_turnAngle = 0;      // degrees counter-clockwise, set by ComputeMoveTransform
};

// One size's picks of the ratio dart move: darts and slash lines with their ratios.
struct CDartMoveRecord {
  static constexpr int16_t kMaxEntries = 20;
  static constexpr int16_t kMaxDarts = 10;
  // outerA, innerA, outerB, innerB: a dart's first leg's outer end, the apex, the
  // second leg's outer end, the apex; a slash line's outer and inner end twice.
  struct Entry {
    FPoint outerA, innerA, outerB, innerB;
  };
  int16_t entryCount = 0;
  float ratioSum = 0;
  int16_t dartCount = 0;
  Entry entries[kMaxEntries] = {};
  int16_t dartIndex[kMaxDarts] = {};
  float ratios[kMaxEntries] = {};
  FPoint origins[kMaxEntries][2] = {};  // outerA and innerA as picked
  // The picked element of each entry (a dart's first leg); the slot after the last
  // entry holds the last dart's second leg, so a full record needs one more.
  CGeoRef elements[kMaxEntries + 1] = {};
};

// The options of one dart as the dart settings record gives them.
struct DartOptions {
  int16_t type = 1;       // 1 straight legs, 2 curved inward, 3 curved outward
  int16_t truing = 1;     // 2: legs trued to equal length (types 2 and 3 always)
  int16_t order = 1;      // 1 no fold line; 2 fold line, start side first; 3 end side first
  int16_t mark = 1;       // other than 1: a mark point on the dart's centre
  int16_t keep = 2;       // 1: the legs are removed afterwards
  int16_t notches = 1;    // 2: a notch at each leg foot
  int16_t spreading = 1;  // 2 two-way, else one-way
  int16_t direction = 1;  // 1 horizontal, 2 vertical, 3 along the element
};

class CPatternToolCore : public CPatternToolBase {
 public:
  // The ratio move for the current size from its record. 0 when moved; 1 (record and
  // pattern as they were) when it could not be.
  int16_t MoveDartByRatio(CToolController& c, CGeoRef outline);
  // The moves to a first line and division lines (mode 3 drawn at equal steps, mode
  // 4 picked) for the current size; picks are that size's. 0 when moved, else 1.
  int16_t MoveDartToLines(CToolController& c, int16_t mode, CGeoRef* picks);

  // One record per size of the size list, in its order; empty until the first pick
  // of a ratio move resets it.
  std::vector<CDartMoveRecord> m_dartTable;
  // The pleats' side of each pleat line: 1, -1, 0, or the line's kind; the first
  // entry carries the side of the line being built.
  std::vector<int16_t> m_sideTable;
  // One dart cut into the outline element T names (T carries the dart point) at the
  // centre line C, of width *w, opening near x. On success T becomes the two new
  // outline parts and C the two legs (and the mark point's reference), in the
  // order's sequence; the result is the fold line's (empty without one, and on
  // refusal, when T and C stay as they were). markPair: the mark's distance from
  // the apex and its marker size.
  CGeoRef BuildDartInPlace(CToolController& c, const DartOptions& o, CGeoRef* t, CGeoRef* cl, const float* w,
                           const float markPair[2], FPoint x);
  // The dart built in place, then its outline parts stretched back to the lengths the
  // dart took (exactly so for straight parts) and the neighbours at the element's
  // ends following: both ends (two-way) or the end away from the fixed-side point s.
  // T and C as BuildDartInPlace leaves them. 0.
  int16_t BuildSpreadDart(CToolController& c, const DartOptions& o, CGeoRef* t, CGeoRef* cl, FPoint s,
                          const float* w, const float markPair[2], FPoint x);
  // The seam across a new dart made smooth: record holds the seam (its two parts at
  // the dart), the legs and the apex; the dart is closed, the seam replaced by a
  // smooth curve through nine points and cut again at the legs, the dart opened
  // again. The first two references become the new seam parts and legs. 0.
  int16_t SmoothNewDartSeam(CToolController& c, CGeoRef record[3]);
  // The seam across the darts between its picked parts made smooth, for the current
  // size: picks[0] the seam parts in seam order (at most kMaxSmoothDarts darts between
  // them), picks[2] the point count (3 at least). Step 1 closes the darts and shows
  // them, step 2 shows the smooth seam and gives it through *curve, step 3 builds it
  // (a smooth curve in *curve lends it its shape): the parts and legs replaced. 0, or
  // 1 with nothing changed.
  static constexpr int kMaxSmoothDarts = 4;
  int16_t SmoothDartSeam(CToolController& c, int16_t step, CGeoRef* picks, CGeoRef* curve);
  // The fold line of a dart (two legs) whose legs each meet one other element at
  // their outer ends; empty when the dart does not qualify. The centre line's tag
  // through *centre.
  CGeoRef MakeDartFoldLine(CToolController& c, CGeoRef dart, CGeoRef* centre = nullptr);
};

// The operations the command groups call are virtual, so that a test can stand in
// for the tool and see what a group hands it.
class CPatternTool : public CPatternToolCore {
 public:
  // Pleats: modes 1 to 3 open the piece along pleat lines ("$$11201"), 4 the
  // dart-like pleat, 5 stitched fold lines with marks. 0 when something was built.
  virtual int16_t MakePleat(CToolController& c, int16_t mode, CGeoRef* refs);
  // One pleat line of one size (modes 1 to 3): block = outline selection, pleat line,
  // two working references, direction reference, second reference point. 1 when its
  // inputs are missing.
  int16_t BuildPleatOnLine(CToolController& c, int16_t mode, CGeoRef* block);
  // A pick of the ratio dart move for the current size: mode 1 resets the records,
  // 2 takes a dart (slot 2, ratio slot 3), 3 a slash line (slot 5, ratio slot 6).
  int16_t AddDartMovePick(CToolController& c, int16_t mode, CGeoRef* refs);
  // The dart moves for every size: mode 1 by ratio, 3 by equal division, 4 to given
  // lines. 0 when at least one size moved.
  virtual int16_t MoveDart(CToolController& c, int16_t mode, CGeoRef* refs);
  // The dart smoothing in every size: slot 1 the seam parts, slot 3 the point count,
  // slot 7 the adjusted seam's points (used when three or more). 1 when a size cannot
  // be smoothed (the sizes before are then taken back).
  virtual int16_t SmoothDarts(CToolController& c, CGeoRef* refs);

  static constexpr int kMaxDistances = 10;
  static constexpr size_t kDartRecordSize = 310;

  // Darts from the 310-byte settings record at the picked centre lines, in every size
  // ("$$11206", "$$11248"; "$$11250" with `extended`: the width in the display unit,
  // the centre lines drawn first when asked, mirrored legs). 1 when nothing was built
  // or a size had no centre line (the sizes before are then taken back).
  virtual int16_t MakeDart(CToolController& c, const uint8_t* record, CGeoRef* refs, bool extended = false);
  // The dart centre lines drawn first, one per size: a line of the typed length (the
  // display unit) from the first picked point toward the second, or upright on the
  // element the first point was picked on and ending there. 1 when no size has one.
  static int16_t MakeDartLines(CToolController& c, bool perpendicular, const CGeoRef& points,
                               const std::string& text, CGeoRef* out);
  // The fold line of each picked dart in every size. 0.
  virtual int16_t AddDartFoldLine(CToolController& c, CGeoRef* refs);
  // A dart of typed width (slot 1) opened at the outline point toward the apex (slot
  // 0's two points): the two elements meeting there keep their far ends and the
  // distance to them; mirrored copies by the symmetry reference. 1 when a size lacks
  // the two points (the sizes before keep their darts).
  virtual int16_t MakePivotDart(CToolController& c, CGeoRef* refs);

  static constexpr size_t kNotchRecordSize = 4878;

  // Element notch matching (mode 1, "$$11601") and sleeve notch matching (mode 3,
  // "$$11603"). 0.
  virtual int16_t MatchNotches(CToolController& c, int16_t mode, CGeoRef* refs);
  // Notch modify (mode 1, "$$11604") and notch replace (mode 2, "$$11608"); 1 when the
  // parameter file is missing.
  virtual int16_t ModifyNotches(CToolController& c, int16_t mode, CGeoRef* refs);
  // The picked notches deleted with what hangs on them. 0.
  virtual int16_t DeleteNotches(CToolController& c, CGeoRef* refs);
  // Mode 14 the notch at a picked point, 12 the cut notch at corners, 13 the element
  // cut notch; other modes 0 and nothing done.
  virtual int16_t MakeNotchByKind(CToolController& c, int16_t mode, CGeoRef* refs);
  int16_t MakeNotch(CToolController& c, CGeoRef* refs);
  int16_t MakeCutNotch(CToolController& c, CGeoRef* refs);
  int16_t MakeElementCutNotch(CToolController& c, CGeoRef* refs);
  // The notch (type 37) placed again on its graded element: selector 0 all, 1 the
  // point, 2 the outline mark, 3 the cut-line mark. 1 when its distance no longer
  // fits on the element.
  int16_t RefitNotch(CToolController& c, int16_t selector, CShape& notch);
  // The notch modify record filled from the notches on the picked element, for every
  // shown checked size; 1 (record untouched) for an empty pick.
  int16_t LoadNotchModifyRecord(CToolController& c, CGeoRef picked, uint8_t* record);

  // The tailored collar with its lapel on a front ("$$11281", 486 bytes): refs[0] the
  // shoulder line from the side neck point, refs[1] the centre-front line, refs[2] the
  // level point. Mode 1: one component per size of the loop, an empty one where the
  // size cannot be built; mode 0: the preview elements of the first size. Empty when
  // the parameter file is missing.
  virtual CGeoRef MakeCollar(CToolController& c, int16_t mode, CGeoRef* refs);
  // The two-piece sleeve from the halves of a one-piece sleeve's cap ("$$11282", 242
  // bytes): refs[0] and refs[1] the halves meeting at the cap top, refs[2] where the
  // new cap top goes. Results as MakeCollar's.
  virtual CGeoRef ConvertSleeve(CToolController& c, int16_t mode, CGeoRef* refs);
  static constexpr size_t kCollarRecordSize = 486;
  static constexpr size_t kSleeveRecordSize = 242;
  // Length text `index` of a record of 24-byte texts, in centimetres.
  static float DraftLength(const uint8_t* texts, int index);
  // A draft of three inputs (picked elements as each size has them) from a record.
  using SizeDraft = CGeoRef (*)(bool preview, const CParRecord& record, const CGeoRef* inputs);
  // The draft in every size of the loop, one component each (empty where the draft
  // fails, so that later sizes keep their places); mode 0 the first size's elements
  // alone. Empty when record `file` of `size` bytes cannot be read.
  static CGeoRef DraftInSizes(CToolController& c, int16_t mode, int32_t file, size_t size, CGeoRef* refs,
                              SizeDraft draft);

  // One size's inputs of a split: the elements to split, the cut element (the cut
  // line; the two guide lines of variant 3; the picked cut lines of variant 4), the
  // point whose side opens, the two-point move or angle element (split (O) modes 1
  // and 6), the number of cut lines between the guide lines and the two values' signs.
  struct SplitInput {
    CGeoRef elements;
    CGeoRef cuts;
    CGeoRef side;
    CGeoRef pair;
    int16_t count = 0;
    float factors[2] = {1, 1};
  };
  // Split (O) ("$$11251", modes 1 to 6) and split (G) ("$$11227", cut lines between
  // two guide lines or picked) in every size. 0 when every size was split; 1 when a
  // size could not be, and then no size keeps a change.
  virtual int16_t SplitOpen(CToolController& c, CGeoRef* refs);
  virtual int16_t SplitGroup(CToolController& c, CGeoRef* refs);
  // One size's split: variant 1 one cut line, 3 `count` cut lines laid evenly between
  // the guide lines (added to the pattern), 4 the picked cut lines; each cut opens with
  // the move type of ComputeMoveTransform from the value texts (lengths in the
  // display unit, angles in plain degrees), later cuts on what the earlier ones
  // moved. 1 when it stopped; nothing is changed when the inputs are refused.
  int16_t SplitAlongCuts(CToolController& c, int16_t variant, int16_t moveType, const SplitInput& in,
                         const std::string& first, const std::string& second);
  // The piece-attribute elements (type 36) among the elements deleted with what
  // hangs on them: an opened piece gets new ones.
  void DeletePieceInfo(CToolController& c, CGeoRef elements);

  // The spread picks of the current size: mode 0 resets them (the lists made anew at
  // the first size of the size list), 1 and 2 add a batch: the elements picked in
  // slot mode + 2, each with the parameter element of slot mode + 3. 0.
  int16_t AddSpreadPicks(CToolController& c, int16_t mode, CGeoRef* refs);
  // The slash-and-spread in every size: mode 1 keeps the base line's length, mode 2
  // the distance of its far end from the edge line. refs: the elements, the base
  // line, (mode 2) the edge line; the slash lines and their amounts are each size's
  // spread picks (AddSpreadPicks). 0 when every size was spread; 1 when one could not
  // be, and then no size is.
  virtual int16_t Spread(CToolController& c, int16_t mode, CGeoRef* refs);
  // One size of the spread (target piece i of the loop, its id `piece`) from the
  // current size's picks. 1, the pattern unchanged, when the inputs are refused or the
  // strips do not converge.
  int16_t SpreadSize(CToolController& c, int16_t mode, CGeoRef* refs, int i, int32_t piece);
  // A slash line of the spread with its amount and where it crosses the base line.
  struct SlashLine {
    CGeoRef line;
    float amount = 0;
    float key = 0;
  };
  // The slash lines sorted by their crossing with the base line from the end nearer
  // `ref`; *nearEnd and *farEnd the base line's ends. 1 (ends unset) when a slash
  // line does not meet the base line.
  static int16_t OrderSlashLines(CGeoRef base, FPoint ref, std::vector<SlashLine>& lines, FPoint* nearEnd,
                                 FPoint* farEnd);
  // Per size of the size list (its order): the slash lines picked so far, and a
  // composite of the amount element of each.
  std::vector<CGeoRef> m_spreadPicks;
  std::vector<CGeoRef> m_spreadParams;

  // The distance list of a "$$11601"/"$$11604" record for the current size (column
  // `column` of the size table): running sums, with the ends added.
  std::vector<float> NotchDistances(CToolController& c, const uint8_t* record, int column);
};

extern CPatternTool g_patternTool;
