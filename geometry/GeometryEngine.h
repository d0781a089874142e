// CGeometryEngine (g_geometry): the pool of 16-byte cells, element references
// (CGeoRef), the mark stack, and the operations that make, expand and copy elements.
//
// Cells are numbered from 1; a reference names a kind and the first cell of its run.
// Lengths are centimetres, angles degrees counter-clockwise, y up. The engine reports
// no errors: an unusable input answers the all-zero reference.
#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <unordered_set>
#include <vector>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/FPoint.h"

struct ArcRecord;
class CEngineModelPort;
class CElementPainter;
class CPatternData;
class CShape;

// An element reference: 16 bytes, copied freely, owning nothing.
struct CGeoRef {
  int16_t kind = 0;
  uint16_t flags = 0;
  int32_t aux = 0;
  int32_t poolIndex = 0;
  uint16_t count = 0;
  uint16_t unused = 0;

  int16_t GetKind() const { return kind; }
  uint16_t GetFlags() const { return flags; }
  int32_t GetAux() const { return aux; }
  int32_t GetPoolIndex() const { return poolIndex; }
  uint16_t GetCount() const { return count; }
  void SetFlags(uint16_t f) { flags = f; }
  // Kind, flags, aux, pool index and count word; the last 16 bits are not compared.
  bool IsEqual(const CGeoRef& o) const {
    return kind == o.kind && flags == o.flags && aux == o.aux && poolIndex == o.poolIndex &&
           count == o.count;
  }
  bool IsEmpty() const { return kind == kRefEmpty; }
};
static_assert(sizeof(CGeoRef) == 16, "a reference fills one cell");

std::ostream& operator<<(std::ostream& os, const CGeoRef& r);

// One cell of the pool.
struct GeoCell {
  unsigned char bytes[16];
};
static_assert(sizeof(GeoCell) == 16, "cells are 16 bytes");

// Pool access modes.
enum : int16_t {
  kPoolRead = 1,
  kPoolWrite = 2,
  kPoolAppend = 3,
  kPoolClear = 4,
  kPoolCount = 5,
};

// Mark stack modes.
enum : int16_t {
  kMarkCreate = 0,
  kMarkPush = 1,
  kMarkPop = 2,
  kMarkFree = -1,
};

constexpr int kMarkSlots = 50;         // slot 0 unused; marks nest up to 49 deep
constexpr int32_t kPoolStep = 65536;   // storage grows in steps of this many bytes
constexpr int32_t kDonePointRoom = 1024;


// An element's expansion (CGeometryEngine::Expand), as ExpandElement gives it, whose
// arrays are freed with it. It keeps its room from one expansion to the next: a
// small element is expanded into room it holds itself, a larger one into a heap
// block it keeps and reuses, so one CExpansion used for element after element
// allocates nothing once its room has grown. `counts` and `points` stay valid until
// the next Expand into it or its end; arrays a caller puts there are freed as before.
struct CExpansion {
  int16_t kind = 0;
  void* counts = nullptr;
  float* points = nullptr;
  CExpansion() = default;
  CExpansion(const CExpansion&) = delete;
  CExpansion& operator=(const CExpansion&) = delete;
  ~CExpansion();
  bool HasArrays() const { return counts != nullptr && points != nullptr; }
  FPoint First() const { return points != nullptr ? FPoint{points[0], points[1]} : FPoint{}; }
  int16_t CountWord() const { return counts != nullptr ? *static_cast<const int16_t*>(counts) : 0; }

  // Zeroed room of at least `bytes` for the counts or the points of the next
  // expansion; null when a larger block cannot be had.
  void* CountRoom(size_t bytes);
  float* PointRoom(size_t bytes);
  // Frees the arrays that are not its own room and empties both pointers.
  void DropArrays();

 private:
  bool Owns(const void* p) const {
    return p == m_countRoom || p == m_pointRoom || p == m_countHeap || p == m_pointHeap;
  }
  // A count word, or the smaller records; a point, a line, an arc or a curve of up
  // to 31 points with its trim cell.
  alignas(16) unsigned char m_countRoom[16];
  alignas(16) float m_pointRoom[64];
  void* m_countHeap = nullptr;
  size_t m_countHeapBytes = 0;
  float* m_pointHeap = nullptr;
  size_t m_pointHeapBytes = 0;
};

