/*
 * Draws style pieces and the layer's stripe grid on an edit control and turns mouse clicks into
 * grid matches. Pointer moves run a hit test that leaves the element under the pointer in
 * m_hovered and m_hoverPick, and the next left press takes its pick from there. m_clickState is
 * the step within the current mode; the last step calls MovePieces, ApplyToFabric or ApplyToPiece
 * and goes back to 0. Zoom box and pan come before picking: while either is active, pointer moves
 * look for no element. Conversions between pointer and world go through the mapping in m_painter.
 */
#include "markersetup/GridSetEdit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/BoundBox.h"
#include "base/Folders.h"
#include "base/GeomKernel.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "devices/MarkerDrawing.h"
#include "marker/LayerParts.h"
#include "marker/MarkerLayer.h"
#include "marker/StylePiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Window.h"
#include "base/Memory.h"

namespace {

constexpr COLORREF kMarkRed = RGB(255, 0, 0);
constexpr COLORREF kHoverGreen = RGB(0, 255, 0);
constexpr int kMarkSize = 5;

void Segment(CDC& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

void ShowCursorResource(int id) {
  if (HCURSOR c = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id))) ::SetCursor(c);
}

bool BoxHolds(const CBoundBox& b, const FPoint& p, float tolerance) {
  return p.x >= b.xmin - tolerance && p.x <= b.xmax + tolerance && p.y >= b.ymin - tolerance &&
         p.y <= b.ymax + tolerance;
}

}  // namespace

IMPLEMENT_DYNCREATE(CPexaGridSetEdit, CEdit)

BEGIN_MESSAGE_MAP(CPexaGridSetEdit, CEdit)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_MOUSEWHEEL()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONDBLCLK()
END_MESSAGE_MAP()

CPexaGridSetEdit::CPexaGridSetEdit() = default;

CPexaGridSetEdit::~CPexaGridSetEdit() {
  // Set directly rather than through FinishTool, which could call ReleaseCapture from the
  // destructor.
  m_tool = Tool::kNone;
  Reset();
}

// A step number means something different in each mode, so a half-made pick is dropped. m_validity
// is worked out here for the layer and stripe direction of this moment; while it is not 0, moves
// and left presses pick nothing.
void CPexaGridSetEdit::SetMode(int mode) {
  ClearPicks();
  m_mode = mode;
  m_validity = GridSetValidity(m_layer, m_mode, m_stripeDirection);
}

// Starts both tables over with every size shown and controlled. Entry s - 1 belongs to size number
// s, and a negative count is taken as 0, which leaves no tables.
void CPexaGridSetEdit::SetSizeCount(int count) {
  m_sizeCount = std::max(count, 0);
  m_shownSizes.reset(m_sizeCount > 0 ? new int[static_cast<size_t>(m_sizeCount)] : nullptr);
  m_controlledSizes.reset(m_sizeCount > 0 ? new int[static_cast<size_t>(m_sizeCount)] : nullptr);
  for (int i = 0; i < m_sizeCount; ++i) m_shownSizes[i] = m_controlledSizes[i] = 1;
}

int CPexaGridSetEdit::AddPieces(const CStylePieceList& list) {
  int added = 0;
  for (int i = 0; i < list.GetCount(); ++i)
    if (CStylePiece* p = list.GetAt(i)) added += m_pieces.Add(p) == 1 ? 1 : 0;
  return added;
}

int CPexaGridSetEdit::RemoveAllPieces() {
  const int old = m_pieces.GetCount();
  m_pieces.RemoveAll();
  // m_hovered points at a shape of a listed piece; kept, it would still be painted after the piece
  // has left.
  ClearHover();
  return old;
}

int CPexaGridSetEdit::HasPieceNumber(int32_t n) const {
  for (int i = 0; i < m_pieces.GetCount(); ++i)
    if (const CStylePiece* p = m_pieces.GetAt(i); p != nullptr && p->GetPieceNumber() == n) return 1;
  return 0;
}

void CPexaGridSetEdit::Reset() {
  ClearPicks();
  m_shownSizes.reset();
  m_controlledSizes.reset();
  m_sizeCount = 0;
  RemoveAllPieces();
}

void CPexaGridSetEdit::ClearPicks() {
  m_clickState = 0;
  m_allowed.RemoveAll();
  m_excluded.RemoveAll();
}

