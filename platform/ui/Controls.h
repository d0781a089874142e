// The control classes over the control windows: CStatic, CButton, CEdit, CListBox,
// CComboBox, CScrollBar, CSpinButtonCtrl, CProgressCtrl, CSliderCtrl, CTabCtrl,
// CListCtrl (report mode), CTreeCtrl and CToolTipCtrl, with the message-map entries
// of their notifications. Each call sends the control's message.
#pragma once
#include "platform/ui/DlgDefs.h"
#include "platform/ui/Wnd.h"

class CImageList;

// Makes a control window of `className` for a control object (InitCommonControls first).
BOOL AfxCreateControl(CWnd* ctl, const char* className, const char* text, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id, DWORD exStyle = 0);

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  using CWnd::Create;
  BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
    return AfxCreateControl(this, WC_STATIC, text, style, rect, parent, id);
  }
};

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  using CWnd::Create;
  BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return AfxCreateControl(this, WC_BUTTON, text, style, rect, parent, id);
  }
  int GetCheck() const { return static_cast<int>(Send(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
  UINT GetState() const { return static_cast<UINT>(Send(BM_GETSTATE)); }
  void SetState(BOOL pushed) { SendMessage(BM_SETSTATE, pushed); }
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
  void Click() { SendMessage(BM_CLICK); }

 protected:
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessage(m_hWnd, msg, wp, lp); }
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return AfxCreateControl(this, WC_EDIT, "", style, rect, parent, id);
  }
  void SetSel(int start, int end, BOOL noScroll = FALSE) { (void)noScroll; SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
  void GetSel(int& start, int& end) const {
    DWORD a = 0, b = 0;
    ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    start = static_cast<int>(a);
    end = static_cast<int>(b);
  }
  void ReplaceSel(const char* text, BOOL canUndo = FALSE) { (void)canUndo; SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text)); }
  void SetLimitText(UINT max) { SendMessage(EM_LIMITTEXT, max); }
  void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
  UINT GetLimitText() const { return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0)); }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  void SetPasswordChar(char ch) { SendMessage(EM_SETPASSWORDCHAR, static_cast<unsigned char>(ch)); }
  BOOL GetModify() const { return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
  void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
  int GetLineCount() const { return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
  int LineIndex(int line = -1) const { return static_cast<int>(::SendMessage(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(line), 0)); }
  int LineLength(int pos = -1) const { return static_cast<int>(::SendMessage(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(pos), 0)); }
  int LineFromChar(int pos = -1) const { return static_cast<int>(::SendMessage(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(pos), 0)); }
  void Clear() { ReplaceSel(""); }
};

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return AfxCreateControl(this, WC_LISTBOX, "", style, rect, parent, id);
  }
  int AddString(const char* s) { return Int(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)); }
  int InsertString(int at, const char* s) { return Int(LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(s)); }
  int DeleteString(UINT at) { return Int(LB_DELETESTRING, at); }
  void ResetContent() { Int(LB_RESETCONTENT); }
  int GetCount() const { return Int(LB_GETCOUNT); }
  int GetCurSel() const { return Int(LB_GETCURSEL); }
  int SetCurSel(int at) { return Int(LB_SETCURSEL, static_cast<WPARAM>(at)); }
  int GetSel(int at) const { return Int(LB_GETSEL, static_cast<WPARAM>(at)); }
  int SetSel(int at, BOOL select = TRUE) { return Int(LB_SETSEL, select, at); }
  int GetSelCount() const { return Int(LB_GETSELCOUNT); }
  int GetSelItems(int max, int* out) const { return Int(LB_GETSELITEMS, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(out)); }
  int GetText(int at, CString& out) const;
  int GetTextLen(int at) const { return Int(LB_GETTEXTLEN, static_cast<WPARAM>(at)); }
  int FindString(int after, const char* s) const { return Int(LB_FINDSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(s)); }
  int FindStringExact(int after, const char* s) const { return Int(LB_FINDSTRINGEXACT, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(s)); }
  int SelectString(int after, const char* s) { return Int(LB_SELECTSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(s)); }
  std::uintptr_t GetItemData(int at) const { return static_cast<std::uintptr_t>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(at), 0)); }
  int SetItemData(int at, std::uintptr_t data) { return Int(LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(data)); }
  int GetTopIndex() const { return Int(LB_GETTOPINDEX); }
  int SetTopIndex(int at) { return Int(LB_SETTOPINDEX, static_cast<WPARAM>(at)); }

 private:
  int Int(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return static_cast<int>(::SendMessage(m_hWnd, msg, wp, lp)); }
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return AfxCreateControl(this, WC_COMBOBOX, "", style, rect, parent, id);
  }
  int AddString(const char* s) { return Int(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)); }
  int InsertString(int at, const char* s) { return Int(CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(s)); }
  int DeleteString(UINT at) { return Int(CB_DELETESTRING, at); }
  void ResetContent() { Int(CB_RESETCONTENT); }
  int GetCount() const { return Int(CB_GETCOUNT); }
  int GetCurSel() const { return Int(CB_GETCURSEL); }
  int SetCurSel(int at) { return Int(CB_SETCURSEL, static_cast<WPARAM>(at)); }
  int GetLBText(int at, CString& out) const;
  int GetLBTextLen(int at) const { return Int(CB_GETLBTEXTLEN, static_cast<WPARAM>(at)); }
  int FindString(int after, const char* s) const { return Int(CB_FINDSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(s)); }
  int FindStringExact(int after, const char* s) const { return Int(CB_FINDSTRINGEXACT, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(s)); }
  int SelectString(int after, const char* s) { return Int(CB_SELECTSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(s)); }
  std::uintptr_t GetItemData(int at) const { return static_cast<std::uintptr_t>(::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(at), 0)); }
  int SetItemData(int at, std::uintptr_t data) { return Int(CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(data)); }
  BOOL LimitText(int max) { return Int(CB_LIMITTEXT, static_cast<WPARAM>(max)); }
  void ShowDropDown(BOOL show = TRUE) { Int(CB_SHOWDROPDOWN, show); }
  BOOL GetDroppedState() const { return Int(CB_GETDROPPEDSTATE); }
  DWORD GetEditSel() const { return static_cast<DWORD>(Int(CB_GETEDITSEL)); }
  BOOL SetEditSel(int start, int end) { return Int(CB_SETEDITSEL, 0, MAKELPARAM(start, end)); }

 private:
  int Int(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return static_cast<int>(::SendMessage(m_hWnd, msg, wp, lp)); }
};

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return AfxCreateControl(this, WC_SCROLLBAR, "", style, rect, parent, id);
  }
  int GetScrollPos() const { return static_cast<int>(::SendMessage(m_hWnd, SBM_GETPOS, 0, 0)); }
  int SetScrollPos(int pos, BOOL redraw = TRUE) { return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(pos), redraw)); }
  void SetScrollRange(int lo, int hi, BOOL redraw = TRUE) { (void)redraw; SendMessage(SBM_SETRANGE, static_cast<WPARAM>(lo), hi); }
  void GetScrollRange(int* lo, int* hi) const { ::SendMessage(m_hWnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(lo), reinterpret_cast<LPARAM>(hi)); }
  // The parts the mask names; the position is kept within min..max - page + 1.
  BOOL SetScrollInfo(const SCROLLINFO* info, BOOL redraw = TRUE) {
    SendMessage(SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw), reinterpret_cast<LPARAM>(info));
    return TRUE;
  }
  BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL) const {
    info->fMask = mask;
    return static_cast<BOOL>(::SendMessage(m_hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  }
};

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return AfxCreateControl(this, UPDOWN_CLASS, "", style, rect, parent, id);
  }
  void SetRange(short lower, short upper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(upper, lower)); }
  void SetRange32(int lower, int upper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper); }
  void GetRange32(int& lower, int& upper) const {
    ::SendMessage(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  }
  int SetPos(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
  int GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, UDM_GETPOS32, 0, 0)); }
  CWnd* SetBuddy(CWnd* buddy) {
    return FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
  }
  CWnd* GetBuddy() const { return FromHandle(reinterpret_cast<HWND>(::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0))); }
};

