// The framework's print preview: the pages a view would print, drawn one at a time
// on a white sheet of the printers' paper (A4 upright) scaled into the window, with
// Print, Next Page, Prev Page and Close. The view draws a page into the context it is
// given exactly as it draws a printed page; the context answers the paper's size in
// millimetres and in pixels as a printer context does. The drawn page is kept until
// another page is shown or the pane's size changes.
#pragma once
#include <functional>
#include <memory>

#include "platform/ui/Dialog.h"
#include "platform/ui/Controls.h"

class CRasterDevice;

class CPrintPreviewDlg : public CDialog {
  DECLARE_DYNAMIC(CPrintPreviewDlg)
 public:
  static constexpr UINT IDD = 64105;
  enum : int { kPrint = 1171, kNext = 1172, kPrev = 1173, kPageText = 1174, kSheet = 1170 };
  using PageDrawer = std::function<void(CDC& dc, int page)>;

  // `pages` pages (at least 1), drawn by `draw` (pages from 1).
  CPrintPreviewDlg(int pages, PageDrawer draw, CWnd* parent = nullptr);
  // DoModal: IDOK when Print was pressed (the caller prints), IDCANCEL for Close.

  int GetPage() const { return m_page; }
  int GetPageCount() const { return m_pages; }
  // Shows page `page` (kept within 1 to the count).
  void ShowPage(int page);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 public:
  // The pane the sheet is drawn in.
  class CSheet : public CStatic {
   public:
    CPrintPreviewDlg* m_owner = nullptr;

   protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
  };

 private:
  void UpdateControls();
  // The page drawn for a pane of the size, drawn again only when the page or the
  // size differs from the kept one.
  const std::shared_ptr<CRasterDevice>& DrawnPage(CSize pane);

  int m_pages;
  int m_page = 1;
  PageDrawer m_draw;
  CSheet m_sheet;
  std::shared_ptr<CRasterDevice> m_drawn;  // null: nothing kept
  int m_drawnPage = 0;
  CSize m_drawnPane;
};