class CGeometryEngine {
 public:
  CGeometryEngine();
  CGeometryEngine(const CGeometryEngine&) = delete;
  CGeometryEngine& operator=(const CGeometryEngine&) = delete;
  virtual ~CGeometryEngine();

  // ---- pool, marks, commit mode

  // Mode 1 read, 2 write, 3 append (index receives the first new cell), 4 clear,
  // 5 count (index receives the cell count). The first cell touched is
  // index + offset - 1. Mode 1 answers n x 16, mode 3 the new cell count. When the
  // storage cannot grow to hold the cells, nothing is copied: a write is dropped, an
  // append adds nothing and sets the index to 0 (answer 0). Reads beyond the storage
  // give zeros and do not grow it.
  int32_t PoolAccess(int16_t mode, int32_t* index, int16_t offset, void* buffer, uint16_t n);
  // 0 create, 1 push, 2 pop (releases every cell appended since the push), -1 free.
  void PoolMark(int16_t mode);
  int16_t SetCommitMode(int16_t mode) { return m_commitMode = mode; }
  int16_t GetCommitMode() const { return m_commitMode; }

  int32_t GetCellCount() const { return m_cellCount; }
  int32_t GetCapacity() const { return m_capacity; }
  int16_t GetMarkDepth() const { return m_markDepth; }

  static CGeoRef MakeRef(int16_t kind, int32_t aux, uint16_t count, int32_t poolIndex);
  // The count word for kinds 59 and 159, else 1 for a nonzero kind, 0 for kind 0.
  static uint16_t GetComponentCount(const CGeoRef& r);

  // Appends n cells; the number of the first, or 0 when the storage cannot grow.
  int32_t AppendCells(const void* cells, int32_t n);
  // Reads and writes raw cells (cell numbers from 1); reads outside the storage
  // give zeros, writes grow it (and are dropped when it cannot grow).
  void ReadCells(int32_t first, void* out, int32_t n);
  void WriteCells(int32_t first, const void* cells, int32_t n);
  // Typed views of single cells.
  FPoint ReadPointCell(int32_t index);
  void WritePointCell(int32_t index, const FPoint& p);
  CGeoRef ReadRefCell(int32_t index);
  // The point a point reference names (kind 1); (0, 0) for other references.
  FPoint PointOf(const CGeoRef& pointRef);

  // Done-point storage: pool indexes of point cells already moved by the current
  // operation, so that shared point cells move once.
  const int32_t* GetDonePoints() const { return m_donePoints; }
  int32_t GetDonePointCount() const { return m_donePointCount; }
  int32_t GetDonePointCapacity() const { return m_donePointCapacity; }
  void SetDonePointCount(int32_t n);
  // Element id lists of multi-size insertion.
  CIntArray& GetElementIdList() { return m_elementIds; }

  // ---- making elements

  CGeoRef MakePoint(const float* x, const float* y);
  CGeoRef MakeText(const char* text, int16_t length);
  CGeoRef MakeLine(CGeoRef start, CGeoRef end);
  CGeoRef MakeLineXY(const float* x1, const float* y1, const float* x2, const float* y2);
  CGeoRef MakeLineFromPoints(int16_t mode, CGeoRef a, CGeoRef b);
  CGeoRef LinkPointsWithLines(CGeoRef points);
  CGeoRef MakeArcThroughPoints(CGeoRef start, CGeoRef middle, CGeoRef end);
  // Kind 1: a point (x, y); 2: a SegmentRecord; 3: an ArcRecord.
  CGeoRef MakeSimpleElement(int16_t kind, const float* array);
  // Mode 1: parameter is a float radius; 2: a CGeoRef on the circle; 3 and above: a
  // CGeoRef at the other end of a diameter.
  CGeoRef MakeCircle(int16_t mode, const CGeoRef* centre, const void* parameter);
  CGeoRef MakeCurve(const float* points, int16_t n);
  CGeoRef MakeCurveFromPoints(CGeoRef points);
  // The inverse of ExpandElement: counts are 16-bit words, or the record block for
  // the record kinds.
  CGeoRef MakeElement(int16_t kind, const void* counts, const float* points);
  // |mode| 1: kind 54 (mode -1 leaves both point cells zero); |mode| 2: kind 55.
  CGeoRef MakeTaggedPoint(int16_t mode, const FPoint* q, const FPoint* p, uint16_t count,
                          int32_t aux, int32_t elementId, const char* text);

  // ---- expansion, components, tags