// An empty list gives 0 to 140 by 0 to 90 before the margin, so the view still has a size. The
// first piece replaces that default instead of widening it. With the margin of 10, one piece at 20
// to 50 by 5 to 30 gives 10 to 60 by -5 to 40.
WorldRect CPexaGridSetEdit::GetExtents() const {
  WorldRect r{0, 0, 140, 90};
  bool any = false;
  for (int i = 0; i < m_pieces.GetCount(); ++i) {
    CStylePiece* p = m_pieces.GetAt(i);
    if (p == nullptr) continue;
    CBoundBox b;
    p->GetBoundingBox(b);
    if (!any) r = {b.xmin, b.ymin, b.xmax, b.ymax};
    r = {std::min(r.x0, b.xmin), std::min(r.y0, b.ymin), std::max(r.x1, b.xmax), std::max(r.y1, b.ymax)};
    any = true;
  }
  return {r.x0 - 10.0f, r.y0 - 10.0f, r.x1 + 10.0f, r.y1 + 10.0f};
}

void CPexaGridSetEdit::ZoomToExtents() {
  if (m_hWnd != nullptr) SetFocus();
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  m_homeBox = GetExtents();
  m_painter.SetMapping(0, &device, &m_homeBox);
}

void CPexaGridSetEdit::Hint(int code) const {
  if (m_host != nullptr) m_host->ShowHint(code);
}

void CPexaGridSetEdit::Invalidated() const {
  if (m_host != nullptr) m_host->InvalidateWorkArea();
}

void CPexaGridSetEdit::ShowStateHint() {
  const bool kind = m_pointKind != 0;
  if ((m_mode == 1 || m_mode == 2) && m_clickState == 0) Hint(kind ? 8 : 0);
  if (m_mode == 6 || m_mode == 7) {
    if (m_clickState == 0) Hint(kind ? 10 : 5);
    else if (m_clickState == 2) Hint(kind ? 9 : 3);
  }
}

// Without a filter every size is shown. With one, a size number outside 1 to m_sizeCount is
// hidden, whereas SizeControlled lets everything through when there is no table.
bool CPexaGridSetEdit::SizeShown(const CStylePiece& piece) const {
  if (m_sizeFilter == 0) return true;
  const int s = piece.GetSizeNumber();
  return s >= 1 && s <= m_sizeCount && m_shownSizes && m_shownSizes[s - 1] == 1;
}

bool CPexaGridSetEdit::SizeControlled(const CStylePiece& piece) const {
  if (m_sizeCount <= 0 || !m_controlledSizes) return true;
  const int s = piece.GetSizeNumber();
  return s >= 1 && s <= m_sizeCount && m_controlledSizes[s - 1] == 1;
}

// An empty m_allowed sets no limit. LeftPress uses it to hold the second element of a crossing to
// the piece of the first, and m_excluded to keep the second piece of a match different from the
// first.
bool CPexaGridSetEdit::Hoverable(const CStylePiece& piece) const {
  const int32_t n = piece.GetPieceNumber();
  if (m_allowed.GetSize() > 0 && m_allowed.Find(n) < 0) return false;
  if (m_excluded.Find(n) >= 0) return false;
  return SizeShown(piece);
}

FPoint CPexaGridSetEdit::ToWorld(CPoint point) const { return DeviceToWorld(&m_painter, point); }

