/*
 * Implements a bar of command buttons whose one model is the list m_buttons; rectangles are worked
 * out from it anew for each layout, hit test and paint. Texts, short names and measured widths lie
 * in lists parallel to it, and code that edits the buttons calls Changed to bring these back in
 * step. A press captures the mouse, and a release on the same button posts the command to the
 * owner. Idle updates and TB_ messages change the same button states. The frame's handler at the
 * end supplies the tip texts the bar asks its owner for.
 */
#include "platform/ui/ToolBar.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/GdiObject.h"

namespace {
constexpr int kSeparatorWidth = 8;
constexpr UINT_PTR kHotTimer = 0x7B01;  // watches the pointer leave the hot button
constexpr UINT kHotTimerMs = 100;
constexpr int kLabelPad = 8;            // room around a short name on a button

HFONT GuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

bool IsSep(const TBBUTTON& b) { return (b.fsStyle & TBSTYLE_SEP) != 0; }
bool IsHidden(const TBBUTTON& b) { return (b.fsState & TBSTATE_HIDDEN) != 0; }
}  // namespace

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CToolBar::CToolBar() { SetBorders(1, 1, 1, 1); }

CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
  return CreateEx(parent, TBSTYLE_FLAT, style, CRect(1, 1, 1, 1), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id) {
  m_ctrlStyle = ctrlStyle;
  SetBorders(borders.left, borders.top, borders.right, borders.bottom);
  return CreateBar(nullptr, nullptr, style, parent, id);
}

// Drops what was derived from the buttons: names are asked for again and a width of -1 means not
// yet measured. The texts are the caller's data and are just resized. A hot or pressed index past
// the new end is forgotten, since the mouse code indexes m_buttons with it unchecked.
void CToolBar::Changed() {
  m_labels.assign(m_buttons.size(), CString());
  m_labelWidths.assign(m_buttons.size(), -1);
  if (m_texts.size() != m_buttons.size()) m_texts.resize(m_buttons.size());
  if (m_hot >= GetCount()) m_hot = -1;
  if (m_pressed >= GetCount()) m_pressed = -1;
  if (m_hWnd) Invalidate();
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  if (count < 0) return FALSE;
  m_buttons.clear();
  m_texts.clear();
  int image = 0;
  // Images are numbered over the commands alone: ids {10, 0, 11} give button 10 image 0, a
  // separator, and button 11 image 1. With a null list all the places become separators.
  for (int i = 0; i < count; ++i) {
    TBBUTTON b{};
    b.fsState = TBSTATE_ENABLED;
    if (ids && ids[i] != 0) {
      b.idCommand = static_cast<int>(ids[i]);
      b.iBitmap = image++;
    } else {
      b.fsStyle = TBSTYLE_SEP;  // a separator, or a place for SetButtonInfo to fill
    }
    m_buttons.push_back(b);
  }
  Changed();
  return TRUE;
}

// The first match counts. Separators made by SetButtons carry the command 0, so looking for id 0
// finds the first of them.
int CToolBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    if (static_cast<UINT>(m_buttons[i].idCommand) == id) return static_cast<int>(i);
  }
  return -1;
}

