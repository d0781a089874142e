/*
 * Shows a document one page at a time on a sheet scaled to the pane. The buttons lead through
 * OnCommand to ShowPage, which changes m_page and has UpdateControls refresh the label and buttons
 * and invalidate the sheet. The sheet's paint then asks DrawnPage for the picture, which calls the
 * caller's drawer only when the page or pane size has changed. The print button just ends the
 * dialog with IDOK.
 */
#include "platform/ui/PrintPreview.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gdi/DrawDevice.h"
#include "platform/ui/Print.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int kTextPageOf = 64134;  // "Page %d of %d"
constexpr int kSheetMargin = 8;     // grey pixels round the sheet
constexpr COLORREF kGround = RGB(128, 128, 128);

}  // namespace

IMPLEMENT_DYNAMIC(CPrintPreviewDlg, CDialog)

BEGIN_MESSAGE_MAP(CPrintPreviewDlg::CSheet, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPrintPreviewDlg::CPrintPreviewDlg(int pages, PageDrawer draw, CWnd* parent)
    : CDialog(IDD, parent), m_pages(std::max(1, pages)), m_draw(std::move(draw)) {}

BOOL CPrintPreviewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Set before subclassing, so that the sheet's first paint already finds its owner.
  m_sheet.m_owner = this;
  m_sheet.SubclassDlgItem(kSheet, this);
  UpdateControls();
  return TRUE;
}

BOOL CPrintPreviewDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case kPrint: EndDialog(IDOK); return TRUE;
    case kNext: ShowPage(m_page + 1); return TRUE;
    case kPrev: ShowPage(m_page - 1); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

void CPrintPreviewDlg::ShowPage(int page) {
  // Stepping past either end clamps to the current page, and the next line then returns without a
  // redraw.
  page = std::clamp(page, 1, m_pages);
  if (page == m_page) return;
  m_page = page;
  UpdateControls();
}

void CPrintPreviewDlg::UpdateControls() {
  if (m_hWnd == nullptr) return;
  CString text;
  text.Format(AfxLoadText(kTextPageOf).GetString(), m_page, m_pages);
  SetDlgItemText(kPageText, text);
  if (CWnd* next = GetDlgItem(kNext)) next->EnableWindow(m_page < m_pages);
  if (CWnd* prev = GetDlgItem(kPrev)) prev->EnableWindow(m_page > 1);
  if (m_sheet.m_hWnd != nullptr) m_sheet.InvalidateRect(nullptr, TRUE);
}

// The sheet as large as the pane allows at a whole number of dots an inch, so that
// the page context answers the paper's millimetres as a printer's does; null when the
// pane has no room for it.
const std::shared_ptr<CRasterDevice>& CPrintPreviewDlg::DrawnPage(CSize pane) {
  // A null result is remembered too, so a pane that is too small is not tried again until it or
  // the page changes.
  if (m_drawnPage == m_page && m_drawnPane == pane) return m_drawn;
  m_drawn.reset();
  m_drawnPage = m_page;
  m_drawnPane = pane;
  // Pixels per millimetre, from the tighter side. A 436 x 610 pane gives min(420 / 210, 594 / 297)
  // = 2, so 50.8 is floored to 50 dpi and the sheet is 413 x 585.
  const double room = std::min((pane.cx - 2 * kSheetMargin) / kPrintPaperWidthMm,
                               (pane.cy - 2 * kSheetMargin) / kPrintPaperHeightMm);
  const int dpi = static_cast<int>(std::floor(room * 25.4));
  // Also catches a pane smaller than its margins, where room is negative.
  if (dpi < 1) return m_drawn;
  const int width = static_cast<int>(std::lround(kPrintPaperWidthMm * dpi / 25.4));
  const int height = static_cast<int>(std::lround(kPrintPaperHeightMm * dpi / 25.4));
  m_drawn = std::make_shared<CRasterDevice>(width, height, RGB(255, 255, 255), dpi);
  CDC page(m_drawn);
  if (m_draw) m_draw(page, m_page);
  return m_drawn;
}

void CPrintPreviewDlg::CSheet::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, kGround);
  if (m_owner == nullptr) return;
  const std::shared_ptr<CRasterDevice>& drawn = m_owner->DrawnPage(CSize(client.Width(), client.Height()));
  if (drawn == nullptr) return;
  const int width = drawn->Width(), height = drawn->Height();
  CDC page(drawn);
  const int x = (client.Width() - width) / 2, y = (client.Height() - height) / 2;
  dc.BitBlt(x, y, width, height, &page, 0, 0, SRCCOPY);
  // One pixel outside the sheet, so the frame covers none of the page; the margin leaves space for
  // it.
  CRect edge(x - 1, y - 1, x + width + 1, y + height + 1);
  dc.Draw3dRect(&edge, RGB(0, 0, 0), RGB(0, 0, 0));
}
