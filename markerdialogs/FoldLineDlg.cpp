/*
 * Lets the user choose a fold element on working copies, so that the caller's style pieces change
 * only when OnOK writes the outline setting back. SetPieces collects the originals and makes the
 * copies before the dialog opens. The view asks the dialog for the copies' union box to fit its
 * window and for the first copy to draw. A press in the view is turned into a world point by the
 * painter's mapping and handed to Pick, which marks or unfolds the copies and refits the view. The
 * zoom box is the view's own affair and never reaches the dialog.
 */
#include "markerdialogs/FoldLineDlg.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/ElementKinds.h"
#include "devices/MarkerDrawing.h"
#include "marker/StylePiece.h"
#include "marker/StylePieceList.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/ViewCapture.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "nesting/MarkerGeometry.h"
#include "pattern/PieceOutline.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Cursor.h"

namespace {

// The four pictures of each picture button: up, down, focus, disabled.
struct ButtonPictures {
  int id;
  const char* pictures[4];
};
// The position in this table is also the index into the dialog's m_buttons, so both must have the
// same length.
constexpr ButtonPictures kPictures[4] = {
    {CFoldLineDlg::kZoomBox, {"ZOOMINU.bmp", "ZOOMIND.bmp", "ZOOMINF.bmp", "ZOOMINX.bmp"}},
    {CFoldLineDlg::kZoomOut, {"ZOOMOUTU.bmp", "ZOOMOUTD.bmp", "ZOOMOUTF.bmp", "ZOOMOUTX.bmp"}},
    {CFoldLineDlg::kFit, {"ZOOMU.bmp", "ZOOMD.bmp", "ZOOMF.bmp", "ZOOMX.bmp"}},
    {CFoldLineDlg::kRedraw, {"REDRAWU.bmp", "REDRAWD.bmp", "REDRAWF.bmp", "REDRAWX.bmp"}},
};

// A cursor that cannot be loaded leaves the present one showing.
void ShowCursorResource(int id) {
  if (HCURSOR c = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id))) ::SetCursor(c);
}

}  // namespace

void FoldLineFitWindow(const CBoundBox* unionBox, WorldRect* window, float* extentWidth, float* extentHeight) {
  CBoundBox box(-50, -40, 50, 40);
  if (unionBox != nullptr && !unionBox->IsEmpty()) box = *unionBox;
  const float w = box.xmax - box.xmin, h = box.ymax - box.ymin;
  *window = WorldRect{box.xmin - w / 10, box.ymin - h / 10, box.xmax + w / 10, box.ymax + h / 10};
  *extentWidth = 1.1f * w;
  *extentHeight = 1.1f * h;
}

bool FoldLineZoomOut(WorldRect* window, float extentWidth, float extentHeight) {
  const float w = window->x1 - window->x0, h = window->y1 - window->y0;
  // Both sides must exceed half the extent. With extents 110 and 88 a 40 by 32 window doubles to
  // 80 by 64; the next call returns true because 80 > 55 and 64 > 44, and leaves the window for
  // the caller to fit.
  if (w > extentWidth / 2 && h > extentHeight / 2) return true;
  *window = WorldRect{window->x0 - w / 2, window->y0 - h / 2, window->x1 + w / 2, window->y1 + h / 2};
  return false;
}

// The cross product of the line's direction and the vector to p, divided by the line's length. For
// a line from (0, 0) to (3, 4) and p at (0, 5) that is 15 / 5 = 3. The line has no ends here, so a
// point far beyond the drawn element can still be at distance 0, and a polyline counts by its
// first segment alone.
bool DistanceToShapeLine(const CShape& shape, const FPoint& p, float* out) {
  CPointArray points;
  if (!ShapeOutlinePoints(shape, &points) || points.GetSize() < 2) return false;
  const FPoint a = points.GetData()[0], b = points.GetData()[1];
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, length = std::hypot(dx, dy);
  // Coinciding points give no direction and would divide by zero.
  if (length < 1e-9) return false;
  *out = static_cast<float>(std::fabs((double(p.x) - a.x) * dy - (double(p.y) - a.y) * dx) / length);
  return true;
}

// ---- the preview

BEGIN_MESSAGE_MAP(CFoldLineView, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CFoldLineView::CFoldLineView() = default;
CFoldLineView::~CFoldLineView() = default;

BOOL CFoldLineView::CreateAt(CFoldLineDlg* dlg, const CRect& rect, UINT id) {
  m_dlg = dlg;
  return CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_VISIBLE, rect, dlg, id);
}