UINT CToolBar::GetItemID(int index) const {
  if (index < 0 || index >= GetCount()) return 0;
  return static_cast<UINT>(m_buttons[static_cast<size_t>(index)].idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const {
  // The rectangles depend on the wrap bits the last layout left in the buttons. An index out of
  // range gives an empty rectangle.
  std::vector<CRect> rects = ButtonRects();
  *rect = (index >= 0 && index < static_cast<int>(rects.size())) ? rects[static_cast<size_t>(index)] : CRect(0, 0, 0, 0);
}

UINT CToolBar::GetButtonStyle(int index) const {
  if (index < 0 || index >= GetCount()) return 0;
  const TBBUTTON& b = m_buttons[static_cast<size_t>(index)];
  // Packs the style byte low and the state byte from bit 16 up, with the enabled bit flipped:
  // there a set bit means disabled, and a plain enabled button has 0 in the upper half.
  return static_cast<UINT>(b.fsStyle) | (static_cast<UINT>(b.fsState ^ TBSTATE_ENABLED) << 16);
}

// The reverse of GetButtonStyle. It replaces the whole state, hidden, wrap and pressed bits
// included, so a caller that wants to change one bit starts from GetButtonStyle, as CToolCmdUI
// does.
void CToolBar::SetButtonStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount()) return;
  TBBUTTON& b = m_buttons[static_cast<size_t>(index)];
  TBBUTTON old = b;
  b.fsStyle = static_cast<BYTE>(style & 0xFF);
  b.fsState = static_cast<BYTE>(((style >> 16) & 0xFF) ^ TBSTATE_ENABLED);
  // Idle updates come through here for button after button; without this test each would drop the
  // cached names and repaint the bar.
  if (old.fsStyle != b.fsStyle || old.fsState != b.fsState) Changed();
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const {
  if (index < 0 || index >= GetCount()) {
    id = style = 0;
    image = 0;
    return;
  }
  const TBBUTTON& b = m_buttons[static_cast<size_t>(index)];
  id = static_cast<UINT>(b.idCommand);
  style = GetButtonStyle(index);
  image = b.iBitmap;
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
  if (index < 0 || index >= GetCount()) return;
  TBBUTTON& b = m_buttons[static_cast<size_t>(index)];
  b.idCommand = static_cast<int>(id);
  // For a separator this number is not an image but its width, see ButtonSize.
  b.iBitmap = image;
  SetButtonStyle(index, style);
  // Needed besides the call above, which does nothing more when just the command or the image
  // differs.
  Changed();
}

BOOL CToolBar::SetButtonText(int index, const char* text) {
  if (index < 0 || index >= GetCount()) return FALSE;
  // Null or an empty text takes the text away, and the button goes back to its image or short
  // name.
  m_texts[static_cast<size_t>(index)] = text ? text : "";
  Changed();
  return TRUE;
}

CString CToolBar::GetButtonText(int index) const {
  if (index < 0 || index >= static_cast<int>(m_texts.size())) return CString();
  return m_texts[static_cast<size_t>(index)];
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_sizeButton = button;
  m_sizeImage = image;
  Changed();
}

void CToolBar::SetCommandImages(const CCommandImages* images) {
  // The bar keeps a pointer into the caller's object, which must therefore live as long as the bar
  // uses it.
  m_pImages = images ? const_cast<CImageList*>(&images->m_images) : nullptr;
  for (TBBUTTON& b : m_buttons) {
    // Separators are passed over because their iBitmap holds a width. Without images the index
    // becomes -1, which makes LabelOf fall back to names.
    if (!IsSep(b)) b.iBitmap = images ? images->IndexOf(static_cast<UINT>(b.idCommand)) : -1;
  }
  if (images) m_sizeImage = images->m_images.GetImageSize();
  Changed();
}

CString CToolBar::GetTipText(int index) const {
  if (index < 0 || index >= GetCount() || IsSep(m_buttons[static_cast<size_t>(index)])) return CString();
  UINT id = GetItemID(index);
  TOOLTIPTEXTA tt{};
  tt.hdr.hwndFrom = m_hWnd;
  tt.hdr.idFrom = id;
  tt.hdr.code = TTN_NEEDTEXTA;
  // A handler may either fill the struct's own buffer or point lpszText elsewhere; starting with
  // the buffer makes both work.
  tt.lpszText = tt.szText;
  CWnd* owner = GetOwner();
  if (!owner || !owner->m_hWnd) return CString();
  // Sent, not posted: the answer is read from a struct on this stack frame as soon as the call
  // returns.
  owner->SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&tt));
  // A handler may fill the whole buffer without a terminator: never read past it.
  const char* src = tt.lpszText ? tt.lpszText : tt.szText;
  size_t n = 0;
  while (n < static_cast<size_t>(kMaxTipChars) && src[n]) ++n;
  return CString(std::string(src, n).c_str());
}

// Tells both what to show and whether to show an image: a text set by the caller comes first, then
// an empty string for a button with a valid image, then the owner's name for it. The index must be
// valid. Though const, it fills the name cache.
CString CToolBar::LabelOf(int index) const {
  const TBBUTTON& b = m_buttons[static_cast<size_t>(index)];
  if (!m_texts[static_cast<size_t>(index)].IsEmpty()) return m_texts[static_cast<size_t>(index)];
  if (m_pImages && b.iBitmap >= 0 && b.iBitmap < m_pImages->GetImageCount()) return CString();
  // No image: the short name the owner gives as the tip.
  if (m_labels.size() != m_buttons.size()) m_labels.assign(m_buttons.size(), CString());
  CString& label = m_labels[static_cast<size_t>(index)];
  // Before the window exists the owner is not asked and nothing is stored, so a later call can
  // still find the name. The \"?\" is stored, which saves asking an owner without a name again
  // until Changed.
  if (label.IsEmpty() && m_hWnd) {
    label = GetTipText(index);
    if (label.IsEmpty()) label = "?";
  }
  return label;
}

