#include "platform/ui/PropertySheet.h"

#include <algorithm>

#include "platform/ui/ControlKit.h"

namespace {
constexpr int kMargin = 7;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kGap = 6;
}  // namespace

// ---- CPropertyPage

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() = default;
CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

BOOL CPropertyPage::OnSetActive() {
  // The first showing was loaded by OnInitDialog; later ones show the members again.
  if (m_firstActive) m_firstActive = false;
  else UpdateData(FALSE);
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  m_modified = FALSE;
  return TRUE;
}

void CPropertyPage::SetModified(BOOL changed) {
  m_modified = changed;
  if (m_sheet && m_sheet->m_apply.m_hWnd) {
    bool any = false;
    for (CPropertyPage* p : m_sheet->m_pages) any = any || p->m_modified;
    m_sheet->m_apply.EnableWindow(any);
  }
}

void CPropertyPage::EndDialog(int result) {
  if (m_sheet) m_sheet->EndDialog(result);
}

CString CPropertyPage::Title() {
  if (m_nIDCaption) return AfxLoadText(static_cast<int>(m_nIDCaption));
  if (!PrepareTemplate()) return CString();
  return AfxTemplateText(m_template.captionNumber, m_template.caption);
}

// ---- CPropertySheet

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
  ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), m_startPage(selectPage) {
  if (nIDCaption) m_strCaption = AfxLoadText(static_cast<int>(nIDCaption));
}

CPropertySheet::CPropertySheet(const char* caption, CWnd* parent, UINT selectPage)
    : CDialog(0, parent), m_strCaption(caption ? caption : ""), m_startPage(selectPage) {}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->m_sheet = this;
  m_pages.push_back(page);
  if (m_tab.m_hWnd) {
    page->PrepareForSheet();
    m_tab.InsertItem(GetPageCount() - 1, page->Title());
  }
}

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = m_pages[static_cast<size_t>(index)];
  if (page->m_hWnd) page->DestroyWindow();
  page->m_sheet = nullptr;
  m_pages.erase(m_pages.begin() + index);
  if (m_tab.m_hWnd) m_tab.DeleteItem(index);
  if (m_active == index) {
    m_active = -1;
    if (m_hWnd && GetPageCount()) ShowPage(std::min(index, GetPageCount() - 1));
  } else if (m_active > index) {
    --m_active;
  }
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

void CPropertySheet::SetTitle(const char* title) {
  m_strCaption = title ? title : "";
  if (m_hWnd) SetWindowText(m_strCaption);
}

// The sheet's own window: an empty dialog sized for the largest page, the tabs and
// the button row.
void CPropertySheet::BuildTemplate() {
  m_pageSize = CSize(0, 0);
  for (CPropertyPage* p : m_pages) {
    if (!p->PrepareForSheet()) continue;
    CSize units = DialogBaseUnits(p->Template());
    m_pageSize.cx = std::max<int>(m_pageSize.cx, p->Template().size.cx * units.cx / 4);
    m_pageSize.cy = std::max<int>(m_pageSize.cy, p->Template().size.cy * units.cy / 8);
  }
  CDialogTemplate t;
  t.id = 1;
  t.caption = m_strCaption;
  CDialogTemplate probe;
  CSize units = DialogBaseUnits(probe);
  int tabHeader = units.cy + 8;
  int w = m_pageSize.cx + 2 * kMargin + 8;
  int h = m_pageSize.cy + tabHeader + 4 + 2 * kMargin + kGap + kButtonH;
  w = std::max(w, 3 * kButtonW + 2 * kGap + 2 * kMargin);
  // The template is in dialog units of the default font.
  t.size = CSize((w * 4 + units.cx - 1) / units.cx, (h * 8 + units.cy - 1) / units.cy);
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  InitModalIndirect(t, m_pParentWnd);
}

CRect CPropertySheet::PageRect() const {
  CRect r;
  ::GetWindowRect(m_tab.m_hWnd, &r);
  ScreenToClient(&r);
  ::SendMessage(m_tab.m_hWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return r;
}

BOOL CPropertySheet::OnInitDialog() {
  SetWindowText(m_strCaption);
  CRect client;
  GetClientRect(&client);
  int buttonsTop = client.bottom - kMargin - kButtonH;
  CRect tabRect(kMargin, kMargin, client.right - kMargin, buttonsTop - kGap);
  m_tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, tabRect, this, AFX_IDC_TAB_CONTROL);
  int x = client.right - kMargin - kButtonW;
  m_apply.Create(AfxLoadText(64010), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | WS_DISABLED,
                 CRect(x, buttonsTop, x + kButtonW, buttonsTop + kButtonH), this, ID_APPLY_NOW);
  x -= kButtonW + kGap;
  m_cancel.Create(AfxLoadText(64012), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                  CRect(x, buttonsTop, x + kButtonW, buttonsTop + kButtonH), this, IDCANCEL);
  x -= kButtonW + kGap;
  m_ok.Create(AfxLoadText(64011), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
              CRect(x, buttonsTop, x + kButtonW, buttonsTop + kButtonH), this, IDOK);
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  for (CWnd* w : std::initializer_list<CWnd*>{&m_tab, &m_ok, &m_cancel, &m_apply}) w->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
  SendMessage(DM_SETDEFID, IDOK);
  for (int i = 0; i < GetPageCount(); ++i) m_tab.InsertItem(i, m_pages[static_cast<size_t>(i)]->Title());
  int start = static_cast<int>(m_startPage) < GetPageCount() ? static_cast<int>(m_startPage) : 0;
  if (GetPageCount()) {
    m_tab.SetCurSel(start);
    ShowPage(start);
  }
  return FALSE;  // the page has the focus
}