// Can run before the window exists, as when SetPieces is called ahead of DoModal: the world window
// is computed, Remap does nothing, and OnInitDialog fits again once there is a client area.
void CFoldLineView::Fit() {
  bool any = false;
  const CBoundBox box = m_dlg != nullptr ? m_dlg->UnionBox(&any) : CBoundBox();
  FoldLineFitWindow(any ? &box : nullptr, &m_window, &m_extentWidth, &m_extentHeight);
  Remap();
}

void CFoldLineView::Remap() {
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  Map(client);
}

void CFoldLineView::ZoomOut() {
  if (FoldLineZoomOut(&m_window, m_extentWidth, m_extentHeight)) Fit();
  Remap();
  if (m_hWnd != nullptr) Invalidate();
}

// The box takes two presses, not a drag: the first sets the corner (state 1), moving draws the
// frame (state 2), the second press closes it.
void CFoldLineView::StartZoomBox() {
  m_zoomMode = true;
  m_zoomState = 0;
  ShowCursorResource(kZoomCursor);
}

void CFoldLineView::Map(const CRect& client) {
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  m_painter.SetMapping(0, &device, &m_window);
}

FPoint CFoldLineView::ToWorld(CPoint device) const {
  return DeviceToWorld(&m_painter, device);
}

CPoint CFoldLineView::ToDevice(const FPoint& world) const {
  return WorldToDevice(&m_painter, world);
}

void CFoldLineView::ShowCursorKind() const {
  if (m_zoomMode) ShowCursorResource(kZoomCursor);
  else ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CFoldLineView::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Paint(dc, client);
}

void CFoldLineView::Paint(CDC& dc, const CRect& client) {
  // OnEraseBkgnd claims the background is done without painting it, so the whole area has to be
  // filled here.
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  // The painter is a member and outlives `dc`; its former DC is put back at the end so that it
  // does not keep one that OnPaint is about to release.
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(&dc);
  if (CMarkerWorkspace* ws = GetMarkerWorkspace()) m_painter.SetPalette(ws->GetPalette(), CMarkerWorkspace::kPaletteSize);
  Map(client);
  if (CStylePiece* piece = m_dlg != nullptr ? m_dlg->FirstCopy() : nullptr) {
    DrawShapeList(m_painter, *piece, 1);
    // The sign only tells whether the piece was unfolded, so -17 and 17 both highlight element 17;
    // 0 means there is none.
    if (const int32_t fold = std::abs(piece->GetOutlineSetting()); fold != 0) {
      m_painter.SetCurrentColour(kHighlightColour);
      for (int i = 0; i < piece->GetShapeCount(); ++i)
        if (CShape* s = piece->GetShape(i); s != nullptr && s->m_id == fold) {
          m_painter.DrawShape(s, kHighlightColour, nullptr);
          break;
        }
    }
  }
  m_painter.AttachDC(held);
}