  // Frees *counts and *points, then stores fresh AllocMem arrays (the caller frees
  // them with FreeMem) and the reported kind. Arrays stay null when the element has
  // no geometry (a tagged point whose element is missing reports 54).
  void ExpandElement(CGeoRef r, int16_t* kind, void** counts, float** points);
  // ExpandElement into x's own room (see CExpansion): the arrays x held before are
  // gone, as with ExpandElement.
  void Expand(CGeoRef r, CExpansion& x);
  CGeoRef GetComponents(CGeoRef r, uint16_t from, uint16_t to);
  // Text length + 1 for a plain text, else the kind; buffer of at least 256 bytes.
  int16_t GetText(CGeoRef r, char* buffer, int16_t* length);
  CGeoRef AppendElement(CGeoRef a, CGeoRef b);
  CGeoRef MakeComposite(CGeoRef head, const CGeoRef* list, int16_t count);
  CGeoRef MakeCompositeFromArray(const CGeoRef* list, int16_t count);
  CGeoRef JoinElements(CGeoRef head, const CGeoRef* list, int16_t count);
  CGeoRef MakeLinesFromPointChains(CGeoRef chains);
  CGeoRef MergeTaggedPoints(CGeoRef accumulated, CGeoRef add);
  // Mode 1 starts, 2 adds *ref, 3 stores the composite so far into *ref.
  void CollectIntoComposite(int16_t mode, CGeoRef* ref, int16_t* fill, int16_t capacity,
                            CGeoRef* buffer, CGeoRef* accumulated);
  // The packed element id of a tagged point (0 when it is none); the container
  // through *pattern (null when its handle is unknown).
  int32_t GetTagPoint(CGeoRef r, CPatternData** pattern, int32_t* elementId);
  int16_t GetTagText(CGeoRef r, char* buffer);
  int GetTagIds(CGeoRef r, CIntArray& list);
  // The sum of the components' lengths into *out; 1 (out untouched) for kind 0.
  int16_t GetTotalLength(CGeoRef r, float* out);
  void ReadElementCells(CGeoRef r, int16_t position, void* buffer, int16_t n);
  void SetComponent(CGeoRef r, int16_t position, const CGeoRef& value);

  // ---- copies and points on elements

  CGeoRef CloneElement(CGeoRef e);
  CGeoRef CloneComposite(CGeoRef e);
  bool IsSameGeometry(CGeoRef a, CGeoRef b);
  // An element made from the shape's geometry (all zero when it has none).
  CGeoRef MakeElementFromShape(const CShape& shape);
  // The element's geometry into the shape: 0, or 1 when it has none or the shape
  // refused it (the shape is then unchanged).
  int16_t StoreIntoShape(CGeoRef e, CShape& shape);
  CGeoRef GetStartPoint(CGeoRef e);
  CGeoRef MidPoint(CGeoRef e);
  // The point at distance t along e from its end nearer the reference point r
  // (e's first point when r is not a point).
  CGeoRef PointAtDistance(CGeoRef e, const float* t, CGeoRef r);
  void GetCurveEndSegments(CGeoRef e, CGeoRef* first, CGeoRef* last);

  // ---- intersections, sub-elements, outline points, lengths, tangents
  // -- intersections, outlines, lengths, tangents, sub-elements
  // Several solutions: the one nearest the reference element's first point (the
  // origin when it is not a point) wins. Point results are new point cells.