CSize CToolBar::ButtonSize(int index) const {
  const TBBUTTON& b = m_buttons[static_cast<size_t>(index)];
  if (IsHidden(b)) return CSize(0, 0);
  if (IsSep(b)) {
    // A separator's length runs along the bar. With iBitmap 12 it is 12 wide and a button high in
    // a horizontal bar, and a button wide and 12 high in a vertical one; 0 gives the default of 8.
    int w = b.iBitmap > 0 ? b.iBitmap : kSeparatorWidth;
    return m_bVertical ? CSize(m_sizeButton.cx, w) : CSize(w, m_sizeButton.cy);
  }
  CSize s = m_sizeButton;
  CString label = LabelOf(index);
  if (!label.IsEmpty()) {
    // Measured once: layouts and hit tests ask for every mouse move.
    if (m_labelWidths.size() != m_buttons.size()) m_labelWidths.assign(m_buttons.size(), -1);
    int& width = m_labelWidths[static_cast<size_t>(index)];
    if (width < 0) {
      CClientDC dc(const_cast<CToolBar*>(this));
      CFont* old = dc.SelectObject(CFont::FromHandle(GuiFont()));
      width = dc.GetTextExtent(label).cx;
      dc.SelectObject(old);
    }
    // A label can widen a button but not narrow it: with buttons 24 wide, a text of 40 gives 48
    // and a text of 10 leaves 24.
    s.cx = std::max<LONG>(s.cx, width + kLabelPad);
  }
  return s;
}

// Writes the bits without Changed, so a layout neither drops the cached names nor asks for a
// repaint.
void CToolBar::WrapAll(BOOL wrap) {
  for (TBBUTTON& b : m_buttons) {
    if (wrap) b.fsState |= TBSTATE_WRAP;
    else b.fsState &= static_cast<BYTE>(~TBSTATE_WRAP);
  }
}

// Sets the wrap bit on the last button of each row so that rows fit the width where they can. With
// width 100, buttons of 40 and 40, a separator of 8 and a button of 40, x reaches 88; the last
// button would end at 128, so the separator gets the bit and x restarts at 40.
void CToolBar::WrapTo(int width) {
  WrapAll(FALSE);
  int x = 0;
  int lastBreakable = -1;
  for (int i = 0; i < GetCount(); ++i) {
    TBBUTTON& b = m_buttons[static_cast<size_t>(i)];
    if (IsHidden(b)) continue;
    int w = ButtonSize(i).cx;
    // A button that is too wide by itself stays alone at the start of its row, as x is 0 there. A
    // separator does not start a break; it becomes the place for one.
    if (x > 0 && x + w > width && !IsSep(b)) {
      // Break after the nearest separator, else before this button.
      int at = lastBreakable >= 0 ? lastBreakable : i - 1;
      if (at >= 0) {
        m_buttons[static_cast<size_t>(at)].fsState |= TBSTATE_WRAP;
        x = 0;
        // Everything after the break moves to the new row, so its width is added up again, this
        // button included.
        for (int k = at + 1; k <= i; ++k) {
          if (!IsHidden(m_buttons[static_cast<size_t>(k)])) x += ButtonSize(k).cx;
        }
        // That separator now ends the row above and cannot serve as a break for the new one.
        lastBreakable = -1;
        continue;
      }
    }
    if (IsSep(b)) lastBreakable = i;
    x += w;
  }
}

std::vector<CRect> CToolBar::ButtonRects() const {
  std::vector<CRect> rects(m_buttons.size());
  CRect inside(0, 0, 0, 0);
  // Started from an empty rectangle, so what matters is the left and top it gives: the place of
  // the first button. Where rows end is told by the wrap bits, not by a right edge.
  CalcInsideRect(inside, !m_bVertical);
  int x = inside.left, y = inside.top, rowHeight = 0;
  for (int i = 0; i < GetCount(); ++i) {
    const TBBUTTON& b = m_buttons[static_cast<size_t>(i)];
    CSize s = ButtonSize(i);
    rects[static_cast<size_t>(i)] = CRect(x, y, x + s.cx, y + s.cy);
    // A hidden button has an empty rectangle and takes no room, but it keeps its place in the list
    // so that indexes match m_buttons.
    if (IsHidden(b)) continue;
    x += s.cx;
    rowHeight = std::max<int>(rowHeight, s.cy);
    // The bit belongs to the last button of a row; the next row starts below the tallest button of
    // this one.
    if (b.fsState & TBSTATE_WRAP) {
      x = inside.left;
      y += rowHeight;
      rowHeight = 0;
    }
  }
  return rects;
}

