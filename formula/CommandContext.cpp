/*
 * Keeps track of which command script is active and routes its feedback, element drawing and piece
 * visibility through the model and painter bound to the context. A root script always exists and
 * nested ones stack above it; the current script is the top of that stack, and the feedback
 * methods other than the repaint one work on it alone. Feedback points are stored as world points
 * before a view change and turned back into device points after it. Model and painter may both be
 * unset, so the methods that need them check first and then do nothing or return a neutral value.
 * The free functions at the end apply the same checks for callers that hold only a context
 * pointer.
 */
#include "formula/CommandContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "pattern/ElementPainter.h"
#include "formula/CommandScript.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

// The root script is made here and not replaced in this code, which is why m_root is used without
// a null check.
CCommandContext::CCommandContext() : m_root(std::make_unique<CCommandScript>()) {}

// Nested scripts still on the stack go with the context: nothing else owns them.
CCommandContext::~CCommandContext() = default;

CCommandScript* CCommandContext::GetCurrentScript() const {
  if (!m_nested.empty()) return m_nested.back().get();
  // The root object exists even when idle, so a command id of 0 is what marks that no command is
  // running.
  return m_root->GetCommandId() != 0 ? m_root.get() : nullptr;
}

// With nested scripts A and B the parent of B is A; with A alone it is the root, returned without
// looking at its command id.
CCommandScript* CCommandContext::GetParentScript() const {
  if (m_nested.size() >= 2) return m_nested[m_nested.size() - 2].get();
  return m_nested.size() == 1 ? m_root.get() : nullptr;
}

void CCommandContext::PushScript(std::unique_ptr<CCommandScript> script) {
  // A null script is dropped, so each stack entry can be dereferenced unchecked.
  if (script != nullptr) m_nested.push_back(std::move(script));
}

void CCommandContext::PopScript() {
  if (m_nested.empty()) return;
  CCommandScript* script = m_nested.back().get();
  // Shapes and command are cleared while the script is still on the stack, so GetCurrentScript
  // keeps returning it until pop_back destroys it. Pointers to it are invalid after that.
  script->FreeShapes();
  script->ClearCommand();
  m_nested.pop_back();
}

// The returned pointer is never null, so it does not tell the caller whether the command was
// loaded.
CCommandScript* CCommandContext::LoadRootCommand(int16_t id) {
  m_root->LoadCommand(id);
  return m_root.get();
}

// ---- feedback

void CCommandContext::RedrawFeedback(int16_t /*arg*/) {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr || script->m_suppressed != 0) return;
  script->Redraw(this);
}

// Must run before the view transform changes, since the device points are converted with the
// transform in force now. The results are kept in the current script, so the same script has to be
// current when they are recalled.
void CCommandContext::SaveFeedbackPoints() {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr || m_painter == nullptr) return;
  m_painter->ViewToWorld(script->m_anchor[0], script->m_anchor[1], &script->m_savedAnchor.x, &script->m_savedAnchor.y);
  m_painter->ViewToWorld(script->m_last[0], script->m_last[1], &script->m_savedLast.x, &script->m_savedLast.y);
  if (auto* device = dynamic_cast<CDevicePainter*>(m_painter)) device->m_savedTextFlag = device->m_windowsFontText;
}

// The points are converted back before drawing, because the redraw uses device positions. A
// suppressed script still gets its points back but is not drawn.
void CCommandContext::RestoreFeedbackPoints() {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr || m_painter == nullptr) return;
  RecallFeedbackPoints();
  RedrawFeedback(1);
}

void CCommandContext::RecallFeedbackPoints() {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr || m_painter == nullptr) return;
  int x = 0, y = 0;
  m_painter->WorldToView(script->m_savedAnchor.x, script->m_savedAnchor.y, &x, &y);
  script->m_anchor[0] = x;
  script->m_anchor[1] = y;
  m_painter->WorldToView(script->m_savedLast.x, script->m_savedLast.y, &x, &y);
  script->m_last[0] = x;
  script->m_last[1] = y;
  if (auto* device = dynamic_cast<CDevicePainter*>(m_painter))
    device->m_windowsFontText = device->m_savedTextFlag > 0 ? 1 : 0;
}

