// CPropertySheet and CPropertyPage: a dialog with a tab control and one page per tab,
// each page a child dialog from its own template ("style child"). Pages are made when
// first shown; leaving a page asks OnKillActive (FALSE keeps it), entering one asks
// OnSetActive (FALSE keeps the old one). OK applies every made page and ends the
// sheet with IDOK, Apply applies without ending, Cancel asks the active page's
// OnQueryCancel and ends with IDCANCEL. A page's EndDialog ends the sheet.
#pragma once
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CPropertySheet;

inline constexpr int ID_APPLY_NOW = 0x3021;          // 12321
inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;   // 12320
inline constexpr int IDHELP = 9;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)
 public:
  CPropertyPage();
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

  virtual BOOL OnSetActive();
  virtual BOOL OnKillActive();
  virtual BOOL OnApply();
  virtual BOOL OnQueryCancel() { return TRUE; }
  virtual void OnReset() {}
  void OnOK() override {}
  void OnCancel() override { OnReset(); }
  // Marks the page changed: the sheet's Apply button becomes usable.
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return m_modified; }
  // Ends the sheet the page is on.
  void EndDialog(int result);
  CPropertySheet* GetSheet() const { return m_sheet; }
  // The tab's text: the caption text number, else the template's caption.
  CString Title();
  BOOL PrepareForSheet() { return PrepareTemplate(); }

 private:
  friend class CPropertySheet;
  UINT m_nIDCaption = 0;
  CPropertySheet* m_sheet = nullptr;
  BOOL m_modified = FALSE;
  bool m_firstActive = true;
};

class CPropertySheet : public CDialog {
  DECLARE_DYNAMIC(CPropertySheet)
 public:
  explicit CPropertySheet(UINT nIDCaption, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;

  void AddPage(CPropertyPage* page);
  void RemovePage(CPropertyPage* page);
  void RemovePage(int index);
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const { return GetPage(m_active); }
  int GetActiveIndex() const { return m_active; }
  // Switches pages as a tab click does (the pages may refuse); FALSE when refused.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
  CTabCtrl* GetTabControl() { return &m_tab; }
  void SetTitle(const char* title);
  BOOL PressButton(int button);

  INT_PTR DoModal() override;
  // Modeless: made and shown.
  using CDialog::Create;
  BOOL Create(CWnd* parent = nullptr);

  // Builds the tabs, buttons and the first page; subclasses call it first.
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  CString m_strCaption;

 private:
  friend class CPropertyPage;
  void BuildTemplate();
  BOOL ApplyAll();
  void ShowPage(int index);
  void OnApplyNow();
  CRect PageRect() const;

  std::vector<CPropertyPage*> m_pages;
  int m_active = -1;
  UINT m_startPage = 0;
  CTabCtrl m_tab;
  CButton m_ok, m_cancel, m_apply;
  CSize m_pageSize;
  DECLARE_MESSAGE_MAP()
};