CSize CToolBar::WrappedSize() const {
  std::vector<CRect> rects = ButtonRects();
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, !m_bVertical);
  CSize s(0, 0);
  for (int i = 0; i < GetCount(); ++i) {
    if (IsHidden(m_buttons[static_cast<size_t>(i)])) continue;
    // Measured from the inside corner, so the borders are left out and the callers add them.
    s.cx = std::max<LONG>(s.cx, rects[static_cast<size_t>(i)].right - inside.left);
    s.cy = std::max<LONG>(s.cy, rects[static_cast<size_t>(i)].bottom - inside.top);
  }
  return s;
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  // Set before anything is measured, since the button sizes and the inside rectangle depend on it.
  // A horizontal docked bar is one row; a vertical one wraps after each button.
  m_bVertical = !horz;
  WrapAll(!horz);
  CSize border = CControlBar::CalcFixedLayout(FALSE, horz);
  CSize s = WrappedSize();
  // With no visible button the bar still keeps one button's thickness.
  if (s.cx == 0 && s.cy == 0) s = horz ? CSize(0, m_sizeButton.cy) : CSize(m_sizeButton.cx, 0);
  s.cx += border.cx;
  s.cy += border.cy;
  if (stretch) {
    if (horz) s.cx = 32767;
    else s.cy = 32767;
  }
  return s;
}

CSize CToolBar::CalcDynamicLayout(int length, DWORD mode) {
  // Docked modes use the fixed layout; what follows is for the other modes, where LM_HORZ wraps
  // the buttons into rows.
  if ((mode & LM_HORZDOCK) || (mode & LM_VERTDOCK)) return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZDOCK) != 0);
  BOOL horz = (mode & LM_HORZ) != 0;
  m_bVertical = FALSE;
  CSize border = CControlBar::CalcFixedLayout(FALSE, TRUE);
  if (!horz) {
    m_bVertical = TRUE;
    WrapAll(TRUE);
  } else {
    // The width counts the borders: 200 with borders of 4 leaves 196 for the buttons, and 200 is
    // what gets remembered. A negative length means no limit. A trial without LM_COMMIT leaves the
    // remembered width alone but does rewrite the wrap bits.
    int width = (mode & LM_MRUWIDTH) ? m_nMRUWidth : (length >= 0 ? length : 32767);
    WrapTo(std::max(0, width - border.cx));
    if (mode & LM_COMMIT) m_nMRUWidth = width;
  }
  CSize s = WrappedSize();
  return CSize(s.cx + border.cx, std::max<LONG>(s.cy, m_sizeButton.cy) + border.cy);
}

int CToolBar::HitTest(CPoint p) const {
  std::vector<CRect> rects = ButtonRects();
  for (int i = 0; i < GetCount(); ++i) {
    const TBBUTTON& b = m_buttons[static_cast<size_t>(i)];
    // Disabled buttons are still found, so they can show tips and take clicks without effect;
    // callers that need an enabled one test that themselves.
    if (IsHidden(b) || IsSep(b)) continue;
    if (rects[static_cast<size_t>(i)].PtInRect(p)) return i;
  }
  return -1;
}

BOOL CToolBar::HitDragArea(CPoint p) const {
  // Anywhere but on a button or separator.
  std::vector<CRect> rects = ButtonRects();
  for (int i = 0; i < GetCount(); ++i) {
    if (!IsHidden(m_buttons[static_cast<size_t>(i)]) && rects[static_cast<size_t>(i)].PtInRect(p)) return FALSE;
  }
  return TRUE;
}

// ---- drawing