  // Mode 0 resets the done-point list; 1 turns the point cell about *centre by
  // *angle degrees and moves it by *target - *centre; 2 mirrors it in the axis line.
  // A cell already moved since the reset is left alone. Answers 0.
  int16_t TransformPointOnce(int16_t mode, CGeoRef point, const FPoint* centre = nullptr,
                             const float* angle = nullptr, const FPoint* target = nullptr,
                             const CGeoRef* axis = nullptr);
  CBoundBox GetBounds(CGeoRef e);
  // Stored lines and arcs give their own point cells; other kinds new point cells.
  int16_t GetEndPoints(CGeoRef e, CGeoRef* startRef, CGeoRef* endRef, FPoint* start, FPoint* end);
  // Lines as infinite lines, arcs as whole circles, curves with their run-on.
  CGeoRef Intersect(CGeoRef a, CGeoRef b, CGeoRef r);
  // Per element, mode 0 counts its extension, 1 only the element itself.
  CGeoRef IntersectExtended(int16_t modeA, CGeoRef a, int16_t modeB, CGeoRef b, CGeoRef r);
  CGeoRef ProjectPoint(CGeoRef e, CGeoRef p, CGeoRef r);
  // The line from P at right angles to E (to a curve's chord; from an arc's centre).
  CGeoRef PerpendicularLine(CGeoRef p, CGeoRef e);
  CGeoRef MakeTangentLine(CGeoRef a, CGeoRef hintA, CGeoRef b, CGeoRef hintB);
  // 1 left, -1 right (along an arc's stored sense: inside or outside), 0 otherwise.
  int16_t SideOfElement(CGeoRef a, CGeoRef p);
  // 0 when q lies on the expanded geometry; else a side code, 10 beyond its ends, or
  // the kind for kinds without a test.
  int16_t TestPointOnElement(const FPoint& q, int16_t kind, int16_t count, const float* geometry);
  // 0 outside, 1 inside, 2 on the polygon.
  int16_t ClassifyPointInPolygon(const CPointArray& polygon, CGeoRef e);

  // Components walked in order, each by its sense (negative: end to start); joints
  // once. Lines give their ends, arcs 41 to 5001 points, curves their course.
  void GetOutlinePoints(CGeoRef e, const int32_t* senses, CPointArray* out);
  uint8_t IsPointInOutline(CGeoRef p, CGeoRef outline, const int32_t* senses);
  // *list (AllocMem; freed on entry) receives the points of a line (two points as
  // data), an arc (3 to 45), a curve's course or a polyline's copy.
  int16_t GetPrimitivePoints(int16_t kind, const float* data, int16_t count, FPoint** list,
                             int16_t* pointCount);

  float GetLength(CGeoRef e);
  // Between two points; 0 unless both are points.
  float PointDistance(CGeoRef a, CGeoRef b);
  // Over the level-3 course of n control points (with their trim cell). Mode 1:
  // values[0] = length; 2: outPoints[i] at distance values[i] (modes 2 and 4 walk
  // from the end nearer ref); 3, 4: values[i] = distance of outPoints[i] along.
  int16_t MeasureAlongCurve(int16_t mode, const FPoint* points, int16_t n, const FPoint& ref,
                            float* values, int16_t k, FPoint* outPoints);
  float DistanceAlongElement(CGeoRef e, CGeoRef ref, CGeoRef target);
  // Mode 1 angle B-A-C counter-clockwise; 2 central angle of the chord *value on the
  // circle A-B; 3 direction A-B. Degrees.
  float MeasureAngle(int16_t mode, CGeoRef a, CGeoRef b, CGeoRef c, const float* value);
  // 1 when a stored arc runs counter-clockwise from its start point, else -1.
  int16_t GetArcDirection(CGeoRef e);
  // Lines joining points at n equal steps along A and along B, each measured from
  // the end nearer its reference point (n + 1 lines); the first and the last are left
  // out where an element of the current size already runs through both their ends.
  CGeoRef MakeConnectingLines(CEngineModelPort* context, CGeoRef a, CGeoRef refA, CGeoRef b, CGeoRef refB,
                              int16_t n);
  // A trimmed curve element becomes an untrimmed one of the same course, keeping the
  // control points that other elements of the piece pass through; update 1 stores it
  // in the pattern. The element's reference (all zero when it is missing or empty).
  CGeoRef FlattenCurve(CEngineModelPort* context, int32_t pieceId, int32_t number, int16_t update);

  // Tangent routines on plain coordinates (list indexes 1-based): 0 done, -1 none.
  int16_t FindSegmentOfPoint(const FPoint& p, const FPoint* list, int16_t n, const FPoint& r,
                             FPoint* out, int16_t* index);
  int16_t TangentPointFromPoint(const FPoint& p, const ArcRecord& circle, const FPoint& r, FPoint* out);
  int16_t TangentCircleCircle(const ArcRecord& c1, const FPoint& r1, const ArcRecord& c2,
                              const FPoint& r2, FPoint out[2]);
  int16_t TangentCircleCurve(const ArcRecord& circle, const FPoint& r1, const FPoint* list,
                             int16_t n, const FPoint& r2, FPoint out[2]);
  int16_t TangentCurveCurve(const FPoint* list1, int16_t n, const FPoint& r1, const FPoint* list2,
                            int16_t m, const FPoint& r2, FPoint out[2]);