// Finds the element nearest to w among the hoverable pieces. A small square around w is set as the
// painter's clip box, so that ClassifyBox can turn shapes away by their bounds before the exact
// distance is worked out. The old clip mode and box are put back at the end, so the loops may skip
// with continue but must not return early.
bool CPexaGridSetEdit::HitTestElement(const FPoint& w) {
  ClearHover();
  const float box[4] = {w.x - kHoverHalf, w.y - kHoverHalf, w.x + kHoverHalf, w.y + kHoverHalf};
  const int16_t oldMode = m_painter.GetClipMode();
  const WorldRect oldClip = m_painter.GetClipBox();
  m_painter.SetClipBox(box);
  m_painter.EnableClipBox(3);
  float best = 0;
  for (int i = 0; i < m_pieces.GetCount(); ++i) {
    CStylePiece* piece = m_pieces.GetAt(i);
    if (piece == nullptr || !Hoverable(*piece)) continue;
    for (int s = 0; s < piece->GetShapeCount(); ++s) {
      CShape* shape = piece->GetShape(s);
      if (shape == nullptr) continue;
      const int16_t type = shape->GetType();
      if (type < 2 || type > 8) continue;
      float bounds[4];
      if (!shape->GetBoundingBox(bounds) || m_painter.ClassifyBox(bounds) == kClassOutside) continue;
      GridSetPick pick;
      pick.elementType = type;
      pick.elementId = static_cast<int16_t>(shape->m_id);
      pick.pointKind = 2;
      pick.press = w;
      // A sentinel: the kernel leaves it when no foot falls on the element.
      constexpr float kNoFoot = 1e30f;
      FPoint start, end, nearest{kNoFoot, kNoFoot};
      GridSetPick ends[2] = {pick, pick};
      ends[0].pointKind = 0;
      ends[1].pointKind = 1;
      if (!PickPointOnPiece(*piece, &ends[0], &start) || !PickPointOnPiece(*piece, &ends[1], &end)) continue;
      int16_t copied = 0;
      float* pts = nullptr;
      void* second = nullptr;
      if (shape->CopyPoints(&copied, &pts, &second) != 0 || pts == nullptr) {
        FreeMem(second);
        continue;
      }
      int count = type == kGeomArc ? 1 : type == kGeomLine ? 2 : (second ? *static_cast<int16_t*>(second) : 0);
      NearestPointOnElement(type, w, pts, count, &nearest);
      FreeMem(pts);
      FreeMem(second);
      float ds = 0, de = 0;
      CalcDistance(w, start, &ds);
      CalcDistance(w, end, &de);
      if (nearest.x == kNoFoot) nearest = de < ds ? end : start;
      float d = 0;
      CalcDistance(w, nearest, &d);
      // The reach is the square's half diagonal. A long curve can have bounds that overlap the
      // square while its line runs far from the pointer; it is dropped here.
      if (d > kHoverHalf * std::sqrt(2.0f)) continue;
      if (m_hovered != nullptr && !(d < best)) continue;
      best = d;
      m_hovered = shape;
      pick.pieceNumber = piece->GetPieceNumber();
      pick.pointKind = de <= ds ? 1 : 0;
      if (m_pointKind == 1) {
        GridSetPick middle[2] = {pick, pick};
        middle[0].pointKind = 2;
        PickPointOnPiece(*piece, middle, &pick.at);
      } else if (m_pointKind == 2) {
        pick.at = pick.pointKind == 1 ? end : start;
      } else {
        pick.at = start;
      }
      m_hoverPick = pick;
    }
  }
  m_painter.EnableClipBox(oldMode);
  const float restore[4] = {oldClip.x0, oldClip.y0, oldClip.x1, oldClip.y1};
  m_painter.SetClipBox(restore);
  return m_hovered != nullptr;
}

void CPexaGridSetEdit::SetCursorKind() {
  const int wanted = g_elementFilter.GetBackColor() == 0xFFFFFF ? kCursorLight : kCursorDark;
  // Called on pointer moves, so the cursor resource is loaded only when the choice changes.
  // MiddleRelease sets m_cursor to 0 to have it loaded again.
  if (wanted == m_cursor) return;
  m_cursor = wanted;
  ShowCursorResource(wanted);
  ::ShowCursor(TRUE);
}

void CPexaGridSetEdit::MouseMove(CPoint point) {
  if (m_tool != Tool::kNone) return;
  SetCursorKind();
  if (m_validity != 0) {
    m_clickState = 0;
    Hint(12);
    return;
  }
  const bool hadHover = m_hovered != nullptr;
  ClearHover();
  // Only steps that wait for an element search for one. Modes 1 and 2 wait for a fabric point in
  // step 2, mode 5 for a target in step 1, and mode 4 works from the click position alone.
  const bool search = ((m_mode == 1 || m_mode == 2) && m_clickState <= 1) || (m_mode == 5 && m_clickState == 0) ||
                      ((m_mode == 6 || m_mode == 7) && m_clickState <= 3);
  const FPoint w = ToWorld(point);
  if (search) HitTestElement(w);
  // Erased and painted again: the highlight of the element left behind goes with it.
  if ((hadHover || m_hovered != nullptr) && m_hWnd != nullptr) Invalidate(TRUE);
}