void CCommandContext::RedrawShapesAfterPaint() {
  CDC* dc = m_painter != nullptr ? m_painter->GetDeviceContext() : nullptr;
  if (dc == nullptr) return;
  // R2_NOT inverts the pixels under the pen, so a second identical drawing restores them. The
  // previous mode is put back at the end because the device context is shared with other drawing.
  const int rop = dc->SetROP2(R2_NOT);
  const auto redraw = [&](CCommandScript& script) {
    if (script.m_feedbackMode == 0 && script.m_suppressed == 0) script.Redraw(this);
  };
  if (m_root->GetCommandId() != 0) redraw(*m_root);
  for (const std::unique_ptr<CCommandScript>& script : m_nested) redraw(*script);
  dc->SetROP2(rop);
}

namespace {

void AddBox(float box[4], const CBoundBox& b) {
  // An empty box is skipped, so a running box that starts inverted stays inverted until something
  // with an extent is added.
  if (b.IsEmpty()) return;
  box[0] = std::min(box[0], b.xmin);
  box[1] = std::min(box[1], b.ymin);
  box[2] = std::max(box[2], b.xmax);
  box[3] = std::max(box[3], b.ymax);
}

// The crossing of the lines through a and b at right angles to a-c and b-c: the
// fourth corner of a frame whose corner c is square; the opposite corner of the
// parallelogram when the two lines run parallel.
FPoint FourthCorner(const FPoint& a, const FPoint& b, const FPoint& c) {
  const double ux = c.x - a.x, uy = c.y - a.y;  // normal of the line through a
  const double vx = c.x - b.x, vy = c.y - b.y;  // normal of the line through b
  const double det = ux * vy - uy * vx;
  if (std::fabs(det) < 1e-9) return FPoint{a.x + b.x - c.x, a.y + b.y - c.y};
  const double ka = ux * a.x + uy * a.y, kb = vx * b.x + vy * b.y;
  return FPoint{static_cast<float>((ka * vy - uy * kb) / det), static_cast<float>((ux * kb - ka * vx) / det)};
}

}  // namespace

// Builds a new composite from simplified copies of the components and widens box by the bounds of
// each one made. The caller must pass box inverted (minimum above maximum). Components without
// points, of an unhandled kind or that yield no reference are left out of both; if none remain the
// result is an empty reference.
CGeoRef CCommandContext::MakeDragElement(CGeoRef element, float box[4]) {
  std::vector<CGeoRef> refs;
  const uint16_t n = CGeometryEngine::GetComponentCount(element);
  for (uint16_t i = 1; i <= n; ++i) {
    // The limit counts references made, not components looked at, so skipped components use up no
    // room.
    if (refs.size() >= static_cast<size_t>(kDragRoom)) break;  // the rest is not dragged
    const CGeoRef component = g_geometry.GetComponents(element, i, i);
    CExpansion x;
    g_geometry.Expand(component, x);
    if (x.points == nullptr) continue;
    CBoundBox b;
    CGeoRef made;
    switch (x.kind) {
      case kGeomPoint:
      case kGeomSymbol:
        made = g_geometry.MakePoint(&x.points[0], &x.points[1]);
        CalcElementBounds(kGeomPoint, x.points, x.counts, &b);
        break;
      case kGeomLine:
        made = g_geometry.MakeElement(x.kind, x.counts, x.points);
        b = CBoundBox(x.points[0], x.points[1], x.points[2], x.points[3]);
        break;
      case kGeomText:
        if (auto* device = dynamic_cast<CDevicePainter*>(m_painter)) device->SetWindowsFontText(1);
        [[fallthrough]];
      case kGeomArc:
      case kGeomSmoothCurve:
      case kGeomPolyline:
      case kGeomMarkChain:
      case kGeomTwoArmMark:
      case kGeomFill:
      case kGeomDrawBlock:
        made = g_geometry.MakeElement(x.kind, x.counts, x.points);
        CalcElementBounds(x.kind, x.points, x.counts, &b);
        break;
      case kGeomPieceInfo: {
        // Only the first three points are dragged, as an open polyline.
        const int16_t three = 3;
        made = g_geometry.MakeElement(kGeomPolyline, &three, x.points);
        CalcElementBounds(kGeomPolyline, x.points, &three, &b);
        break;
      }
      case kGeomPicture: {
        const FPoint a{x.points[0], x.points[1]}, bb{x.points[2], x.points[3]}, c{x.points[4], x.points[5]};
        // The picture is dragged as its outline: five points, the last repeating the first to
        // close it. The corner c lies between a and bb, so the computed corner goes opposite it.
        const FPoint frame[5] = {a, c, bb, FourthCorner(a, bb, c), a};
        const int16_t five = 5;
        made = g_geometry.MakeElement(kGeomPolyline, &five, &frame[0].x);
        CalcElementBounds(kGeomPolyline, &frame[0].x, &five, &b);
        break;
      }
      default:
        break;
    }
    if (made.IsEmpty()) continue;
    refs.push_back(made);
    AddBox(box, b);
  }
  if (refs.empty()) return CGeoRef{};
  // The drag limit of 6400 already keeps the size within int16_t; the clamp guards the cast if
  // that limit is raised.
  return g_geometry.MakeCompositeFromArray(refs.data(), static_cast<int16_t>(std::min<size_t>(refs.size(), INT16_MAX)));
}