void CPropertySheet::ShowPage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page) return;
  if (!page->m_hWnd) {
    // A page is a child of the sheet whatever its template says.
    CDialogTemplate t = page->Template();
    t.style = (t.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE)) | WS_CHILD;
    if (!page->CreateIndirect(t, this)) return;
    CRect r = PageRect();
    page->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (!page->OnSetActive()) return;
  if (CPropertyPage* old = GetActivePage(); old && old != page && old->m_hWnd) old->ShowWindow(SW_HIDE);
  m_active = index;
  m_tab.SetCurSel(index);
  page->ShowWindow(SW_SHOW);
  page->SetWindowPos(&m_tab, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::SetWindowPos(m_tab.m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (HWND first = ::GetNextDlgTabItem(page->m_hWnd, nullptr, false)) ::GotoDlgCtrl(m_hWnd, first);
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  if (!m_hWnd) {
    m_startPage = static_cast<UINT>(index);
    return TRUE;
  }
  if (index == m_active) return TRUE;
  CPropertyPage* old = GetActivePage();
  if (old && !old->OnKillActive()) return FALSE;
  int before = m_active;
  ShowPage(index);
  if (m_active != index) {  // the new page refused: the old one stays
    m_tab.SetCurSel(before);
    return FALSE;
  }
  return TRUE;
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (nm && nm->hwndFrom == m_tab.m_hWnd) {
    if (nm->code == TCN_SELCHANGING) {
      CPropertyPage* page = GetActivePage();
      *result = page && !page->OnKillActive() ? TRUE : FALSE;
      return TRUE;
    }
    if (nm->code == TCN_SELCHANGE) {
      int want = m_tab.GetCurSel();
      int before = m_active;
      ShowPage(want);
      if (m_active != want) m_tab.SetCurSel(before);
      *result = 0;
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CPropertySheet::ApplyAll() {
  CPropertyPage* active = GetActivePage();
  if (active && !active->OnKillActive()) return FALSE;
  for (CPropertyPage* p : m_pages) {
    if (p->m_hWnd && !p->OnApply()) return FALSE;
  }
  if (m_apply.m_hWnd) m_apply.EnableWindow(FALSE);
  return TRUE;
}

void CPropertySheet::OnOK() {
  if (ApplyAll()) EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow() {
  if (ApplyAll()) {
    if (CPropertyPage* active = GetActivePage()) active->OnSetActive();
  }
}

void CPropertySheet::OnCancel() {
  CPropertyPage* active = GetActivePage();
  if (active && !active->OnQueryCancel()) return;
  for (CPropertyPage* p : m_pages) {
    if (p->m_hWnd) p->OnCancel();
  }
  EndDialog(IDCANCEL);
}

BOOL CPropertySheet::PressButton(int button) {
  switch (button) {
    case PSBTN_OK: OnOK(); return TRUE;
    case PSBTN_APPLYNOW: OnApplyNow(); return TRUE;
    case PSBTN_CANCEL: OnCancel(); return TRUE;
    default: return FALSE;
  }
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) {
  // Ctrl+Tab and Ctrl+Page Down go to the next page, with Shift or Page Up back.
  if (msg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) && GetPageCount() > 1 &&
      (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
    bool back = msg->wParam == VK_PRIOR || (msg->wParam == VK_TAB && (::GetKeyState(VK_SHIFT) & 0x8000));
    if (msg->wParam == VK_TAB || msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT) {
      int n = GetPageCount();
      int want = ((m_active + (back ? -1 : 1)) % n + n) % n;
      CPropertyPage* page = GetActivePage();
      if (!page || page->OnKillActive()) {
        int before = m_active;
        ShowPage(want);
        if (m_active != want) m_tab.SetCurSel(before);
      }
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

INT_PTR CPropertySheet::DoModal() {
  BuildTemplate();
  INT_PTR r = CDialog::DoModal();
  for (CPropertyPage* p : m_pages) {
    if (p->m_hWnd) p->DestroyWindow();
  }
  m_active = -1;
  return r;
}

BOOL CPropertySheet::Create(CWnd* parent) {
  if (parent) m_pParentWnd = parent;
  BuildTemplate();
  return CreateIndirect(m_template, m_pParentWnd);
}