void CPexaGridSetEdit::StartZoomBox() {
  FinishTool();
  m_tool = Tool::kZoomBox;
  m_boxStarted = false;
}

void CPexaGridSetEdit::FinishTool() {
  if (m_panning && m_hWnd != nullptr) ReleaseCapture();
  m_panning = false;
  m_boxStarted = false;
  m_tool = Tool::kNone;
}

void CPexaGridSetEdit::ZoomOut() {
  FinishTool();
  const WorldRect w = m_painter.GetWorldWindow();
  const float width = w.x1 - w.x0, height = w.y1 - w.y0;
  constexpr float kLimit = 10.0f;
  // Checked before the doubling: with a home box 100 wide, a window 1000 wide may still grow to
  // 2000, and one of 2000 is refused; the height has the same limit. Each side moves out by half
  // the size, so the centre stays where it is.
  if ((m_homeBox.x1 - m_homeBox.x0) * kLimit < width || (m_homeBox.y1 - m_homeBox.y0) * kLimit < height) return;
  const WorldRect wider{w.x0 - width / 2, w.y0 - height / 2, w.x1 + width / 2, w.y1 + height / 2};
  m_painter.SetMapping(2, nullptr, &wider);
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CPexaGridSetEdit::LeftRelease(CPoint point) {
  if (m_tool != Tool::kZoomBox || !m_boxStarted) return;
  const FPoint a = ToWorld(m_boxFrom), b = ToWorld(point);
  FinishTool();
  // A click without a drag is no box.
  if (std::abs(point.x - m_boxFrom.x) < 2 || std::abs(point.y - m_boxFrom.y) < 2) return;
  const WorldRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  m_painter.SetMapping(2, nullptr, &box);
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

// Advances the pick by one step. While m_validity is 0, a press that the current step cannot use,
// such as one on no element, leaves m_clickState alone, so a missed click loses nothing already
// picked.
void CPexaGridSetEdit::LeftPress(CPoint point) {
  if (m_tool == Tool::kZoomBox) {
    m_boxStarted = true;
    m_boxFrom = point;
    return;
  }
  SetCursorKind();
  if (m_validity != 0) {
    m_clickState = 0;
    Hint(12);
    return;
  }
  const FPoint w = ToWorld(point);
  const bool hovered = m_hovered != nullptr;
  // The element comes from the last pointer move, not from a new search; only the press position
  // is new. The copy is taken before ClearHover.
  GridSetPick pick = m_hoverPick;
  pick.press = w;
  if (hovered) ClearHover();
  if (m_mode == 5) {
    if (m_clickState == 0 && hovered) {
      m_moveBase = w;
      m_hoverPick = pick;
      m_clickState = 1;
      Hint(13);
    } else if (m_clickState == 1) {
      m_fabricPoint = w;
      MovePieces(m_hoverPick.pieceNumber, m_moveBase, m_fabricPoint);
      if (m_hWnd != nullptr) Invalidate(TRUE);
      m_clickState = 0;
      Hint(7);
    }
    return;
  }
  if (m_mode == 4) {
    DeleteNearestMatchPoint(w);
    if (m_hWnd != nullptr) Invalidate(TRUE);
    return;
  }
  // The point kind of a pick: the hovered end, the middle, or a crossing with a second element.
  const auto firstOf = [&](GridSetPick* into) {
    *into = pick;
    // Point kind 1 becomes the middle, 2 in the pick, and kind 0 a crossing, 3. With kind 2 the
    // nearer end from the hit test stays as it is.
    if (m_pointKind == 1) into->pointKind = 2;
    else if (m_pointKind == 0) into->pointKind = 3;
  };
  // Ties a point of a piece to a point of the fabric. For a crossing the steps run 0, 1, 2, with a
  // second element of the same piece in step 1; otherwise 0 goes straight to 2. The press in step
  // 2 gives the fabric point.
  if (m_mode == 1 || m_mode == 2) {
    if (m_clickState == 0 && hovered) {
      firstOf(&m_firstPick[0]);
      if (m_pointKind == 0) {
        m_allowed.AddUnique(pick.pieceNumber);
        m_clickState = 1;
        Hint(1);
      } else {
        m_clickState = 2;
        Hint(2);
      }
    } else if (m_clickState == 1 && hovered) {
      m_firstPick[1] = pick;
      m_clickState = 2;
      Hint(2);
    } else if (m_clickState == 2) {
      m_fabricPoint = SnapToStripeCrossing(m_layer, w);
      ApplyToFabric();
      if (m_host != nullptr) m_host->RefreshHint();
      m_allowed.RemoveAll();
      m_excluded.RemoveAll();
      m_clickState = 0;
    }
    return;
  }
  // From here a point of one piece is matched with a point of another. With crossings the steps
  // run 0, 1, 2, 3, 4; otherwise 0, 2, 4.
  if (m_mode != 6 && m_mode != 7) return;
  if (m_clickState == 0 && hovered) {
    firstOf(&m_firstPick[0]);
    if (m_pointKind == 0) {
      m_allowed.AddUnique(pick.pieceNumber);
      m_clickState = 1;
      Hint(6);
    } else {
      m_excluded.AddUnique(pick.pieceNumber);
      m_clickState = 2;
      Hint(9);
    }
  } else if (m_clickState == 1 && hovered) {
    m_firstPick[1] = pick;
    m_excluded.AddUnique(pick.pieceNumber);
    // The first piece moves from allowed to excluded. If it stayed in m_allowed, Hoverable would
    // accept no piece at all and step 2 could never find its element.
    m_allowed.RemoveAll();
    m_clickState = 2;
    Hint(3);
  } else if (m_clickState == 2 && hovered) {
    firstOf(&m_secondPick[0]);
    if (m_pointKind == 0) {
      m_allowed.AddUnique(pick.pieceNumber);
      m_clickState = 3;
      Hint(4);
    } else {
      m_excluded.AddUnique(pick.pieceNumber);
      m_clickState = 4;
    }
  } else if (m_clickState == 3 && hovered) {
    m_secondPick[1] = pick;
    m_clickState = 4;
  }
  // Not an else: step 4 waits for nothing and is applied within the press that reached it.
  if (m_clickState == 4) {
    ApplyToPiece();
    if (m_host != nullptr) m_host->RefreshHint();
    m_allowed.RemoveAll();
    m_excluded.RemoveAll();
    m_clickState = 0;
  }
}

// With a tool active the press only ends the tool and keeps the picks made so far; otherwise the
// settings are applied and the picks dropped.
void CPexaGridSetEdit::RightPress() {
  if (m_tool != Tool::kNone) {
    FinishTool();
    return;
  }
  if (m_host != nullptr) m_host->ApplySettings();
  SetCursorKind();
  if (m_host != nullptr) m_host->RefreshHint();
  ClearPicks();
}

void CPexaGridSetEdit::RemovePieceNumber(int32_t n) {
  // Backwards, so that a removal does not shift an entry still to be looked at.
  for (int i = m_pieces.GetCount() - 1; i >= 0; --i)
    if (CStylePiece* p = m_pieces.GetAt(i); p != nullptr && p->GetPieceNumber() == n) m_pieces.Remove(p);
}

void CPexaGridSetEdit::RightDoubleClick(CPoint point) {
  if (m_hovered != nullptr) {
    RemovePieceNumber(m_hoverPick.pieceNumber);
    ClearHover();
  } else {
    const FPoint w = ToWorld(point);
    // Without a highlighted element the first listed piece whose box holds the point is taken. The
    // search ends there even when its number is below 1 and nothing is removed.
    for (int i = 0; i < m_pieces.GetCount(); ++i) {
      CStylePiece* p = m_pieces.GetAt(i);
      if (p == nullptr) continue;
      if (m_sizeFilter != 0 && !(SizeShown(*p) && SizeControlled(*p))) continue;
      CBoundBox b;
      p->GetBoundingBox(b);
      if (!BoxHolds(b, w, 0.001f)) continue;
      if (p->GetPieceNumber() >= 1) RemovePieceNumber(p->GetPieceNumber());
      break;
    }
  }
  Invalidated();
}

int CPexaGridSetEdit::Wheel(short delta, CPoint point) {
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  const DeviceRect& device = m_painter.GetDeviceRect();
  if (m_hWnd == nullptr) client = CRect(device.left, device.top, device.right, device.bottom);
  const WorldRect extents = GetExtents();
  WorldRect next;
  if (!WheelZoomWindow(m_painter.GetWorldWindow(), ToWorld(point), delta, client.Width(), client.Height(),
                       extents.x1 - extents.x0, &next))
    return 0;
  const DeviceRect rect{client.left, client.top, client.right, client.bottom};
  m_painter.SetMapping(0, &rect, &next);
  if (m_hWnd != nullptr) Invalidate(TRUE);
  return 1;
}

void CPexaGridSetEdit::MiddlePress(CPoint point) {
  FinishTool();
  m_tool = Tool::kPan;
  m_panning = true;
  m_panFrom = point;
  // With the capture the release arrives even when the pointer has left the control.
  if (m_hWnd != nullptr) SetCapture();
  ShowCursorResource(kCursorPanning);
}

void CPexaGridSetEdit::MiddleRelease(CPoint point) {
  if (!m_panning) {
    SetCursorKind();
    return;
  }
  // The world under the press follows the pointer.
  const FPoint a = ToWorld(m_panFrom), b = ToWorld(point);
  const WorldRect w = m_painter.GetWorldWindow();
  // A press at world x = 30 released at x = 50 turns a window of 0 to 100 into -20 to 80, which
  // puts 30 where 50 was.
  const WorldRect moved{w.x0 - (b.x - a.x), w.y0 - (b.y - a.y), w.x1 - (b.x - a.x), w.y1 - (b.y - a.y)};
  m_painter.RestoreMapping(m_painter.GetDeviceRect(), moved);
  FinishTool();
  if (m_hWnd != nullptr) Invalidate(TRUE);
  m_cursor = 0;
  ShowCursorResource(kCursorPanned);
}

// ---- painting

void CPexaGridSetEdit::Paint(CDC& dc, const CRect& client) {
  if (m_layer == nullptr) return;
  // The painter is lent this DC for one paint and then gets its former one back, as OnPaint's DC
  // ends with the message.
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(&dc);
  m_painter.EnableClipBox(0);
  dc.SetBkMode(TRANSPARENT);
  DrawPieces(dc, client);
  DrawStripeGrid(dc);
  m_painter.AttachDC(held);
}

void CPexaGridSetEdit::DrawPieces(CDC& dc, const CRect& client) {
  if (CMarkerWorkspace* ws = GetMarkerWorkspace()) m_painter.SetPalette(ws->GetPalette(), CMarkerWorkspace::kPaletteSize);
  CRgn clip;
  if (clip.CreateRectRgnIndirect(&client)) dc.SelectClipRgn(&clip);
  CPen red(PS_SOLID, 1, kMarkRed);
  for (int i = 0; i < m_pieces.GetCount(); ++i) {
    CStylePiece* piece = m_pieces.GetAt(i);
    if (piece == nullptr || !SizeShown(*piece)) continue;
    DrawShapeList(m_painter, *piece, 5);
    CPen* old = dc.SelectObject(&red);
    CGridPoint main;
    piece->GetLayerMainGridPoint(m_layerNumber, &main);
    if (main.IsActive()) {
      FPoint at;
      main.GetPoint(&at);
      const CPoint c = WorldToDevice(&m_painter, at);
      // The first point comes again at the end because Polyline does not close a figure: around
      // (100, 50) it runs (95, 50), (100, 45), (105, 50), (100, 55), (95, 50).
      const CPoint ring[5] = {{c.x - kMarkSize, c.y}, {c.x, c.y - kMarkSize}, {c.x + kMarkSize, c.y},
                              {c.x, c.y + kMarkSize}, {c.x - kMarkSize, c.y}};
      dc.Polyline(ring, 5);
    }
    if (const CGridPointList* extras = piece->GetLayerGridPointList(m_layerNumber)) {
      for (int k = 0; k < extras->GetSize(); ++k) {
        const CGridPoint* g = extras->GetAt(k);
        if (g == nullptr) continue;
        FPoint at;
        g->GetPoint(&at);
        const CPoint c = WorldToDevice(&m_painter, at);
        Segment(dc, c.x - kMarkSize, c.y - kMarkSize, c.x + kMarkSize, c.y + kMarkSize);
        Segment(dc, c.x - kMarkSize, c.y + kMarkSize, c.x + kMarkSize, c.y - kMarkSize);
      }
    }
    dc.SelectObject(old);
  }
  if (m_hovered != nullptr) {
    m_painter.DrawShape(const_cast<CShape*>(static_cast<const CShape*>(m_hovered)), 4, nullptr);
    if ((m_mode == 1 || m_mode == 2 || m_mode == 6 || m_mode == 7) && (m_pointKind == 1 || m_pointKind == 2)) {
      const CPoint c = WorldToDevice(&m_painter, m_hoverPick.at);
      const CRect dot(c.x - 1, c.y - 1, c.x + 2, c.y + 2);
      dc.FillSolidRect(&dot, kHoverGreen);
    }
  }
  dc.SelectClipRgn(nullptr);
}

void CPexaGridSetEdit::DrawStripeGrid(CDC& dc) {
  uint32_t colours[16];
  int32_t words[16] = {};
  const std::string name = std::string(g_folders.Path(CDataFolders::kPar)) + "/" + kGridColourFile;
  // Read again for each paint, so a changed colour file shows at the next one. If the read fails,
  // all sixteen entries get one contrasting colour.
  if (ReadWriteParFile(1, name.c_str(), words, 16, nullptr, 0, 0, nullptr, 0) == 0) {
    for (int i = 0; i < 16; ++i) colours[i] = static_cast<uint32_t>(words[i]);
  } else {
    uint32_t inverse = 0xFFFFFF ^ (g_elementFilter.GetBackColor() & 0xFFFFFF);
    if (CMarkerWorkspace* ws = GetMarkerWorkspace())
      if (auto* view = dynamic_cast<CPexaView*>(ws->GetMainView())) inverse = view->GetContrastColor();
    std::fill(colours, colours + 16, inverse);
  }
  for (const GridSetLine& line : StripeGridLines(*m_layer, m_painter.GetWorldWindow())) {
    CPen pen(PS_SOLID, 1, static_cast<COLORREF>(colours[line.colour]));
    CPen* old = dc.SelectObject(&pen);
    const CPoint a = WorldToDevice(&m_painter, line.from), b = WorldToDevice(&m_painter, line.to);
    Segment(dc, a.x, a.y, b.x, b.y);
    dc.SelectObject(old);
  }
}

// ---- messages

void CPexaGridSetEdit::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Paint(dc, client);
}

BOOL CPexaGridSetEdit::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, static_cast<COLORREF>(g_elementFilter.GetBackColor()));
  return TRUE;
}