void CCommandContext::SetFeedbackFromElement(int16_t mode, const int32_t* points, CGeoRef element) {
  CCommandScript* script = GetCurrentScript();
  if (script == nullptr) return;
  if (mode != kFeedbackElementMove) {
    script->SetFeedbackMode(m_painter, mode, points);
    return;
  }
  // The old drag element is dropped first, so a drag that yields nothing leaves m_element empty
  // rather than holding the previous one.
  script->m_element = CGeoRef{};
  // Starts inverted so the first real bounds replace it. Bounds (10, 20, 30, 60) and (50, 0, 70,
  // 40) give (10, 0, 70, 60), with centre (40, 30).
  float box[4] = {99999, 99999, -99999, -99999};
  const CGeoRef drag = MakeDragElement(element, box);
  int32_t centre[2] = {0, 0};
  // The box is in order only if some component had bounds; otherwise the centre stays at (0, 0).
  if (m_painter != nullptr && box[0] <= box[2]) {
    int x = 0, y = 0;
    m_painter->WorldToView((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, &x, &y);
    centre[0] = x;
    centre[1] = y;
  }
  script->SetFeedbackMode(m_painter, mode, centre);
  // The cursor goes where the drag starts.
  auto* device = dynamic_cast<CDevicePainter*>(m_painter);
  if (device != nullptr && device->m_window != nullptr) {
    POINT p{centre[0], centre[1]};
    ::ClientToScreen(device->m_window->GetSafeHwnd(), &p);
    ::SetCursorPos(p.x, p.y);
  }
  if (!drag.IsEmpty()) script->m_element = drag;
}

void CCommandContext::DrawTaggedElements(CGeoRef reference) {
  CPatternData* data = m_model != nullptr ? m_model->GetPatternData() : nullptr;
  if (data == nullptr || m_painter == nullptr) return;
  const uint16_t n = CGeometryEngine::GetComponentCount(reference);
  for (uint16_t i = 1; i <= n; ++i) {
    const CGeoRef component = g_geometry.GetComponents(reference, i, i);
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(component, &pattern, &id);
    // An id of 0 means the component names no element.
    if (id == 0) continue;
    CShape shape;
    if (data->GetElementShape(id, shape) == 0) continue;
    const int32_t piece = GetElementIdPiece(id);
    if (piece != 0) {
      // An element of a piece is drawn only while that piece is shown, and from the model's placed
      // instance rather than from the shape just read.
      if (!data->GetPieceTable().IsPieceShown(piece)) continue;
      CPieceElement* instance = m_model->FindElement(id);
      if (instance == nullptr) continue;
      m_painter->m_currentSize = static_cast<int16_t>(instance->m_pieceId);
      m_painter->DrawElements(instance, 0, data);
    } else if (shape.GetType() == kGeomMarkChain) {
      m_painter->DrawElements(&shape, 0, data);
    } else {
      data->DrawPointLabel(m_painter, GetElementIdNumber(id), 8);
    }
  }
  // The loop may have switched the painter to the size of other pieces, so the drawing state's
  // size is set again for later drawing.
  m_painter->m_currentSize = g_drawState.GetCurrentSize();
}

// ---- shown pieces

bool CCommandContext::IsCurrentPieceShown() const { return ::IsCurrentPieceShown(this); }

// If the positions hold 12, 15, 12 and 15 is not checked, the list becomes 12, -15 and the result
// is 3. The result counts positions, so it can exceed the list's size.
int CCommandContext::SaveShownPieces(CIntArray& list) const {
  list.RemoveAll();
  const CPatternData* data = m_model != nullptr ? m_model->GetPatternData() : nullptr;
  if (data == nullptr) return 0;
  const int n = data->GetPieceTable().GetShownPieceCount();
  for (int position = 1; position <= n; ++position) {
    const int32_t piece = data->GetPieceTable().GetShownPieceId(position);
    const bool shown = data->GetPieceTable().IsPieceChecked(piece) && data->GetPieceTable().IsPieceShown(piece);
    const int32_t entry = shown ? piece : -piece;
    bool present = false;
    for (int k = 0; k < list.GetSize() && !present; ++k) present = list.GetAt(k) == entry;
    if (!present) list.Add(entry);
  }
  return n;
}

// Only the shown state is set, not the checked one, so a piece that was shown but unchecked when
// saved comes back hidden. Pieces absent from the list are left as they are.
int CCommandContext::RestoreShownPieces(const CIntArray& list) {
  CPatternData* data = m_model != nullptr ? m_model->GetPatternData() : nullptr;
  if (data == nullptr) return 0;
  for (int k = 0; k < list.GetSize(); ++k) {
    const int32_t entry = list.GetAt(k);
    if (entry > 0) data->GetPieceTable().SetPieceShown(entry, 1);
    else if (entry < 0) data->GetPieceTable().SetPieceShown(-entry, 0);
  }
  return list.GetSize();
}

// Nothing is remembered here; a caller that wants the pieces back has to call SaveShownPieces
// beforehand.
void CCommandContext::HideAllPieces() {
  CPatternData* data = m_model != nullptr ? m_model->GetPatternData() : nullptr;
  if (data == nullptr) return;
  // The shown list is read first: hiding a piece may take it off that list.
  std::vector<int32_t> pieces;
  for (int position = 1; position <= data->GetPieceTable().GetShownPieceCount(); ++position)
    pieces.push_back(data->GetPieceTable().GetShownPieceId(position));
  for (int32_t piece : pieces) data->GetPieceTable().SetPieceShown(piece, 0);
}

// ---- what the engine reaches the painter through

bool IsCurrentPieceShown(const CCommandContext* context) {
  const CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  const CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  return data != nullptr && data->GetPieceTable().IsPieceShown(g_drawState.GetCurrentSize());
}

int16_t DrawShapeInView(CCommandContext* context, CShape& shape, int16_t colourCode) {
  CElementPainter* painter = context != nullptr ? context->GetPainter() : nullptr;
  if (painter == nullptr) return -1;
  // The painter's size is updated before the visibility test, so it changes even when -1 is
  // returned and nothing is drawn.
  painter->m_currentSize = g_drawState.GetCurrentSize();
  if (!IsCurrentPieceShown(context)) return -1;
  return painter->DrawElements(&shape, colourCode, nullptr);
}

// Unlike DrawShapeInView this leaves the painter's current size alone and hands the pattern on to
// the painter.
int16_t DrawShapeModeInView(CCommandContext* context, CShape& shape, int16_t mode, CPatternData* pattern) {
  CElementPainter* painter = context != nullptr ? context->GetPainter() : nullptr;
  if (painter == nullptr || !IsCurrentPieceShown(context)) return -1;
  return painter->DrawShape(&shape, mode, pattern);
}

int16_t GetPainterViewFlag(const CCommandContext* context) {
  const CElementPainter* painter = context != nullptr ? context->GetPainter() : nullptr;
  return painter != nullptr ? painter->m_viewFlag : 0;
}
