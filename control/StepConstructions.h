// Constructions inside execute steps: the notch passes and their records, and the
// corner treatment of the seam allowance steps.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/UnitSetting.h"

#include "control/DesignController.h"
#include "control/ParamBranches.h"

// A corner of the seam allowance: the edge's element number, the corner kind and its
// values, and for kind 12 a further element (negated by the record's switch).
struct CornerEntry {
  int32_t element = 0;
  int16_t kind = 0;
  float first = 0;
  float second = 0;
  int32_t further = 0;
};
// The piece tool's two corner tables, the start side (0) and the end side (1).
struct CornerTables {
  static constexpr size_t kRoom = 100;
  std::vector<CornerEntry> side[2];
};
// The corner kinds whose first value lies inside the 86-byte corner record.
inline constexpr int16_t kCornerKindFirst = 1;
inline constexpr int16_t kCornerKindLast = 20;
// Sets the corner of `element` on `side` from the corner record: found or appended.
// false (nothing changed) for a kind outside the record or a full table.
bool SetCornerEntry(CornerTables& tables, int side, int32_t element, const CParRecord& record,
                    int32_t furtherElement);

// The defaults of a new notch record (4878 bytes): words 0 and 1 set to 1.
void NotchRecordDefaults(CParRecord& record);
// The sleeve notch lengths record (220 bytes) with its defaults.
void SleeveNotchDefaults(CParRecord& record);

// A seam allowance's widths at an edge's start and end.
struct SeamWidths {
  float start = 0;
  float end = 0;
};

// What the construction steps need from the tools above.
class CConstructionPort {
 public:
  virtual ~CConstructionPort() = default;
  // The total length of a reference (sum of its components' lengths).
  virtual float Length(const CGeoRef& r) = 0;
  // The notch record applied to reference 1 by the pattern tool.
  virtual void ApplyNotchRecord(CToolController& c, const CGeoRef& first, CParRecord& record) = 0;
  // The edge and side (0 start, 1 end) of the outline a corner point belongs to;
  // false when it lies on none.
  virtual bool LocateCorner(const CGeoRef& corner, int32_t* element, int* side) = 0;
  // The further element of a kind-12 corner: the element of the reference edge the
  // script picked for it (0 when none).
  virtual int32_t FurtherElement(CToolController& c, const CGeoRef& reference) = 0;
  // The piece tool applies the allowance with its corner tables and finishes the piece.
  virtual void FinishSeamAllowance(CToolController& c, const CornerTables& corners) = 0;
  // The edge of the chained outline a picked point lies on (its element number and
  // end points); false when on none.
  virtual bool EdgeAt(const CGeoRef& /*point*/, int32_t* /*element*/, FPoint* /*start*/, FPoint* /*end*/) { return false; }
  // The piece tool's width list takes an edge's pair; on the base size the allowance
  // is then applied (mode 1).
  virtual void AddEdgeWidths(int32_t /*element*/, SeamWidths /*widths*/) {}
  virtual void ApplySeamAllowance(CToolController& /*c*/, int16_t /*mode*/) {}
  // The piece tool made ready for a new piece, and its edge list: element numbers in
  // the outline's order, negative for an edge walked from its end.
  virtual void PreparePieceTool(CToolController& /*c*/) {}
  virtual void SetEdgeList(const std::vector<int32_t>& /*edges*/) {}
};

// The outline of a reference's lines, arcs and curves (outline links left out),
// chained end to end: element numbers, negative for an edge walked from its end.
std::vector<int32_t> ChainOutlineEdges(CToolController& c, CGeoRef reference);

class CNotchSteps : public CStepFamily {
 public:
  explicit CNotchSteps(CConstructionPort* port = nullptr) : m_port(port) {}
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;

 private:
  CConstructionPort* m_port;
};

// The seam allowance (11801): 1 the outline's edges, 2 the widths per edge, 3 the
// record's choice, 4 the corners; and the net pattern (11817): 1 the allowance taken
// back, 2 and 3 the widths of picked edges kept as the step references of steps 5
// and 6. Every sub-action first makes the size it works in current.
class CSeamAllowanceSteps : public CStepFamily {
 public:
  explicit CSeamAllowanceSteps(CConstructionPort* port = nullptr) : m_port(port) {}
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;
  const CornerTables& Corners() const { return m_corners; }
  const std::vector<int32_t>& ThirdList() const { return m_third; }
  // Forgets the edges that have their widths (a new piece).
  void Reset() { m_widthEdges.clear(); m_corners = CornerTables{}; m_third.clear(); }