void CFoldLineView::OnLButtonDown(UINT, CPoint point) {
  if (!m_zoomMode) {
    CRect client;
    GetClientRect(&client);
    // Paint may have mapped the painter to another rectangle, so the mapping is renewed from the
    // real client area before the point is converted.
    Map(client);
    ShowCursorKind();
    if (m_dlg != nullptr) m_dlg->Pick(ToWorld(point));
    return;
  }
  if (m_zoomState == 0) {
    m_zoomFrom = m_zoomTo = point;
    m_zoomState = 1;
    return;
  }
  // The second press: the box, taken to the world, becomes the window.
  if (m_zoomState == 2 && m_hWnd != nullptr) {
    // DrawFocusRect inverts pixels, so drawing the same frame again removes it. In state 1 no
    // frame has been drawn yet and there is nothing to remove.
    CClientDC dc(this);
    const CRect old(m_zoomFrom, m_zoomTo);
    CRect normal = old;
    normal.NormalizeRect();
    dc.DrawFocusRect(&normal);
  }
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  Map(client);
  const FPoint a = ToWorld(m_zoomFrom), b = ToWorld(point);
  // The corners may be given in any order, and device and world y may run in opposite directions;
  // the window needs its smaller values first.
  WorldRect w{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  // Two presses at the same spot would give a window without width. It is widened to one unit
  // about its centre: 10.2 to 10.4 becomes 9.8 to 10.8. The height is treated alike.
  if (w.x1 - w.x0 < 1.0f) {
    const float c = (w.x0 + w.x1) / 2;
    w.x0 = c - 0.5f;
    w.x1 = c + 0.5f;
  }
  if (w.y1 - w.y0 < 1.0f) {
    const float c = (w.y0 + w.y1) / 2;
    w.y0 = c - 0.5f;
    w.y1 = c + 0.5f;
  }
  m_window = w;
  Remap();
  m_zoomMode = false;
  m_zoomState = 0;
  ShowCursorKind();
  if (m_hWnd != nullptr) Invalidate();
}

void CFoldLineView::OnMouseMove(UINT, CPoint point) {
  // Set again at each move, since Windows may restore the window class's cursor in between.
  ShowCursorKind();
  if (!m_zoomMode || m_zoomState == 0 || m_hWnd == nullptr) return;
  CClientDC dc(this);
  if (m_zoomState == 2) {
    CRect old(m_zoomFrom, m_zoomTo);
    old.NormalizeRect();
    dc.DrawFocusRect(&old);  // the previous one erased
  }
  // The old frame must be erased before this changes, because m_zoomTo is the only record of where
  // it was drawn.
  m_zoomTo = point;
  CRect now(m_zoomFrom, m_zoomTo);
  now.NormalizeRect();
  dc.DrawFocusRect(&now);
  m_zoomState = 2;
}

// ---- the dialog

BEGIN_MESSAGE_MAP(CFoldLineDlg, CDialog)
  ON_BN_CLICKED(CFoldLineDlg::kZoomBox, OnZoomBox)
  ON_BN_CLICKED(CFoldLineDlg::kZoomOut, OnZoomOut)
  ON_BN_CLICKED(CFoldLineDlg::kFit, OnFit)
  ON_BN_CLICKED(CFoldLineDlg::kRedraw, OnRedraw)
  ON_BN_CLICKED(CFoldLineDlg::kFreeChoice, OnFreeChoice)
  ON_BN_CLICKED(CFoldLineDlg::kClear, OnClear)
END_MESSAGE_MAP()

CFoldLineDlg::CFoldLineDlg(CWnd* parent) : CDialog(IDD, parent) {}
CFoldLineDlg::~CFoldLineDlg() = default;

void CFoldLineDlg::SetPieces(const CStylePieceList& list, int32_t pieceNumber) {
  m_originals.clear();
  // Pointers into the caller's list are kept, so its pieces must stay alive until the dialog has
  // closed.
  for (int i = 0; i < list.GetCount(); ++i)
    if (CStylePiece* p = list.GetAt(i); p != nullptr && p->GetPieceNumber() == pieceNumber) m_originals.push_back(p);
  MakeCopies(true);
  FitView();
}

void CFoldLineDlg::SetPieces(const CStylePieceList& list, const CStylePiece& clicked) {
  SetPieces(list, clicked.GetPieceNumber());
}

void CFoldLineDlg::MakeCopies(bool unfold) {
  m_copies.clear();
  for (CStylePiece* original : m_originals) {
    auto copy = std::make_unique<CStylePiece>();
    copy->CopyFrom(*original);
    // Without unfolding, each copy starts with no fold element and can be picked on again.
    // Otherwise only a negative setting is unfolded; a positive one, from a free choice, stays as
    // it is.
    if (!unfold) {
      copy->SetOutlineSetting(0);
    } else if (copy->GetOutlineSetting() < 0) {
      // The preview shows the piece as it is laid: unfolded.
      if (nesting::UnfoldPiece(*copy, copy->GetOutlineSetting()) != nesting::UnfoldResult::kUnfoldDone)
        copy->SetOutlineSetting(0);
    }
    // Unfolding changes the piece's extent, and UnionBox relies on the stored box.
    copy->RecalcBoundingBox();
    m_copies.push_back(std::move(copy));
  }
}

// Covers every size although only the first copy is drawn. `any` stays false when no copy has a
// box, which makes Fit use the default window.
CBoundBox CFoldLineDlg::UnionBox(bool* any) const {
  CBoundBox box;
  *any = false;
  for (const auto& copy : m_copies) {
    CBoundBox b;
    copy->GetBoundingBox(b);
    if (b.IsEmpty()) continue;
    box.Union(b);
    *any = true;
  }
  return box;
}

void CFoldLineDlg::FitView() {
  m_view.Fit();
  if (m_view.m_hWnd != nullptr) m_view.Invalidate();
}

BOOL CFoldLineDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const ButtonPictures& b : kPictures) {
    CBitmapButtonEx& button = m_buttons[&b - kPictures];
    button.SubclassDlgItem(static_cast<UINT>(b.id), this);
    button.LoadBitmaps(b.pictures[0], b.pictures[1], b.pictures[2], b.pictures[3]);
  }
  const DialogText texts[] = {{kFreeChoice, kTextFreeChoice}, {kClear, kTextClear}, {IDOK, 901}, {IDCANCEL, 902}};
  SetUpDialogTexts(*this, m_font, kFontHeight, kCaption, texts, std::size(texts));
  ReleaseViewCapture();
  // The preview takes the place of its placeholder.
  CRect place(0, 0, 200, 200);
  // The rectangle is taken before the placeholder is destroyed, and the view then takes over its
  // control id. Without a placeholder the view is 200 by 200 at the corner.
  if (CWnd* placeholder = GetDlgItem(kPreview)) {
    placeholder->GetWindowRect(&place);
    ScreenToClient(&place);
    placeholder->DestroyWindow();
  }
  m_view.CreateAt(this, place, kPreview);
  // The view was created after SetUpDialogTexts went through the children, so it needs the font
  // separately.
  m_view.SetFont(&m_font);
  m_freeChoice = false;
  CheckDlgButton(kFreeChoice, BST_UNCHECKED);
  FitView();
  return TRUE;
}

