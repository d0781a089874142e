// The draw tool object, its size loop and the curve through picked points.
#include "tools/draw/DrawTool.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/ToolController.h"
#include "formula/Formula.h"
#include "pattern/ElementPainter.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"

// Holds the shared tool object and the helpers through which drawing methods read their inputs
// piece by piece. A joined input carries one component for each target piece, while any other
// input serves them all. The size loop remembers the current size when constructed, switches it in
// Enter, clears the renumbering marks in Leave and restores the size when destroyed. DrawCurve
// needs no size switch, as it works from the picked points alone.
CDrawTool g_drawTool;

CGeoRef PieceInput(const CGeoRef& input, int i) {
  if (input.kind == kRefJoined) return g_geometry.GetComponents(input, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
  // A live command's picks were made once, in the size shown: they stand for every
  // target piece (a plain composite is a chain of points, never one value a piece).
  return input;
}

// An empty input gives 0, so a caller's loop never runs and it reports failure. A live pick counts
// once for each target size, and once when there are none.
int PieceInputCount(CToolController& c, const CGeoRef& input) {
  if (input.kind == kRefJoined) return input.count;
  if (input.kind == kRefEmpty) return 0;
  CIntArray pieces;
  c.GetApplySizes(pieces);
  return pieces.GetSize() > 1 ? pieces.GetSize() : 1;
}

CGeoRef PieceElement(CToolController& c, const CGeoRef& input, int i, int component, int32_t pieceId, int32_t* id) {
  int32_t scratch = 0;
  int32_t& packed = id != nullptr ? *id : scratch;
  // Cleared first, so each early return below leaves the caller with 0.
  packed = 0;
  const uint16_t k = static_cast<uint16_t>(component);
  const CGeoRef picked = g_geometry.GetComponents(PieceInput(input, i), k, k);
  CPatternData* data = nullptr;
  int32_t named = 0;
  if (picked.kind != kRefTagged || g_geometry.GetTagPoint(picked, &data, &named) == 0 || named == 0) return picked;
  // The pick supplies only the element number: element 12 picked in one piece is looked up as
  // element 12 of pieceId.
  const int32_t own = PackElementId(GetElementIdNumber(named), pieceId, 0);
  CShape shape;
  if (c.GetElement(own, shape) == 0 || shape.GetType() <= 0) return {};
  packed = own;
  return g_geometry.MakeElementFromShape(shape);
}

// Closes the gaps left by click points: element, point, element, point becomes two components, so
// a caller such as DrawBisector can ask for components 1 and 2. Untagged components are kept.
CGeoRef PickedElements(const CGeoRef& input) {
  std::vector<CGeoRef> elements;
  const uint16_t n = CGeometryEngine::GetComponentCount(input);
  for (uint16_t k = 1; k <= n; ++k) {
    const CGeoRef c = g_geometry.GetComponents(input, k, k);
    CPatternData* data = nullptr;
    int32_t id = 0;
    // The point a click leaves on the element names no piece: not an element.
    if (c.kind == kRefTagged && (g_geometry.GetTagPoint(c, &data, &id) == 0 || GetElementIdPiece(id) == 0)) continue;
    elements.push_back(c);
  }
  return g_geometry.MakeCompositeFromArray(elements.data(), static_cast<int16_t>(elements.size()));
}

bool ExpandPoint(const CGeoRef& r, FPoint* p) {
  CExpansion x;
  g_geometry.Expand(r, x);
  if (x.kind != kGeomPoint || x.points == nullptr) return false;
  *p = x.First();
  return true;
}

FPoint PointOfRef(const CGeoRef& r) {
  FPoint p{};
  // The result is ignored on purpose: a failed expansion leaves p at the zeros set above.
  ExpandPoint(r, &p);
  return p;
}

// ---- the size loop

CDrawSizeLoop::CDrawSizeLoop(CToolController& c, bool renumber) : m_controller(c) {
  // Must be read before the first Enter, which overwrites the current size.
  m_remembered = g_drawState.GetCurrentSize();
  c.GetApplySizes(m_pieces);
  if (renumber) {
    if (CPatternData* data = c.GetPatternData()) data->ResetRenumberMap();
  }
}

// Runs on early returns too, such as DrawBisector leaving in mid-loop, so the remembered size
// comes back without a Leave.
CDrawSizeLoop::~CDrawSizeLoop() { Follow(m_remembered); }

// Valid for i from 1 to Count(); the list itself counts from 0.
int32_t CDrawSizeLoop::Enter(int i) {
  const int32_t piece = m_pieces.GetAt(i - 1);
  Follow(piece);
  return piece;
}

void CDrawSizeLoop::Leave() {
  if (CPatternData* data = m_controller.GetPatternData()) data->ResetRenumberMarks();
}

CGeoRef AddComponentsForSizeList(CToolController& c, const CIntArray& sizes, const CGeoRef& e) {
  CIntArray kept;
  // A copy is taken before SetSizeList replaces the list, so the old contents can be put back
  // after the insertion.
  kept.Copy(c.GetSizeList());
  c.SetSizeList(sizes);
  const CGeoRef made = g_geometry.AddComponentsForSizes(&c, e);
  c.SetSizeList(kept);
  return made;
}

CGeoRef AddComponentsForApplySizes(CToolController& c, const CGeoRef& e) {
  CIntArray targets;
  c.GetApplySizes(targets);
  return AddComponentsForSizeList(c, targets, e);
}

// Draw state, painter and evaluator each hold the current size and must change together, or
// lengths would be evaluated for one size and drawn in another. The painter may be absent.
void CDrawSizeLoop::Follow(int32_t pieceId) {
  g_drawState.SetCurrentSize(static_cast<int16_t>(pieceId));
  if (CElementPainter* painter = m_controller.GetPainter()) painter->m_currentSize = pieceId;
  m_controller.BindEvaluatorSize(pieceId);
}

float EvalDialogLength(CToolController& c, const char* text, int room) {
  CFormula* formula = c.GetFormula();
  if (formula == nullptr || text == nullptr) return 0;
  // The length is bounded by room, so a text filling its whole buffer without a terminator is not
  // read past the end.
  const std::string bounded(text, strnlen(text, static_cast<size_t>(room)));
  return EvaluateTypedLength(bounded, g_unitSetting, [&](const std::string& t) {
    return formula->EvaluateText(&c, t.c_str(), static_cast<int>(t.size()), 6);
  });
}

// ---- entry 8: curve through picked points

int16_t CDrawTool::DrawCurve(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  for (int i = 1; i <= PieceInputCount(c, refs[0]); ++i) {
    const CGeoRef chain = PieceInput(refs[0], i);
    const int n = CGeometryEngine::GetComponentCount(chain);
    CGeoRef figure;
    // Two points make a straight line and three or more a curve; fewer leave the figure empty.
    if (n == 2) {
      figure = g_geometry.MakeLine(g_geometry.GetComponents(chain, 1, 1), g_geometry.GetComponents(chain, 2, 2));
    } else if (n > 2) {
      figure = g_geometry.MakeCurveFromPoints(chain);
    }
    // A chain too short for a figure keeps its place, so later chains stay in their piece.
    made = made || figure.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &figure, 1);
  }
  return made ? 0 : 1;
}