 private:
  // A picked position, the edge it lies on and the widths typed for it.
  struct PickedWidth {
    FPoint at;
    int32_t element;
    SeamWidths widths;
  };
  void EdgeWidths(CDesignController& c, CGeoRef* refs, std::vector<PickedWidth>& added);
  StepAnswer Outline(CDesignController& c, int16_t action, CGeoRef* refs);
  StepAnswer NetWidths(CDesignController& c, CGeoRef* refs);
  std::vector<int32_t> m_widthEdges;
  CConstructionPort* m_port;
  CornerTables m_corners;
  std::vector<int32_t> m_third;
};

// What the special-element steps need from the view and the pattern data.
class CSpecialElementPort {
 public:
  virtual ~CSpecialElementPort() = default;
  // The special element a component names as a polyline (kind 8); empty when none.
  virtual CGeoRef SpecialPolyline(const CGeoRef& component) = 0;
  // The script's rubber band started at a world point (the cursor moved there).
  virtual void StartRubberBand(CDesignController& c, FPoint world, int16_t kind) = 0;
  // The feedback element erased (draw mode -1) or drawn (draw mode -2).
  virtual void EraseFeedback(CDesignController& c, const CGeoRef& element) = 0;
  virtual void DrawFeedback(CDesignController& c, const CGeoRef& element) = 0;
  // The element mirrored in place about the line through a and b.
  virtual void MirrorInPlace(const CGeoRef& element, FPoint a, FPoint b) = 0;
};

// Special elements mirrored as one (14111, 14112): sub-action 1 gathers them as the
// dragged feedback, sub-action 2 mirrors them about a vertical (Ctrl) or horizontal
// (Shift) axis through their centre.
class CSpecialMirrorSteps : public CStepFamily {
 public:
  explicit CSpecialMirrorSteps(CSpecialElementPort* port = nullptr) : m_port(port) {}
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;

 private:
  CSpecialElementPort* m_port;
};

// The grading direction marker: eight lines about the grade point p for the marker
// size s (the world length of 80 device pixels), turned by `degrees` about p.
struct MarkerLine {
  FPoint from, to;
};
void DirectionMarkerLines(FPoint p, float s, float degrees, MarkerLine out[8]);

// Projection tags (10803, 10807, 11232): each component of the source becomes a
// point tagged by its position along the element; the composite is recorded.
class CProjectionTagSteps : public CStepFamily {
 public:
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;
};

// The 1-based position of the drawing state's current size in the applied sizes
// off the base size; 0 on the base size (or when the size is not applied).
int SizePosition(CDesignController& c);

// The pattern tool's step routines the per-size steps call; each answers 0 for done.
class CPatternToolPort {
 public:
  virtual ~CPatternToolPort() = default;
  virtual int16_t Step11204(CDesignController& c, int16_t which, CGeoRef* refs) = 0;
  virtual int16_t Step11211(CDesignController& c, int16_t mode, int16_t sub, CGeoRef* refs) = 0;
  virtual int16_t Step11214(CDesignController& c, int16_t sub, CGeoRef* refs) = 0;
  // The construction record of the current step updated or made (codes -6 and -4).
  virtual void RecordConstruction(CDesignController& c) = 0;
};

// Pattern-tool steps over the sizes (11204, 11205, 11211, 11214): off the base size
// the named references are narrowed to the current size's component.
class CPatternPerSizeSteps : public CStepFamily {
 public:
  explicit CPatternPerSizeSteps(CPatternToolPort* tool = nullptr) : m_tool(tool) {}
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;

 private:
  CPatternToolPort* m_tool;
};

class CKeyInBarPort;

// What the grading direction marker needs from the view, the pattern and the bar.
class CMarkerPort {
 public:
  virtual ~CMarkerPort() = default;
  // The world length of `pixels` device pixels of the view.
  virtual float WorldLength(CDesignController& c, int pixels) = 0;
  // The position of the grade point a component is tagged with (attached points
  // through their host); false when it names none.
  virtual bool GradePoint(const CGeoRef& component, FPoint* p) = 0;
  // The rubber band a line from a to b (world points), the cursor moved to b.
  virtual void StartRubberLine(CDesignController& c, FPoint a, FPoint b) = 0;
  // The element drawn in inverting mode (drawn twice, it is gone).
  virtual void DrawInverted(CDesignController& c, const CGeoRef& element) = 0;
  // The key-in bar's direction value (radians) and the world box it repaints,
  // grown by 5 device pixels on every side.
  virtual void SetDirection(float radians) = 0;
  virtual void SetRepaintBox(CDesignController& c, FPoint low, FPoint high, int growPixels) = 0;
};