void CPexaGridSetEdit::OnSetFocus(CWnd* old) {
  // The surface never shows a caret: our edit control draws none for it.
  CEdit::OnSetFocus(old);
}

BOOL CPexaGridSetEdit::OnMouseWheel(UINT flags, short delta, CPoint point) {
  // The wheel gives screen coordinates.
  ScreenToClient(&point);
  if (Wheel(delta, point) == 0) return FALSE;
  return CEdit::OnMouseWheel(flags, delta, point);
}

void CPexaGridSetEdit::OnLButtonDown(UINT flags, CPoint point) {
  LeftPress(point);
  CEdit::OnLButtonDown(flags, point);
}

void CPexaGridSetEdit::OnLButtonUp(UINT flags, CPoint point) {
  LeftRelease(point);
  CEdit::OnLButtonUp(flags, point);
}

void CPexaGridSetEdit::OnMButtonDown(UINT flags, CPoint point) {
  (void)flags;
  MiddlePress(point);
}

void CPexaGridSetEdit::OnMButtonUp(UINT flags, CPoint point) {
  (void)flags;
  MiddleRelease(point);
}

void CPexaGridSetEdit::OnMouseMove(UINT flags, CPoint point) {
  (void)flags;
  if (m_panning) return;
  // Windows sends wheel messages to the window with the focus, so the control takes it as soon as
  // the pointer moves over it.
  SetFocus();
  MouseMove(point);
}

void CPexaGridSetEdit::OnRButtonDown(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  RightPress();
}

void CPexaGridSetEdit::OnRButtonDblClk(UINT flags, CPoint point) {
  (void)flags;
  RightDoubleClick(point);
}