  // The part of E from A to B (ends that are not points are found as crossings with
  // E nearest their hints).
  CGeoRef GetSubElement(CGeoRef e, CGeoRef a, CGeoRef hintA, CGeoRef b, CGeoRef hintB);
  // Runs of components with equal |number| become one element; numbers rewritten.
  CGeoRef MergeSplitPieces(CGeoRef composite, int32_t* numbers);
  uint8_t IsPointOnElement(CGeoRef p, CGeoRef e);
  int16_t GetPositionRatio(CGeoRef p, CGeoRef e, CGeoRef r, float* ratio);
  float PointAngle(CGeoRef a, CGeoRef b);

  // ---- writing results into the pattern, in-place edits
  // Drawing modes: 0 own colour, -1 erase, -2 contrast colour, n > 0 palette colour
  // n, below -2 not drawn. With commit mode 1 the components are inserted and the
  // result is a composite of tagged points (all zero when none went in); otherwise
  // the input itself.
  CGeoRef AddToPattern(CEngineModelPort* context, CGeoRef r, int16_t mode);
  // Always inserts; masters[i] and numbers[i] are handed to the model with
  // component i + 1, and the elements they name lend the new shape its look.
  CGeoRef AddComponentsToPattern(const CIntArray& masters, CEngineModelPort* context, CGeoRef r,
                                 const CIntArray& numbers);
  // Deletes the pattern elements of components first..last (last 0: all), with the
  // elements the model finds at their junction with the context's reference element.
  int16_t DeleteComponentRange(CEngineModelPort* context, CGeoRef r, int16_t first, int16_t last);
  int16_t ReplaceElementGeometry(CEngineModelPort* context, int32_t flags, int16_t redraw,
                                 const int32_t* id, int32_t unused, const float* points,
                                 const void* counts);
  // Writes an expansion back into the component's cells, through its point references.
  void StoreElementInPlace(CGeoRef component, const void* counts, const float* points);
  void MoveElementInPlace(float fromX, float fromY, float toX, float toY, CGeoRef* r);
  void RotateElementInPlace(float ax, float ay, float bx, float by, float cx, float cy, CGeoRef* r);
  // The end nearer P goes onto Q, the other end stays (lines and curves only).
  void StretchElementInPlace(float px, float py, float qx, float qy, CGeoRef* r);
  void ScaleElementInPlace(float cx, float cy, CGeoRef* r, const float* factor);

  // ---- splitting and chaining into outlines
  // The parts of E before and after P; with the flag, the part whose far end is
  // nearer R first. E itself when an arc is cut at one of its ends.
  CGeoRef SplitAtPoint(CGeoRef e, CGeoRef p, CGeoRef r, int16_t flag);
  // E's lines, arcs and curves cut at their mutual crossings; dropped places hold a
  // kind-1 placeholder so that component i matches (*ids)[i] (AllocMem, freed first).
  int32_t SplitAtCrossings(CGeoRef e, CGeoRef* out, int32_t** ids);
  uint8_t IsElementOnElement(CGeoRef a, CGeoRef b, const float* tolerance);
  uint8_t IsLineOnLine(CGeoRef a, CGeoRef b, const float* unused);
  uint8_t IsLineOnCurve(CGeoRef a, CGeoRef b, const float* step);
  uint8_t IsCurveOnLine(CGeoRef a, CGeoRef b, const float* unused);
  uint8_t IsCurveOnCurve(CGeoRef a, CGeoRef b, const float* step);
  // table: two points (start, end) per component of c.
  CGeoRef CollectComponentsNearPoint(float x, float y, CGeoRef c, const FPoint* table, float tolerance);
  int16_t MapComponentIds(CGeoRef a, const int32_t* idsA, CGeoRef b, int32_t** out);
  int16_t IntersectWithComponents(CGeoRef c, CGeoRef l, CGeoRef* points, CGeoRef* components);
  // Mode 1 the sharpest turn to the left, others to the right; +k or -k (walked end
  // to start), 0 for none. *jx, *jy become the far end of the chosen candidate.
  int32_t ChooseNextAtJunction(int16_t mode, float* jx, float* jy, CGeoRef current, int32_t currentId,
                               CGeoRef candidates, const int32_t* candidateIds);
  // Mode 1 and 3 the outer loop (3 without cutting), 2 the loop around *r. The count.
  int16_t ChainComponents(int16_t mode, const FPoint* r, CGeoRef e, CGeoRef* out, int32_t** ids);

