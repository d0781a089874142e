// CParamPatternModel: the parametric level of the pattern editing model: the named
// formulas and current piece of the parametric pattern, the element numbers a picked
// point's tag names, and the layer a new element built from picked points goes on.
#pragma once
#include <cstdint>
#include <vector>

#include "formula/ParamLinkList.h"
#include "formula/PatternModel.h"

class CCommandContext;
class CParametricPattern;
class CRecordManager;
struct CGeoRef;

// What CollectRelatedElements lists.
enum : int16_t {
  kRelatedAll = 0,       // everything below, with the marks of the outline parent
  kRelatedMarks = 1,     // the marks standing on the element
  kRelatedSymbols = 2,   // the symbols whose point links it passes through
  kRelatedFills = 3,     // the fills listing it
  kRelatedEndMode = 4,   // itself, when its attachment link sets an end mode
  kRelatedParent = 5,    // nothing listed: only the outline parent is read
};

// Mirror types: about a line or curve axis, or about a point axis's horizontal line,
// its vertical line, or both in turn (a half turn).
enum : int16_t {
  kMirrorAboutLine = 2,
  kMirrorAcross = 21,
  kMirrorUp = 22,
  kMirrorHalfTurn = 24,
};

// Room a tag text is read into (GetTagText writes up to 255 bytes and a terminator).
constexpr int kTagTextRoom = 256;
// Whether the tag is a point function that names its element after "XXX(E": "END(",
// "MID(", "INT(", "PRJ(" or "RAT(".
bool IsElementPointFunction(const char* tag);
// The element number such a tag names (the decimal number from its sixth character).
int32_t PointFunctionElement(const char* tag);

class CParamPatternModel : public CPatternModel, public CLinkApplier {
  DECLARE_DYNAMIC(CParamPatternModel)

 public:
  // Keeps the process's record manager, through which the running step is reached.
  CParamPatternModel();

  // ---- element relations, mirror partners and marks along chains
  // (ParamModelRelations.cpp). Elements are read in the drawing state's current
  // size; a change is erased before and drawn after on the context's painter while
  // the current piece is shown.

  // Empties the list and fills it with the numbers of the elements of the line, arc
  // or curve's layer that depend on it, in the layer's order: type 0 all of them,
  // with the marks on the element its outline link names as its parent; 1 the marks
  // standing on it; 2 the symbols whose point links it passes through; 3 the fills
  // listing it; 4 itself when its attachment link sets an end mode; 5 none. Always 0
  // (callers read the list).
  int32_t CollectRelatedElements(int16_t type, int32_t id, CIntArray& list);

  // The element whose both ends (or, for an end that meets nothing, the points half
  // a unit either side of the middle) lie on the element mirrored about the axis:
  // axis type 2 a line or curve (its first two points), for a point axis 21 the
  // horizontal line through it, 22 the vertical one, 24 both in turn. 0 for none,
  // for several, or for a missing axis or element.
  int32_t FindMirroredElement(int16_t type, int32_t axis, CCommandContext* context, int32_t id) override;
  // The target takes the geometry of the source mirrored about the axis (types as
  // above). 0; nothing happens for a missing axis or type.
  int32_t UpdateMirroredElement(int16_t type, int32_t axis, CCommandContext* context, int32_t target,
                                int32_t source) override;

  // The chain lists element numbers (signs ignored) end to end from the start point.
  // Writes each mark's distance from the chain start, in chain and layer order, and
  // returns how many it wrote: at most `capacity`, the rest are not measured.
  int MeasureMarksAlongChain(CCommandContext* context, const CIntArray& chain, float* distances, int capacity,
                             const FPoint& start);
  // The places of the shapes standing on the listed elements (notches and marks,
  // whose record names their host and a distance along it) in the current size, as
  // distances from `start` with the elements walked end to end from there, in list
  // and layer order: `positions` holds them all. Their count.
  int MeasureAttachedPositions(const CIntArray& numbers, const FPoint& start, std::vector<float>& positions);
  // The chain's marks, in the same order, go to the distances (not clamped to their
  // host), measured from the end the chain enters their host at; after `count`
  // marks the rest stay. The number placed.
  int32_t PlaceMarksAlongChain(CCommandContext* context, const CIntArray& chain, int count, const float* distances,
                               const FPoint& start) override;

  // ---- edit geometry of the step the step stack is building: the edit tools keep
  // their base point, offset and quadruples there for a replay. Without a running
  // step the getters give zeros and the setters do nothing.
  CRecordManager* GetRecordManager() const { return m_recordManager; }
  void GetEditBasePoint(float* x, float* y) const;
  void GetEditOffset(float* x, float* y) const;
  void GetEditQuad1(float* v) const;
  void GetEditQuad2(float* v) const;
  void GetEditQuad3(float* v) const;
  void SetEditBasePoint(float x, float y);
  void SetEditOffset(float x, float y);
  void SetEditQuad1(const float* v);
  void SetEditQuad2(const float* v);
  void SetEditQuad3(const float* v);

  // The attached pattern data as a parametric pattern; null for a plain container.
  CParametricPattern* GetParametricPattern() const;

  // ---- pattern-level queries: the base level's nothing values without a
  // parametric pattern
  int32_t GetCurrentPiece() const;
  // 0 with the pair's texts, or 1 (outputs untouched) for an index outside the list.
  int16_t GetNamedFormula(int index, const char** name, const char** text) const;
  int GetNamedFormulaCount() const;
  bool RemoveNamedFormula(const char* name);

  // The element numbers the tag of the reference's first component names: "ELE<n>"
  // gives n; a point function ("END(E<n>,...)", "MID(", "PRJ(", "RAT(") its element;
  // "INT(E<a>,E<b>,...)" both; "FRM" and "FIX" (free points) none. The count, 0 to 2.
  int16_t ParseElementTag(CCommandContext* context, CGeoRef reference, int32_t numbers[2]) const;

  // The layer a new element built from the reference's components goes on, in the
  // current size: the layer of the elements they lie on or name when those agree
  // (1 as soon as two differ), the layer of the piece box holding a free point, 1
  // when nothing names a layer. A component that names nothing is passed over.
  int32_t FindLayerForElement(CCommandContext* context, CGeoRef reference) const;

  // ---- parametric length links: stored values and application in one size
  // (ParamModelLinks.cpp)

  // Every link of the pattern stores, per position of the context's size list, the
  // difference or ratio of its groups' lengths as the pattern stands now. Written
  // into the link records directly: undo does not give the old values back. A ratio
  // whose second group has no length in a size keeps that size's previous value.
  void RecomputeLinkValues(CCommandContext* context);
  // The link applied in `size` (made current by the caller): the other group is
  // reshaped so that the stored value holds again, the elements attached at its
  // moved ends follow, and from the second group the first group's marks go to the
  // second group's mark distances. 0, also when a driver element is missing in the
  // size (nothing changes then); 1 when the reshaping failed (nothing is stored).
  int16_t ApplyLinkFromFirst(CCommandContext* context, int32_t size, ParamLinkData data) override;
  int16_t ApplyLinkFromSecond(CCommandContext* context, int32_t size, ParamLinkData data) override;

 private:
  CRecordManager* m_recordManager = nullptr;  // not owned
};