void CFoldLineDlg::Pick(const FPoint& w) {
  CStylePiece* first = nullptr;
  // The first size without a fold element serves as the model: its elements are measured, and the
  // number found there is applied to all sizes.
  for (const auto& copy : m_copies)
    if (copy->GetOutlineSetting() == 0) {
      first = copy.get();
      break;
    }
  if (first == nullptr) return;  // every size has its element: Clear first
  CIntArray ids;
  // Outside free choice only the ids of list 2 qualify, or those of list 1 when the call for list
  // 2 returns 0; with neither the press does nothing. Free choice needs no ids and skips both
  // calls.
  if (!m_freeChoice && first->GetIdList(2, ids) == 0 && first->GetIdList(1, ids) == 0) return;
  // The type test is a range, so it depends on the order of the kGeom constants from line to
  // polyline.
  const auto candidate = [&](const CShape& s) {
    // An element without a number cannot be stored as the fold element.
    if (s.m_id == 0 || s.GetType() < kGeomLine || s.GetType() > kGeomPolyline) return false;
    if (m_freeChoice) return true;
    for (int i = 0; i < ids.GetSize(); ++i)
      if (ids.GetAt(i) == s.m_id) return true;
    return false;
  };
  const CShape* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (int i = 0; i < first->GetShapeCount(); ++i) {
    const CShape* s = first->GetShape(i);
    float d = 0;
    if (s == nullptr || !candidate(*s) || !DistanceToShapeLine(*s, w, &d)) continue;
    // There is no limit on the distance, so a press anywhere picks the nearest candidate; of two
    // equally near the earlier shape wins.
    if (d < best) {
      best = d;
      nearest = s;
    }
  }
  if (nearest == nullptr) return;
  // Taken out now because `nearest` points into one of the copies, whose shapes the unfolding
  // below may change.
  const int32_t number = nearest->m_id;
  if (m_freeChoice) {
    for (const auto& copy : m_copies) copy->SetOutlineSetting(number);
  } else {
    bool failed = false;
    for (const auto& copy : m_copies)
      if (nesting::UnfoldPiece(*copy, number) != nesting::UnfoldResult::kUnfoldDone) {
        failed = true;
        break;
      }
    if (failed) {
      // No size keeps an element; the copies start again from the pieces as they are,
      // so that the preview and the next pick see no half-done unfolding.
      MakeCopies(false);
    } else {
      // The settings are stored only after every size has unfolded, so the sizes never disagree.
      // For element 17 each copy gets -17 here, but 17 in free choice.
      for (const auto& copy : m_copies) {
        copy->SetOutlineSetting(-number);
        copy->RecalcBoundingBox();
      }
    }
  }
  FitView();
}

void CFoldLineDlg::Clear() {
  MakeCopies(false);
  FitView();
}

void CFoldLineDlg::OnOK() {
  // Copies are matched by size number, not by position. Only the setting goes back; the unfolded
  // shapes are dropped with the copies.
  for (CStylePiece* original : m_originals)
    for (const auto& copy : m_copies)
      if (copy->GetSizeNumber() == original->GetSizeNumber()) {
        original->SetOutlineSetting(copy->GetOutlineSetting());
        break;
      }
  // With the copies gone FirstCopy returns null, so a late paint just fills the background.
  m_copies.clear();
  EndDialog(IDOK);
}

void CFoldLineDlg::OnCancel() {
  m_copies.clear();
  EndDialog(IDCANCEL);
}

void CFoldLineDlg::OnZoomBox() { m_view.StartZoomBox(); }
void CFoldLineDlg::OnZoomOut() { m_view.ZoomOut(); }
// Fitting replaces the zoomed window, while OnRedraw only repaints and keeps it.
void CFoldLineDlg::OnFit() { FitView(); }
void CFoldLineDlg::OnRedraw() {
  if (m_view.m_hWnd != nullptr) m_view.Invalidate();
}
// Takes effect at the next Pick; copies already marked keep their setting until then.
void CFoldLineDlg::OnFreeChoice() { m_freeChoice = IsDlgButtonChecked(kFreeChoice) == BST_CHECKED; }
void CFoldLineDlg::OnClear() { Clear(); }