  // ---- dividing chains, constructed points
  int16_t DivideIntoPoints(CGeoRef e, int16_t n, CGeoRef* out);
  CGeoRef OrientChain(CGeoRef e, CGeoRef p);
  CGeoRef PointAtAngleFrom(int16_t mode, const float* angle, CGeoRef e, CGeoRef r, const float* distance,
                           CGeoRef q);
  CGeoRef PointPairByOffset(int16_t mode, CGeoRef e, const float* distance);

  // ---- offsets, turned lines, fillets
  // Mode 0 toward S's side, |mode| 1 left, 2 right; a negative mode tapers from
  // distances[0] at the start to distances[1] at the end.
  CGeoRef OffsetElement(int16_t mode, CGeoRef e, const float* distances, CGeoRef s);
  CGeoRef PointAtDistanceAndAngle(CGeoRef e, CGeoRef m, const float* distance, const float* angle);
  CGeoRef LineOfLengthToElement(CGeoRef e, CGeoRef p, const float* length);
  CGeoRef QuarterTurnLine(CGeoRef e, int16_t turn);
  CGeoRef MakeFilletArc(int16_t flag, CGeoRef e, CGeoRef f, CGeoRef d, CGeoRef* foot, CGeoRef* tangent);
  CGeoRef TrimAtIntersection(CGeoRef e, CGeoRef f, CGeoRef g);

  // ---- measurement marks of lines, arcs and curves
  // The marks the shape's flags ask for and the element filter shows: dimensions of
  // its extents, the distance of its ends and its length, its length as a text, its
  // link values, its division into equal parts, and a parallel copy in a named line
  // style. Mode 1 draws each part through the painter (lines and arcs in the colour
  // code, 0, -2 and -5 taking the pen prepared for the shape) and records it with
  // its mark code; mode 0 collects the parts into *io as one composite (a text
  // element passed in *io replaces the dimension values). The styled copy is drawn
  // in both modes and never collected. Answers 0.
  int16_t DrawShapeMarks(CElementPainter* painter, int16_t mode, CShape* shape, CGeoRef* io, int16_t colourCode);
  // Whether a shape with these flags asks for any mark (so may draw beyond its own box).
  static bool AsksForMarks(uint32_t flags);

  // ---- clipping by outlines, merging outlines
  CGeoRef ClipToOutline(const CPointArray& polygon, CGeoRef o, CGeoRef d);
  CGeoRef ClipToOutlineCorners(int16_t flag, CGeoRef o, const int32_t* senses, CGeoRef d);
  // 0 when a merged outline was made, 1 otherwise.
  int16_t MergeOutlines(CGeoRef a, const int32_t* numbersA, CGeoRef b, const int32_t* numbersB,
                        CGeoRef* out, int32_t** numbers);