// The grading direction marker (14003): sub-action 1 draws it at the grade point (the
// first component of the pick that names one),
// sub-action 2 turns it toward the pointer and hands the direction to the key-in bar.
class CGradingDirectionSteps : public CStepFamily {
 public:
  CGradingDirectionSteps(CMarkerPort* port, CKeyInBarPort* bar) : m_port(port), m_bar(bar) {}
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;

 private:
  CMarkerPort* m_port;
  CKeyInBarPort* m_bar;
};

// The widths typed for an edge: "a/b" gives the start width a and the end width b,
// a text without "/" one width for both. A part holding none of "[", "*" and "/" is
// a number in the display unit (converted to centimetres); any other part is
// evaluated by `formula`, unconverted.
SeamWidths ParseSeamWidths(const std::string& text, const CUnitSetting& units,
                           const std::function<float(const std::string&)>& formula);
// A pair of widths as the history keeps it: both in the display unit, "start/end",
// or one when they are equal.
std::string SeamWidthText(SeamWidths widths);
// The typed pair in the edge's running direction: exchanged when the picked point
// lies nearer the edge's end than its start, or exactly as near.
SeamWidths OrderSeamWidths(SeamWidths typed, float toStart, float toEnd);

// What moving a point of a special element needs from the pattern and the view.
class CSpecialPointsPort {
 public:
  virtual ~CSpecialPointsPort() = default;
  // The chain points of a special element; false when it has none.
  virtual bool SpecialPoints(int32_t number, std::vector<FPoint>& points) = 0;
  virtual void DrawSpecialElement(CDesignController& c, int32_t number, int16_t mode) = 0;
  virtual bool CurrentPieceShown(CDesignController& c) = 0;
  // The script's stored curves drawn (1) or erased (-1) as feedback.
  virtual void DrawStoredCurves(CDesignController& c, int16_t mode) = 0;
};

// The index of the point nearest to p (the first of equal distances); -1 when none.
int NearestPointIndex(const FPoint* points, int count, FPoint p);

// A point of a special element moved (14104): sub-action 1 stores its chain as the
// script's polyline, sub-action 2 moves the stored point nearest to reference 3 to
// the point of reference 4.
class CSpecialPointMoveSteps : public CStepFamily {
 public:
  explicit CSpecialPointMoveSteps(CSpecialPointsPort* port = nullptr) : m_port(port) {}
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;

 private:
  CSpecialPointsPort* m_port;
};

// The joining curve between two picked elements (10806): both are cut or extended
// to their corner and joined by the engine's fillet arc through a guide point, which
// becomes the result reference, drawn but not stored. Sub-action 1 takes the guide
// from reference 2; any other the point a typed distance (reference 5) along the
// first element from the corner, replacing the curve drawn before (a distance below
// 0.001 keeps it and takes the alternative step).
class CJoiningCurveSteps : public CStepFamily {
 public:
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;
};

class CPickPort;

// What the presence check over the sizes needs from the view: one size's piece shown
// alone and repainted at once, the view drawn again once the message was answered,
// the shown pieces put back, and the view the pick loop waits on.
class CPresencePort {
 public:
  virtual ~CPresencePort() = default;
  virtual void ShowOnlyPiece(CDesignController& c, int32_t pieceId) = 0;
  virtual void RedrawView(CDesignController& c) = 0;
  virtual void RestoreShownPieces(CDesignController& c) = 0;
  virtual CPickPort& PickView() = 0;
};

// The element of step 1 present in every applied size (10841): a size that lacks a
// listed element (missing, empty or invalid there) shows its piece alone, says so
// (text 10287) and waits for the element picked in it. The step-1 reference becomes
// the tagged points of the listed elements, recorded for the history.
class CPresenceSteps : public CStepFamily {
 public:
  explicit CPresenceSteps(CPresencePort* port = nullptr) : m_port(port) {}
  StepAnswer RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) override;

 private:
  CPresencePort* m_port;
};
