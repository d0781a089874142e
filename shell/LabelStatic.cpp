// The cell label and the colour swatch: their drawing.
#include "shell/LabelStatic.h"

#include <cstring>

namespace {

// The rectangle shrunk by an eighth of its width and height on each side.
CRect ShrinkByEighth(const CRect& r) {
  // Integer division drops the remainder: a 40 by 20 rectangle gives dx 5 and dy 2, leaving 30 by
  // 16. A side shorter than 8 pixels gets no inset.
  int dx = r.Width() / 8, dy = r.Height() / 8;
  return CRect(r.left + dx, r.top + dy, r.right - dx, r.bottom - dy);
}

}  // namespace

BEGIN_MESSAGE_MAP(CLabelStatic, CStatic)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CLabelStatic::CLabelStatic() : m_backColour(GetSysColor(COLOR_BTNFACE)) {}

void CLabelStatic::Repaint() {
  // Setters called before the window exists just store their value. The erase has to be requested
  // (TRUE), since OnEraseBkgnd does the drawing and OnPaint adds nothing.
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

void CLabelStatic::SetText(const char* text) {
  // A null pointer counts as empty text. The swatch colour stays stored while the mode goes back
  // to text.
  m_text = text ? text : "";
  m_mode = kModeText;
  Repaint();
}

void CLabelStatic::CopyText(char* out) const {
  // The extra byte is the terminator, so a text of 5 bytes needs a buffer of 6.
  std::memcpy(out, m_text.GetString(), static_cast<size_t>(m_text.GetLength()) + 1);
}

void CLabelStatic::SetGrey(BOOL grey) {
  m_grey = grey ? 1 : 0;
  Repaint();
}

void CLabelStatic::SetSwatchColor(COLORREF colour) {
  m_swatchColour = colour;
  m_mode = kModeSwatch;
  Repaint();
}

void CLabelStatic::SetHighlight(BOOL on) {
  m_highlight = on ? 1 : 0;
  Repaint();
}

void CLabelStatic::SetBackColor(COLORREF colour) {
  m_backColour = colour;
  Repaint();
}

void CLabelStatic::SetTextColor(COLORREF colour) {
  m_textColour = colour;
  Repaint();
}

BOOL CLabelStatic::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  if (m_mode == kModeSwatch) {
    dc->FillSolidRect(&r, m_selected ? RGB(0, 0, 0) : m_backColour);
    CRect swatch = ShrinkByEighth(r);
    dc->FillSolidRect(&swatch, m_swatchColour);
    dc->Draw3dRect(&swatch, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  } else {
    // Selection outranks the cell's own background, which in turn needs m_useBackColour; the
    // swatch branch above does not look at that flag.
    dc->FillSolidRect(&r, m_selected ? kSelectedBack : m_useBackColour ? m_backColour : kPlainBack);
    COLORREF text = m_grey ? kGreyText : m_textColour;
    // Decided last so that a highlight overrides grey.
    if (m_highlight) text = kHighlightText;
    dc->SetTextColor(text);
    CFont* old = dc->SelectObject(GetFont());
    if (m_alignment >= 1 && m_alignment <= 3) {
      CRect t(r.left + 2, r.top + 3, r.right - 2, r.bottom - 2);
      UINT format = m_alignment == 1 ? DT_BOTTOM : m_alignment == 2 ? (DT_BOTTOM | DT_CENTER) : (DT_BOTTOM | DT_RIGHT);
      dc->DrawText(m_text, &t, format);
    } else {
      // The band is 20 pixels high, 5 above the middle and 15 below: in a cell 30 pixels high it
      // runs from 10 to 30.
      int middle = (r.top + r.bottom) / 2;
      CRect t(r.left, middle - 5, r.right, middle + 15);
      dc->DrawText(m_text, &t, DT_CENTER | DT_VCENTER);
    }
    if (old) dc->SelectObject(old);
  }
  if (m_border) {
    // Through the exclusive right and bottom edges: only the top and left lines fall
    // inside, so adjacent cells share one line.
    CPen pen(PS_SOLID, 1, kGridLine);
    CPen* old = dc->SelectObject(&pen);
    POINT pts[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    dc->Polyline(pts, 5);
    // The pen must leave the context before its destructor deletes it at the end of this block.
    dc->SelectObject(old);
  }
  return TRUE;
}

void CLabelStatic::OnPaint() {
  // Constructing the paint context validates the window, without which WM_PAINT would keep
  // arriving; it also sends the pending erase.
  CPaintDC dc(this);  // everything was drawn with the erase
}

BEGIN_MESSAGE_MAP(CColorSwatch, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CColorSwatch::SetColor(COLORREF colour) {
  m_colour = colour;
  if (m_hWnd) InvalidateRect(nullptr, TRUE);
}

void CColorSwatch::OnPaint() {
  CPaintDC dc(this);
  int saved = dc.SaveDC();
  CRect r;
  GetClientRect(&r);
  dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  CRect swatch = ShrinkByEighth(r);
  dc.FillSolidRect(&swatch, m_colour);
  dc.Draw3dRect(&swatch, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  dc.RestoreDC(saved);
}
