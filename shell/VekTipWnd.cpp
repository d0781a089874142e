/*
 * Paints a line of text in a bordered popup whose size follows the text. A create call makes the
 * font and an empty hidden window, SetText supplies the text, and Show places the tip. Show and
 * OnPaint share DrawAt, which measures, paints and also moves and shows the window, so the stored
 * point must be set before either draws.
 */
#include "shell/VekTipWnd.h"

#include <cstdio>

#include "platform/gdi/DC.h"
#include "platform/gdi/LogFont.h"

IMPLEMENT_DYNAMIC(CVekTipWnd, CWnd)

BEGIN_MESSAGE_MAP(CVekTipWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
// Keeps the owner's place among the windows while the tip comes to the top.
constexpr UINT kNoOwnerZOrder = 0x0200;
}  // namespace

BOOL CVekTipWnd::Create(CWnd* owner, CFont* systemFont) {
  LOGFONT lf{};
  if (systemFont != nullptr && systemFont->m_hObject != nullptr) systemFont->GetLogFont(&lf);
  // Set after GetLogFont, so the system font gives its face and weight but not its height.
  lf.lfHeight = kFontHeight;
  return CreateTipWindow(owner, lf);
}

BOOL CVekTipWnd::CreateWithFace(CWnd* owner, const char* face, int height) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face != nullptr ? face : "");
  return CreateTipWindow(owner, lf);
}

BOOL CVekTipWnd::CreateTipWindow(CWnd* owner, const LOGFONT& lf) {
  m_pOwner = owner;
  // The old font goes first, so that a repeated create does not attach a second handle over it.
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  // A popup owned by `owner`, not its child: a child would be clipped to the owner and
  // placed in its client coordinates, where the screen position put it out of sight.
  return CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), owner, 0);
}

void CVekTipWnd::SetText(const char* text) {
  m_text = text != nullptr ? text : "";
  m_text.TrimRight();
}

int CVekTipWnd::Show(CPoint point) {
  // A tip already up is neither moved nor redrawn: Hide must come before the next Show.
  if (m_text.IsEmpty() || m_shown != 0 || m_hWnd == nullptr) return 0;
  m_position = point;
  m_shown = 1;
  CClientDC dc(this);
  DrawAt(&dc, point);
  return 1;
}

void CVekTipWnd::Hide() {
  if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
  m_shown = 0;
}

void CVekTipWnd::OnPaint() {
  CPaintDC dc(this);
  DrawAt(&dc, m_position);
}

void CVekTipWnd::DrawAt(CDC* dc, CPoint point) {
  // Selected before measuring, since the extent depends on the font.
  CFont* oldFont = dc->SelectObject(&m_font);
  CSize extent = dc->GetTextExtent(m_text);
  dc->LPtoDP(&extent);
  // A text of 40 by 13 pixels gives a box of 47 by 15.
  const int w = extent.cx + kExtraWidth;
  const int h = extent.cy + kExtraHeight;
  CBrush brush(GetSysColor(COLOR_INFOBK));
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  dc->SetBkMode(TRANSPARENT);
  dc->Rectangle(0, 0, w, h);
  dc->SetTextColor(GetSysColor(COLOR_INFOTEXT));
  dc->SetTextAlign(TA_LEFT | TA_TOP);
  dc->TextOut(3, 1, m_text);
  CRect box(point.x, point.y, point.x + w, point.y + h);
  if (m_pOwner != nullptr && m_pOwner->m_hWnd != nullptr) m_pOwner->ClientToScreen(&box);
  SetWindowPos(nullptr, box.left + 1, box.top + 1, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW | kNoOwnerZOrder);
  // The old objects go back before the local pen and brush are destroyed, as GDI does not delete a
  // selected object.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldFont);
}