  // ---- pattern elements transformed, mirrored and turned in place; text elements;
  // element sets across sizes, stretching; fill re-evaluation
  // Operation 1 to 7 with a sub-mode code (its last digit; 11 and above copy) on the
  // pattern elements of the tagged points in slots[0], parameters in slots[1..4]. In
  // copy mode the composite of tagged points of the copies, else all zero.
  CGeoRef TransformPatternElements(CEngineModelPort* context, int16_t operation, int16_t subMode,
                                   const CGeoRef slots[5]);
  // Each point cell reflected once in the infinite line of the axis; E itself (left
  // as it was when the axis is no line of some length).
  CGeoRef MirrorInPlace(CGeoRef e, CGeoRef axis);
  // Turned about the centre's point by *angle degrees, then moved by target - centre;
  // tagged points are replaced by transformed working copies in the result.
  CGeoRef RotateMoveElement(CGeoRef e, CGeoRef centre, const float* angle, CGeoRef target);
  // The same carried over to the pattern elements of E's tagged points (texts turn
  // their own angle too). E.
  CGeoRef RotateMovePatternElements(CEngineModelPort* context, CGeoRef e, CGeoRef centre, const float* angle,
                                    CGeoRef target);
  // The evaluator's value of the text of T's first component; 0 when it is no text.
  float EvalTextValue(CEngineModelPort* context, int16_t flag, CGeoRef text);
  // A shape text with the 288-byte record at each point component of E.
  CGeoRef MakeTextsAtPoints(CGeoRef e, const void* record);
  // The plain text fitted into the box of the first points of A and B.
  CGeoRef FitTextBetweenPoints(CGeoRef a, CGeoRef b, CGeoRef text);
  // Mode 1 sets the 288-byte records[i] on the texts of S's tagged points; 2 and 5
  // give the texts equal to, or matching, S the text R; 3 and 7 delete them; 4 refits
  // S's text between R's two points; 6 deletes every text of the shown pieces.
  // 0 done, 1 a missing, empty or over-long search or replacement text.
  int16_t EditPatternTexts(CEngineModelPort* context, int16_t mode, CGeoRef s, CGeoRef r,
                           const uint8_t* records = nullptr);
  // E's d-th component inserted in the d-th size of the context's size list, all
  // under the numbers the first size gave; the joined composite of their tags.
  CGeoRef AddComponentsForSizes(CEngineModelPort* context, CGeoRef e);
  // Flag 0: the geometry of the tag's element replaced (all zero); flag 1: the
  // element copied with the given line (the copy's tagged point).
  CGeoRef UpdateTaggedElement(CEngineModelPort* context, int16_t flag, CGeoRef tag, int16_t kind,
                              const void* counts, const float* points);
  CGeoRef MakeTaggedPointsForIds(CPatternData* data, const CIntArray& ids);
  // The defining points of E's elements inside the box of A's two points move by B's
  // second point minus its first; which points are inside is decided in the master
  // size and reused in the others. The composite of the moved copies.
  CGeoRef StretchPatternElements(CEngineModelPort* context, CGeoRef a, CGeoRef b, CGeoRef e);
  bool PointsCoincide(CGeoRef p, CGeoRef q);
  // The curve's bulge scaled until its length is within 0.001 of the target.
  CGeoRef FitCurveLength(CGeoRef e, float length);
  // The fill's anchor and items for the current size. 0 done; 1 stopped early (the
  // record keeps what it had); 2 done, but items beyond a record's room were dropped.
  int16_t RecomputeFill(CEngineModelPort* context, CShape& shape);

 private:
  // Grows the storage so that it holds `needBytes`; false when it cannot.
  bool Reserve(int64_t needBytes);
  // Appends a run of cells built by the caller; the first cell's number or 0.
  int32_t AppendPoint(const FPoint& p);
  CGeoRef NewPoint(const FPoint& p);
  // The point named by the point reference stored in cell refCell.
  FPoint RefPoint(int32_t refCell);
  // The expansion of a tagged point: its element's current shape in its container.
  void ExpandTagged(const CGeoRef& tagged, int16_t* kind, void** counts, float** points);
  // The expansion itself, into `room` (null: fresh AllocMem blocks); *counts and
  // *points are null on entry.
  void ExpandInto(CGeoRef r, int16_t* kind, void** counts, float** points, CExpansion* room);
  // A composite's component cells (flatten), or the reference itself as one cell.
  void CollectCells(const CGeoRef& r, bool flatten, std::vector<GeoCell>& out);

  int16_t m_markDepth = 0;
  int32_t m_marks[kMarkSlots] = {};
  int32_t m_cellCount = 0;
  int32_t m_capacity = 0;
  unsigned char* m_cells = nullptr;
  int32_t m_donePointCapacity = kDonePointRoom;
  int32_t m_donePointCount = 0;
  int32_t* m_donePoints = nullptr;
  // The same indexes, for the test each point of a large move makes.
  std::unordered_set<int32_t> m_donePointSet;
  int16_t m_commitMode = 0;
  CIntArray m_elementIds;
  std::unique_ptr<CIntArray[]> m_componentIds;
};

// CPoolScope: the engine's cells appended while it lives are released when it goes,
// on every path: the constructor pushes a mark, the destructor pops it. A push the
// full mark stack refuses is not popped either, so an enclosing scope keeps its mark.
class CPoolScope {
 public:
  explicit CPoolScope(CGeometryEngine& engine) : m_engine(engine) {
    const int16_t depth = engine.GetMarkDepth();
    engine.PoolMark(kMarkPush);
    m_pushed = engine.GetMarkDepth() > depth;
  }
  ~CPoolScope() {
    if (m_pushed) m_engine.PoolMark(kMarkPop);
  }
  CPoolScope(const CPoolScope&) = delete;
  CPoolScope& operator=(const CPoolScope&) = delete;

 private:
  CGeometryEngine& m_engine;
  bool m_pushed = false;
};

extern CGeometryEngine g_geometry;