class CProgressCtrl : public CWnd {
  DECLARE_DYNAMIC(CProgressCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return AfxCreateControl(this, PROGRESS_CLASS, "", style, rect, parent, id);
  }
  void SetRange32(int lo, int hi) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(lo), hi); }
  int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
  int GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, PBM_GETPOS, 0, 0)); }
  int OffsetPos(int delta) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(delta))); }
  int SetStep(int step) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(step))); }
  int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return AfxCreateControl(this, TRACKBAR_CLASS, "", style, rect, parent, id);
  }
  void SetRange(int lo, int hi, BOOL redraw = FALSE) {
    SendMessage(TBM_SETRANGEMIN, FALSE, lo);
    SendMessage(TBM_SETRANGEMAX, redraw, hi);
  }
  int GetRangeMin() const { return static_cast<int>(::SendMessage(m_hWnd, TBM_GETRANGEMIN, 0, 0)); }
  int GetRangeMax() const { return static_cast<int>(::SendMessage(m_hWnd, TBM_GETRANGEMAX, 0, 0)); }
  void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
  int GetPos() const { return static_cast<int>(::SendMessage(m_hWnd, TBM_GETPOS, 0, 0)); }
  int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
  int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
};

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return AfxCreateControl(this, WC_TABCONTROL, "", style, rect, parent, id);
  }
  int InsertItem(int at, const char* text);
  BOOL SetItemText(int at, const char* text);
  CString GetItemText(int at) const;
  BOOL DeleteItem(int at) { return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(at))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
  int GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
  int GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0)); }
  int SetCurSel(int at) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(at))); }
  BOOL GetItemRect(int at, LPRECT r) const { return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(r))); }
  void AdjustRect(BOOL larger, LPRECT r) { SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(r)); }
};

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return AfxCreateControl(this, WC_LISTVIEW, "", style, rect, parent, id);
  }
  int InsertColumn(int at, const char* heading, int format = LVCFMT_LEFT, int width = -1);
  int InsertItem(int at, const char* text);
  BOOL SetItemText(int item, int sub, const char* text);
  CString GetItemText(int item, int sub) const;
  BOOL SetItemData(int item, std::uintptr_t data);
  std::uintptr_t GetItemData(int item) const;
  BOOL SetItemState(int item, UINT state, UINT mask);
  UINT GetItemState(int item, UINT mask) const { return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(item), mask)); }
  int GetNextItem(int after, UINT flags) const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(after), flags)); }
  int GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT, 0, 0)); }
  UINT GetSelectedCount() const { return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0)); }
  BOOL DeleteItem(int item) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(item))); }
  BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
  BOOL DeleteColumn(int col) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(col))); }
  int GetColumnWidth(int col) const { return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(col), 0)); }
  BOOL GetColumn(int col, LVCOLUMN* column) const {
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETCOLUMN, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
  }
  BOOL GetItem(LVITEM* item) const { return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item))); }
  // `code` is LVIR_BOUNDS, LVIR_ICON or LVIR_LABEL.
  BOOL GetItemRect(int item, LPRECT rect, UINT code) const;
  CImageList* SetImageList(CImageList* images, int which) {
    return reinterpret_cast<CImageList*>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(images)));
  }
  CImageList* GetImageList(int which) const {
    return reinterpret_cast<CImageList*>(::SendMessage(m_hWnd, LVM_GETIMAGELIST, static_cast<WPARAM>(which), 0));
  }
  DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style))); }
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)); }
  // An owner-drawn report list (LVS_OWNERDRAWFIXED) draws each row here; the parent's
  // WM_DRAWITEM comes back to the list that asked for it.
  virtual void DrawItem(LPDRAWITEMSTRUCT dis) { (void)dis; }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return AfxCreateControl(this, WC_TREEVIEW, "", style, rect, parent, id);
  }
  HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  BOOL Expand(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }
  BOOL SelectItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item))); }
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
    return reinterpret_cast<HTREEITEM>(::SendMessage(m_hWnd, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
  }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, std::uintptr_t data);
  std::uintptr_t GetItemData(HTREEITEM item) const;
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  UINT GetCount() const { return static_cast<UINT>(::SendMessage(m_hWnd, TVM_GETCOUNT, 0, 0)); }
  // SB_HORZ in pixels, SB_VERT in rows (TreeDefs.h).
  int GetScrollPos(int bar) const;
  BOOL EnsureVisible(HTREEITEM item);
};

class CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)
 public:
  using CWnd::Create;
  // A tip window owned by `parent`'s top-level window.
  BOOL Create(CWnd* parent, DWORD style = 0);
  // A tip for a whole control (shown when the pointer rests on it).
  BOOL AddTool(CWnd* tool, const char* text);
  BOOL AddTool(CWnd* owner, const char* text, LPCRECT rect, UINT id);
  void UpdateTipText(const char* text, CWnd* tool, UINT id = 0);
  void Activate(BOOL on) { SendMessage(TTM_ACTIVATE, on); }
  int GetToolCount() const { return static_cast<int>(::SendMessage(m_hWnd, TTM_GETTOOLCOUNT, 0, 0)); }
  void RelayEvent(MSG* msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
};

// Notification entries of the classic controls.
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_WM_DRAWITEM() \
  AFX_WM(WM_DRAWITEM, AFX_THIS(afxT)->OnDrawItem(static_cast<int>(afxC.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(afxC.lParam)))