void CToolBar::DoPaint(CDC* dc) {
  std::vector<CRect> rects = ButtonRects();
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  CFont* oldFont = dc->SelectObject(CFont::FromHandle(GuiFont()));
  dc->SetBkMode(TRANSPARENT);
  for (int i = 0; i < GetCount(); ++i) {
    const TBBUTTON& b = m_buttons[static_cast<size_t>(i)];
    if (IsHidden(b)) continue;
    CRect r = rects[static_cast<size_t>(i)];
    if (IsSep(b)) {
      if (m_bVertical) {
        // A shadow line with a light one beside it, in the middle of the separator's room, looks
        // like a groove.
        int y = r.top + r.Height() / 2 - 1;
        dc->FillSolidRect(r.left + 2, y, r.Width() - 4, 1, shadow);
        dc->FillSolidRect(r.left + 2, y + 1, r.Width() - 4, 1, light);
      } else {
        int x = r.left + r.Width() / 2 - 1;
        dc->FillSolidRect(x, r.top + 2, 1, r.Height() - 4, shadow);
        dc->FillSolidRect(x + 1, r.top + 2, 1, r.Height() - 4, light);
      }
      continue;
    }
    bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
    bool checked = (b.fsState & TBSTATE_CHECKED) != 0;
    bool pressed = (b.fsState & TBSTATE_PRESSED) != 0;
    bool hot = enabled && i == m_hot;
    // A checked button at rest is filled halfway between the face colour and white: a face value
    // of 192 gives (192 + 255) / 2 = 223. While pressed it shows the plain face.
    if (checked && !pressed) {
      CRect in = r;
      in.DeflateRect(1, 1);
      dc->FillSolidRect(&in, RGB((GetRValue(face) + 255) / 2, (GetGValue(face) + 255) / 2, (GetBValue(face) + 255) / 2));
    }
    // Pressed and checked buttons look sunken. On a flat bar just the hot button is raised; on
    // others all the rest are.
    if (pressed || checked) dc->Draw3dRect(&r, shadow, light);
    else if (hot || !(m_ctrlStyle & TBSTYLE_FLAT)) dc->Draw3dRect(&r, light, shadow);
    int shift = (pressed || checked) ? 1 : 0;
    CString label = LabelOf(i);
    if (!label.IsEmpty()) {
      CRect tr = r;
      tr.OffsetRect(shift, shift);
      dc->SetTextColor(enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
      dc->DrawText(label, &tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      continue;
    }
    // For a bar with a window, an empty label means the index is valid in m_pImages. The hot and
    // disabled lists may be shorter, hence their own count checks, with m_pImages as the fallback.
    CPoint at(r.left + (r.Width() - m_sizeImage.cx) / 2 + shift, r.top + (r.Height() - m_sizeImage.cy) / 2 + shift);
    if (!enabled) {
      if (m_pDisabledImages && b.iBitmap < m_pDisabledImages->GetImageCount()) m_pDisabledImages->Draw(dc, b.iBitmap, at, ILD_TRANSPARENT);
      else if (m_pImages) m_pImages->DrawDisabled(dc, b.iBitmap, at);
    } else if (hot && m_pHotImages && b.iBitmap < m_pHotImages->GetImageCount()) {
      m_pHotImages->Draw(dc, b.iBitmap, at, ILD_TRANSPARENT);
    } else if (m_pImages) {
      m_pImages->Draw(dc, b.iBitmap, at, ILD_TRANSPARENT);
    }
  }
  // The device context belongs to the caller and gets its own font back.
  dc->SelectObject(oldFont);
}

// ---- mouse

void CToolBar::OnLButtonDown(UINT flags, CPoint p) {
  int i = HitTest(p);
  if (i >= 0 && (m_buttons[static_cast<size_t>(i)].fsState & TBSTATE_ENABLED)) {
    if (m_tip.m_hWnd) m_tip.Activate(FALSE);
    m_pressed = i;
    m_buttons[static_cast<size_t>(i)].fsState |= TBSTATE_PRESSED;
    // With the capture, moves and the release reach this bar even when the pointer has left it, so
    // the pressed state can be ended.
    SetCapture();
    Invalidate();
    return;
  }
  if (i >= 0) return;  // a disabled button does nothing
  // A press beside the buttons goes to the base class, which handles dragging the bar.
  CControlBar::OnLButtonDown(flags, p);
}

void CToolBar::OnLButtonDblClk(UINT flags, CPoint p) {
  // The second press of a double click on a button is a press like the first.
  if (HitTest(p) >= 0) OnLButtonDown(flags, p);
  else CControlBar::OnLButtonDblClk(flags, p);
}

void CToolBar::OnMouseMove(UINT flags, CPoint p) {
  if (IsDragging()) {
    CControlBar::OnMouseMove(flags, p);
    return;
  }
  if (m_pressed >= 0) {
    // The pressed look follows the pointer on and off the button.
    TBBUTTON& b = m_buttons[static_cast<size_t>(m_pressed)];
    BYTE was = b.fsState;
    if (HitTest(p) == m_pressed) b.fsState |= TBSTATE_PRESSED;
    else b.fsState &= static_cast<BYTE>(~TBSTATE_PRESSED);
    if (was != b.fsState) Invalidate();
    // While a button is held down, neither the hot button nor the tip changes.
    return;
  }
  SetHot(HitTest(p));
  if (m_tip.m_hWnd) {
    MSG m{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(p.x, p.y), 0, {p.x, p.y}, 0};
    m_tip.RelayEvent(&m);
  }
}

void CToolBar::OnLButtonUp(UINT flags, CPoint p) {
  if (IsDragging()) {
    CControlBar::OnLButtonUp(flags, p);
    return;
  }
  if (m_pressed < 0) return;
  int i = m_pressed;
  // Cleared before the capture is let go and before the click, so nothing that runs from there on
  // sees a press still going on.
  m_pressed = -1;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_buttons[static_cast<size_t>(i)].fsState &= static_cast<BYTE>(~TBSTATE_PRESSED);
  Invalidate();
  if (m_tip.m_hWnd) m_tip.Activate(TRUE);
  // Releasing the mouse elsewhere cancels the press without a command.
  if (HitTest(p) == i) ClickButton(i);
}

void CToolBar::ClickButton(int index) {
  TBBUTTON& b = m_buttons[static_cast<size_t>(index)];
  // All the bits are compared, because a plain check button has some of them too.
  if ((b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    // One button of the group checked: the run of check-group buttons around it.
    int first = index, last = index;
    while (first > 0 && (m_buttons[static_cast<size_t>(first - 1)].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) --first;
    while (last + 1 < GetCount() && (m_buttons[static_cast<size_t>(last + 1)].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) ++last;
    // Clears the whole run and then sets the clicked one. With a group at 3 to 5 and a click on 4,
    // buttons 3 and 5 end unchecked; clicking the checked button leaves it checked.
    for (int k = first; k <= last; ++k) m_buttons[static_cast<size_t>(k)].fsState &= static_cast<BYTE>(~TBSTATE_CHECKED);
    b.fsState |= TBSTATE_CHECKED;
  } else if (b.fsStyle & TBSTYLE_CHECK) {
    b.fsState ^= TBSTATE_CHECKED;
  }
  Invalidate();
  if (CWnd* owner = GetOwner()) {
    // Posted, so the command runs after this mouse message is done. The owner's handler can then
    // change the button list without pulling b away from under this code.
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(b.idCommand, BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
  }
}

void CToolBar::SetHot(int index) {
  // Moves within one button end here; otherwise each would repaint the bar and restart the tip's
  // delay.
  if (index == m_hot) return;
  // Taken before m_hot changes: the last branch compares it with the prompt the frame is showing.
  UINT left = m_hot >= 0 ? GetItemID(m_hot) : 0;
  m_hot = index;
  Invalidate();
  CWnd* owner = GetOwner();
  CFrameWnd* frame = (owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd))) ? static_cast<CFrameWnd*>(owner) : nullptr;
  if (index >= 0) {
    SetTimer(kHotTimer, kHotTimerMs);
    if (frame && (m_dwStyle & CBRS_FLYBY)) frame->SetMessageText(GetItemID(index));
    if (m_dwStyle & CBRS_TOOLTIPS) {
      if (!m_tip.m_hWnd) m_tip.Create(this);
      if (m_tip.m_hWnd) {
        // One tool: the hot button, with its text; a fresh start for the tip's delay.
        m_tip.Activate(FALSE);
        // The tool is known by window and id, so the former button's entry is removed first and
        // the id 1 can be used again with the new rectangle and text.
        TOOLINFO gone{};
        gone.cbSize = sizeof gone;
        gone.hwnd = m_hWnd;
        gone.uId = 1;
        ::SendMessage(m_tip.m_hWnd, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&gone));
        CRect r;
        GetItemRect(index, &r);
        CString tip = GetTipText(index);
        if (!tip.IsEmpty()) m_tip.AddTool(this, tip, &r, 1);
        m_tip.Activate(TRUE);
      }
    }
  } else {
    KillTimer(kHotTimer);
    if (m_tip.m_hWnd) m_tip.Activate(FALSE);
    // Only while the prompt is still this button's: the pointer may be on another
    // bar's button by the time this bar notices it left.
    if (frame && (m_dwStyle & CBRS_FLYBY) && frame->m_nIDTracking == left) frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
  }
}

void CToolBar::OnTimer(UINT_PTR id) {
  if (id != kHotTimer) {
    CControlBar::OnTimer(id);
    return;
  }
  POINT p;
  ::GetCursorPos(&p);
  CRect r;
  GetWindowRect(&r);
  // Both positions are in screen coordinates. A held button keeps the hot state until a later
  // tick, and leaving a button for a gap inside the bar is seen by OnMouseMove instead.
  if (!r.PtInRect(p) && m_pressed < 0) SetHot(-1);
}

void CToolBar::OnDestroy() {
  // The timer and the tip window go while the bar's own window still exists, and the base class
  // comes last.
  KillTimer(kHotTimer);
  if (m_tip.m_hWnd) m_tip.DestroyWindow();
  CControlBar::OnDestroy();
}

// ---- idle updates

void CToolCmdUI::Enable(BOOL on) {
  m_bEnableChanged = TRUE;
  auto* bar = static_cast<CToolBar*>(m_pOther);
  // Starts from the current style so that the other bits survive. The enabled bit is flipped in
  // this form, so clearing TBBS_DISABLED enables the button.
  UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
  if (!on) style |= TBBS_DISABLED;
  bar->SetButtonStyle(static_cast<int>(m_nIndex), style);
}

void CToolCmdUI::SetCheck(int check) {
  auto* bar = static_cast<CToolBar*>(m_pOther);
  // Both marks are cleared first, so they exclude each other: 1 sets checked, 2 sets
  // indeterminate, and 0 leaves neither.
  UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
  if (check == 1) style |= TBBS_CHECKED;
  else if (check == 2) style |= TBBS_INDETERMINATE;
  bar->SetButtonStyle(static_cast<int>(m_nIndex), style);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  CToolCmdUI ui;
  ui.m_pOther = this;
  for (int i = 0; i < GetCount(); ++i) {
    const TBBUTTON& b = m_buttons[static_cast<size_t>(i)];
    // Separators have no command to update. Hidden buttons are updated too, so their state is
    // current when they are shown.
    if (IsSep(b)) continue;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nID = static_cast<UINT>(b.idCommand);
    // The bar's own handler first, then the frame's routing.
    if (CCmdTarget::OnCmdMsg(ui.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr)) continue;
    ui.DoUpdate(target, disableIfNoHandler);
  }
}

// ---- the TB_ messages

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages of this range that the switch does not know still reach the base class.
  if (message > WM_USER && message <= WM_USER + 100) {
    BOOL handled = FALSE;
    LRESULT r = OnToolBarMessage(message, wParam, lParam, &handled);
    if (handled) return r;
  }
  return CControlBar::WindowProc(message, wParam, lParam);
}

LRESULT CToolBar::OnToolBarMessage(UINT msg, WPARAM wp, LPARAM lp, BOOL* handled) {
  *handled = TRUE;
  // Some messages name a button by command id and go through here; others, such as
  // TB_DELETEBUTTON, TB_GETBUTTON and TB_SETCMDID, pass an index in the same parameter.
  auto byId = [&](WPARAM id) -> TBBUTTON* {
    int i = CommandToIndex(static_cast<UINT>(id));
    return i < 0 ? nullptr : &m_buttons[static_cast<size_t>(i)];
  };
  auto setState = [&](BYTE bit, BOOL on) -> LRESULT {
    TBBUTTON* b = byId(wp);
    if (!b) return FALSE;
    BYTE was = b->fsState;
    if (on) b->fsState |= bit;
    else b->fsState &= static_cast<BYTE>(~bit);
    if (was != b->fsState) Changed();
    // TRUE means that the button was found, even if the bit already had that value.
    return TRUE;
  };
  auto isState = [&](BYTE bit) -> LRESULT {
    TBBUTTON* b = byId(wp);
    // An unknown command gives -1, which differs from 0 for a bit that is not set.
    if (!b) return -1;
    return (b->fsState & bit) != 0;
  };
  switch (msg) {
    case TB_ENABLEBUTTON: return setState(TBSTATE_ENABLED, LOWORD(static_cast<WPARAM>(lp)) != 0);
    case TB_CHECKBUTTON: return setState(TBSTATE_CHECKED, LOWORD(static_cast<WPARAM>(lp)) != 0);
    case TB_PRESSBUTTON: return setState(TBSTATE_PRESSED, LOWORD(static_cast<WPARAM>(lp)) != 0);
    case TB_HIDEBUTTON: {
      LRESULT r = setState(TBSTATE_HIDDEN, LOWORD(static_cast<WPARAM>(lp)) != 0);
      // The bar's size changes: its frame lays the bars out again.
      if (r && m_pDockSite) m_pDockSite->DelayRecalcLayout();
      return r;
    }
    case TB_INDETERMINATE: return setState(TBSTATE_INDETERMINATE, LOWORD(static_cast<WPARAM>(lp)) != 0);
    case TB_ISBUTTONENABLED: return isState(TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return isState(TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return isState(TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return isState(TBSTATE_HIDDEN);
    case TB_SETSTATE: {
      TBBUTTON* b = byId(wp);
      if (!b) return FALSE;
      // Replaces all the bits at once, the wrap bit included, where the messages above change one.
      b->fsState = static_cast<BYTE>(LOWORD(static_cast<WPARAM>(lp)));
      Changed();
      return TRUE;
    }
    case TB_GETSTATE: {
      TBBUTTON* b = byId(wp);
      return b ? b->fsState : -1;
    }
    case TB_ADDBUTTONS:
    case TB_INSERTBUTTON: {
      auto* src = reinterpret_cast<const TBBUTTON*>(lp);
      if (!src) return FALSE;
      if (msg == TB_ADDBUTTONS) {
        // The count comes from the sender and says how many structs are read from lp, so a very
        // large one is refused.
        if (wp > 4096) return FALSE;
        m_buttons.insert(m_buttons.end(), src, src + wp);
        m_texts.resize(m_buttons.size());
      } else {
        // An index past the end appends.
        size_t at = std::min(static_cast<size_t>(wp), m_buttons.size());
        m_buttons.insert(m_buttons.begin() + static_cast<long>(at), *src);
        // The texts shift along with the buttons; otherwise those after the new place would show
        // their neighbour's text.
        m_texts.insert(m_texts.begin() + static_cast<long>(std::min(at, m_texts.size())), CString());
      }
      Changed();
      return TRUE;
    }
    case TB_DELETEBUTTON: {
      if (wp >= m_buttons.size()) return FALSE;
      m_buttons.erase(m_buttons.begin() + static_cast<long>(wp));
      if (wp < m_texts.size()) m_texts.erase(m_texts.begin() + static_cast<long>(wp));
      Changed();
      return TRUE;
    }
    case TB_GETBUTTON: {
      if (wp >= m_buttons.size() || !lp) return FALSE;
      *reinterpret_cast<TBBUTTON*>(lp) = m_buttons[wp];
      return TRUE;
    }
    case TB_BUTTONCOUNT: return GetCount();
    case TB_COMMANDTOINDEX: return CommandToIndex(static_cast<UINT>(wp));
    case TB_GETITEMRECT: {
      if (wp >= m_buttons.size() || !lp) return FALSE;
      GetItemRect(static_cast<int>(wp), reinterpret_cast<LPRECT>(lp));
      return TRUE;
    }
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_SETBUTTONSIZE:
      // Width in the low word and height in the high one, the same packing TB_GETBUTTONSIZE
      // returns.
      m_sizeButton = CSize(LOWORD(static_cast<WPARAM>(lp)), HIWORD(static_cast<WPARAM>(lp)));
      Changed();
      return TRUE;
    case TB_SETBITMAPSIZE:
      m_sizeImage = CSize(LOWORD(static_cast<WPARAM>(lp)), HIWORD(static_cast<WPARAM>(lp)));
      Changed();
      return TRUE;
    case TB_GETBUTTONSIZE: return MAKELONG(m_sizeButton.cx, m_sizeButton.cy);
    case TB_AUTOSIZE:
      // The bar does not size itself: it asks its frame for a new layout.
      if (m_pDockSite) m_pDockSite->DelayRecalcLayout();
      return 0;
    case TB_SETCMDID: {
      if (wp >= m_buttons.size()) return FALSE;
      m_buttons[wp].idCommand = static_cast<int>(lp);
      Changed();
      return TRUE;
    }
    case TB_GETBITMAP: {
      TBBUTTON* b = byId(wp);
      return b ? b->iBitmap : -1;
    }
    case TB_SETIMAGELIST:
    case TB_SETHOTIMAGELIST:
    case TB_SETDISABLEDIMAGELIST: {
      // One path serves the three lists. The former list is returned and not freed here, so it
      // stays with the caller.
      HIMAGELIST* slot = msg == TB_SETIMAGELIST ? &m_pImages : msg == TB_SETHOTIMAGELIST ? &m_pHotImages : &m_pDisabledImages;
      HIMAGELIST old = *slot;
      *slot = reinterpret_cast<HIMAGELIST>(lp);
      Changed();
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(m_pImages);
    case TB_GETHOTIMAGELIST: return reinterpret_cast<LRESULT>(m_pHotImages);
    case TB_GETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(m_pDisabledImages);
    case TB_SETSTYLE:
      m_ctrlStyle = static_cast<DWORD>(lp);
      Changed();
      return 0;
    case TB_GETSTYLE: return static_cast<LRESULT>(m_ctrlStyle);
    case TB_GETROWS: {
      int rows = 1;
      for (const TBBUTTON& b : m_buttons) rows += (!IsHidden(b) && (b.fsState & TBSTATE_WRAP)) ? 1 : 0;
      return rows;
    }
    default:
      *handled = FALSE;
      return 0;
  }
}

// ---- the frame's tips

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* nm, LRESULT* result) {
  if (nm->code != TTN_NEEDTEXTA) return FALSE;
  auto* tt = reinterpret_cast<TOOLTIPTEXTA*>(nm);
  CString full;
  GetMessageString(static_cast<UINT>(nm->idFrom), full);
  // The tip is what follows the prompt's line break.
  int nl = full.Find('\n');
  // \"Opens a file\\nOpen\" has its break at 12, so the tip is \"Open\". A prompt without a break
  // gives an empty tip.
  CString tip = nl >= 0 ? full.Mid(nl + 1) : CString();
  // A longer tip is cut to leave room for the terminator.
  size_t n = std::min(static_cast<size_t>(tip.GetLength()), sizeof tt->szText - 1);
  std::memcpy(tt->szText, tip.GetString(), n);
  tt->szText[n] = '\0';
  tt->lpszText = tt->szText;
  if (result) *result = 0;
  return TRUE;
}
