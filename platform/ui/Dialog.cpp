/*
 * Runs dialogs made from templates, modal or modeless, and moves values between their controls and
 * the program's variables. UpdateData makes a CDataExchange that carries the direction and the
 * last control used, and hands it to DoDataExchange, whose DDX calls move values and whose DDV
 * calls check them. A bad entry shows a message, puts the focus on that last control and throws
 * CUserException; UpdateData turns this into FALSE, which keeps OnOK from closing the dialog. A
 * DDV call must therefore come straight after the DDX call for the same control.
 */
#include "platform/ui/Dialog.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/gdi/GdiObject.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/App.h"

// ---- CWnd's dialog-item calls

void CWnd::SetDlgItemText(int id, const char* text) { ::SetDlgItemText(m_hWnd, id, text); }
// A missing control gives an empty string and length 0.
int CWnd::GetDlgItemText(int id, CString& out) const {
  HWND c = ::GetDlgItem(m_hWnd, id);
  out = c ? ::GetWindowTextString(c) : CString();
  return out.GetLength();
}
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) { ::SetDlgItemInt(m_hWnd, id, value, isSigned != 0); }
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  return ::GetDlgItemInt(m_hWnd, id, translated, isSigned != 0);
}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
void CWnd::CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
// The buttons' ids must run in sequence from first to last. 0 means that none is checked.
int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id) {
    if (::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED) return id;
  }
  return 0;
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT msg, WPARAM wp, LPARAM lp) const {
  return ::SendDlgItemMessage(m_hWnd, id, msg, wp, lp);
}
CWnd* CWnd::GetNextDlgTabItem(CWnd* ctl, BOOL previous) const {
  return FromHandle(::GetNextDlgTabItem(m_hWnd, ctl ? ctl->m_hWnd : nullptr, previous != 0));
}
CWnd* CWnd::GetNextDlgGroupItem(CWnd* ctl, BOOL previous) const {
  return FromHandle(::GetNextDlgGroupItem(m_hWnd, ctl ? ctl->m_hWnd : nullptr, previous != 0));
}
void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}
// The cast is needed because SendMessage is not const. Null means that the window reported no
// font.
CFont* CWnd::GetFont() const {
  auto h = reinterpret_cast<HFONT>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT));
  return h ? CFont::FromHandle(h) : nullptr;
}

// ---- CDialog

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, HandleOK)
  ON_COMMAND(IDCANCEL, HandleCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;
// m_nIDHelp also serves as the template number, which PrepareTemplate loads on first use.
CDialog::CDialog(UINT nIDTemplate, CWnd* parent) : m_nIDHelp(nIDTemplate), m_pParentWnd(parent) {}
CDialog::~CDialog() = default;

// Loads the template once and keeps it for later runs of the same object. After a failure the flag
// stays clear, so the next call tries again.
BOOL CDialog::PrepareTemplate() {
  if (m_haveTemplate) return TRUE;
  CTemplateError error;
  if (!LoadDialogTemplate(static_cast<int>(m_nIDHelp), &m_template, &error)) {
    std::fprintf(stderr, "dialog %u: %s (line %d)\n", m_nIDHelp, error.message.GetString(), error.line);
    return FALSE;
  }
  m_haveTemplate = true;
  return TRUE;
}

// Copies the template and sets the flag, so PrepareTemplate does not load one by number. A null
// parent keeps the one given earlier.
void CDialog::InitModalIndirect(const CDialogTemplate& tmpl, CWnd* parent) {
  m_template = tmpl;
  m_haveTemplate = true;
  if (parent) m_pParentWnd = parent;
}


BOOL CDialog::CreateFromTemplate(CWnd* parent) {
  if (!PrepareTemplate()) return FALSE;
  HWND owner = parent ? parent->m_hWnd : nullptr;
  // The object takes the window's messages through the framework's procedure: the
  // dialog is made with a create hook that subclasses it, as CWnd::CreateEx does.
  SetWindowCreateHook(
      [](HWND h, void* ctx) { static_cast<CDialog*>(ctx)->SubclassWindow(h); }, this);
  // No dialog procedure is passed, because the attached object answers the messages. WM_INITDIALOG
  // arrives during this call, so OnInitDialog has already run when it returns.
  HWND h = ::CreateDialogIndirectParam(m_template, owner, nullptr, 0);
  // Cleared after a failed creation too; otherwise the next window made would be attached to this
  // dialog.
  SetWindowCreateHook(nullptr, nullptr);
  return h != nullptr;
}

HWND CDialog::PreModal() {
  // The owner: the given parent's top-level window, else the window the user works
  // in now (a box over a dialog belongs to that dialog), else the main window.
  if (m_pParentWnd && m_pParentWnd->m_hWnd) return ::GetAncestorTopLevel(m_pParentWnd->m_hWnd);
  if (HWND active = ::GetActiveWindow()) return ::GetAncestorTopLevel(active);
  CWnd* main = AfxGetMainWnd();
  return main && main->m_hWnd ? ::GetAncestorTopLevel(main->m_hWnd) : nullptr;
}

// Returns the value given to EndDialog, or -1 if the object already has a window or the dialog
// cannot be created.
INT_PTR CDialog::DoModal() {
  if (m_hWnd) return -1;
  HWND top = PreModal();
  // Remembered so that an owner which was already disabled, say by another modal dialog, is not
  // enabled when this one closes.
  bool ownerWasEnabled = top && ::IsWindowEnabled(top);
  if (ownerWasEnabled) ::EnableWindow(top, false);
  m_modal = true;
  m_nModalResult = -1;
  CWnd* owner = top ? CWnd::FromHandle(top) : nullptr;
  if (CreateFromTemplate(owner)) {
    INT_PTR ended;
    // OnInitDialog may already have ended the dialog. It is then not shown at all, and its result
    // is taken as it is.
    if (!::DialogEnded(m_hWnd, &ended)) {
      ShowWindow(SW_SHOW);
      ::SetActiveWindow(m_hWnd);
      ::NotifyModalDialogShown(m_hWnd);
      // Asked again because showing and activating the window run handlers that may end the
      // dialog; the loop must not start after that.
      if (!::DialogEnded(m_hWnd, &ended)) RunModalLoop(0);
      else m_nModalResult = static_cast<int>(ended);
    } else {
      m_nModalResult = static_cast<int>(ended);
    }
  }
  // The owner is enabled before the dialog goes, so that it can become active again.
  if (ownerWasEnabled) ::EnableWindow(top, true);
  // Ending a dialog leaves its window in place, so it is destroyed here unless a handler has done
  // so already.
  if (m_hWnd) DestroyWindow();
  // The owner may have been destroyed while the loop ran.
  if (top && ::IsWindow(top)) ::SetActiveWindow(top);
  m_modal = false;
  return m_nModalResult;
}

// Modeless: returns as soon as the window exists. Clearing the flag makes PrepareTemplate load the
// new number even if the object held another template.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* parent) {
  m_nIDHelp = nIDTemplate;
  m_haveTemplate = false;
  if (parent) m_pParentWnd = parent;
  if (!CreateFromTemplate(m_pParentWnd)) return FALSE;
  // A child dialog, such as a page inside another window, is not shown here.
  if (!(GetStyle() & WS_CHILD)) ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CDialog::CreateIndirect(const CDialogTemplate& tmpl, CWnd* parent) {
  InitModalIndirect(tmpl, parent);
  if (!CreateFromTemplate(m_pParentWnd)) return FALSE;
  if (!(GetStyle() & WS_CHILD)) ShowWindow(SW_SHOW);
  return TRUE;
}

// With a modal loop running, the result travels through EndModalLoop. Before the loop, as in
// OnInitDialog, it is stored directly: EndDialog(5) there makes DoModal return 5 without showing
// the dialog.
void CDialog::EndDialog(int result) {
  if (!m_hWnd) return;
  ::EndDialog(m_hWnd, result);
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(result);
  else m_nModalResult = result;
}

// Fills the controls from the variables, so an override must call this one to get them filled.
// TRUE leaves the choice of the first focus to the dialog code; an override that sets the focus
// itself returns FALSE.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

// No UpdateData here, so what the user typed does not reach the variables.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// WM_INITDIALOG goes straight to the virtual OnInitDialog and needs no message map entry.
LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  // A dialog inside another (a property page) leaves the keys to the outer one,
  // which moves between the controls of both.
  if (GetStyle() & WS_CHILD) return FALSE;
  // TRUE means that the message was used up as dialog navigation and must not be dispatched again.
  return ::IsDialogMessage(m_hWnd, msg);
}

// TRUE copies from controls to variables, FALSE the other way. Nothing is rolled back on failure:
// variables exchanged before the bad entry keep their new values. Exceptions of other types pass
// through.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* ctl) {
  if (ctl) ::GotoDlgCtrl(m_hWnd, ctl->m_hWnd);
}
// With lParam 0, wParam gives the direction: 0 moves to the next control, 1 to the previous one.
void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

// ---- data exchange

HWND CDataExchange::PrepareCtrl(int id) {
  HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  // Kept for Fail and DDV_MaxChars. The edit flag is cleared with it, or a check box following an
  // edit field would be sent EM_SETSEL.
  m_hWndLastControl = h;
  m_bEditLastControl = false;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  // Must come after PrepareCtrl, which clears the flag.
  m_bEditLastControl = true;
  return h;
}

// Does not return: it ends in a throw, also when controls are being filled. The focus moves only
// while saving.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl) {
    HWND dlg = m_pDlgWnd->m_hWnd;
    ::GotoDlgCtrl(dlg, m_hWndLastControl);
    // Selects the whole text, so that typing replaces the bad entry.
    if (m_bEditLastControl) ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  throw CUserException();
}

namespace {

CString TextOf(HWND h) { return h ? GetWindowTextString(h) : CString(); }

// The box comes first, so the focus is set after it has closed. Like Fail it does not return, and
// callers rely on that: they use the parsed value after it without an else.
void Complain(CDataExchange* dx, const CString& text) {
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
  dx->Fail();
}

// Whole numbers: optional sign, digits, surrounding blanks; false otherwise or out of range.
bool ParseLong(const CString& text, long long lo, long long hi, long long* out) {
  CString t = text;
  t.Trim();
  if (t.IsEmpty()) return false;
  char* stop = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would reject
  // a good number.
  errno = 0;
  long long v = std::strtoll(t, &stop, 10);
  // *stop is not zero when text is left over: "12a" stops at the a, and a lone "+" stops at its
  // start.
  if (errno || *stop || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseReal(const CString& text, double* out) {
  CString t = text;
  t.Trim();
  if (t.IsEmpty()) return false;
  char* stop = nullptr;
  double v = std::strtod(t, &stop);
  // Refuses "inf" and "nan", which strtod accepts, and "1e999", which it turns into infinity.
  if (*stop || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Parses in long long, which holds the limits of the types used here, UINT included. The variable
// is written only after a good parse.
template <class T>
void TextInteger(CDataExchange* dx, int id, T& value, long long lo, long long hi, bool isUnsigned) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    char buf[32];
    if (isUnsigned) std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(value));
    else std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
    ::SetWindowText(h, buf);
    return;
  }
  long long v;
  if (!ParseLong(TextOf(h), lo, hi, &v)) Complain(dx, AfxLoadText(isUnsigned ? kTextParseUInt : kTextParseInt));
  value = static_cast<T>(v);
}

template <class T>
void TextReal(CDataExchange* dx, int id, T& value, int digits) {
  HWND h = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    char buf[64];
    // Limiting the digits hides the rounding of the type: 0.1f widened to double is
    // 0.10000000149..., but prints as 0.1 with 7 digits.
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    ::SetWindowText(h, buf);
    return;
  }
  double v;
  if (!ParseReal(TextOf(h), &v)) Complain(dx, AfxLoadText(kTextParseReal));
  value = static_cast<T>(v);
}

void RangeFail(CDataExchange* dx, int textId, const char* lo, const char* hi) {
  CString fmt = AfxLoadText(textId);
  // The table's text holds two %s for the limits.
  CString msg = fmt;
  // Each search starts at the front; once the first marker is replaced, the next search finds the
  // second. "%s to %s" with 1 and 9 becomes "1 to 9". A text without markers is shown as it is.
  int a = msg.Find("%s");
  if (a >= 0) msg = msg.Left(a) + lo + msg.Mid(a + 2);
  int b = msg.Find("%s");
  if (b >= 0) msg = msg.Left(b) + hi + msg.Mid(b + 2);
  Complain(dx, msg);
}

// Both limits are inclusive, and nothing is checked while controls are being filled. The DDX call
// has already stored the value when this refuses it.
template <class T>
void MinMax(CDataExchange* dx, T value, T lo, T hi, bool real) {
  if (!dx->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
  char a[32], b[32];
  if (real) {
    std::snprintf(a, sizeof a, "%g", static_cast<double>(lo));
    std::snprintf(b, sizeof b, "%g", static_cast<double>(hi));
  } else {
    std::snprintf(a, sizeof a, "%lld", static_cast<long long>(lo));
    std::snprintf(b, sizeof b, "%lld", static_cast<long long>(hi));
  }
  RangeFail(dx, real ? kTextParseRealRange : kTextParseIntRange, a, b);
}

}  // namespace

// Any text is accepted, so there is nothing to complain about here.
void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) value = TextOf(h);
  else ::SetWindowText(h, value);
}
// The limits are those of the variable's type, so the cast in TextInteger loses nothing: 40000 for
// a short is above 32767 and is refused.
void DDX_Text(CDataExchange* dx, int id, int& value) { TextInteger(dx, id, value, INT_MIN, INT_MAX, false); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { TextInteger(dx, id, value, 0, UINT_MAX, true); }
void DDX_Text(CDataExchange* dx, int id, long& value) { TextInteger(dx, id, value, LONG_MIN, LONG_MAX, false); }
void DDX_Text(CDataExchange* dx, int id, short& value) { TextInteger(dx, id, value, SHRT_MIN, SHRT_MAX, false); }
void DDX_Text(CDataExchange* dx, int id, float& value) { TextReal(dx, id, value, 7); }
void DDX_Text(CDataExchange* dx, int id, double& value) { TextReal(dx, id, value, 15); }

// The value is the button's check state, so a three-state box can also give 2, not only 0 and 1.
void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
  else ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// id names the first button of the group, and value is the position among its radio buttons, or -1
// for none. In a group of radio, label, radio, the last has index 1, as the label is not counted.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    // The next control with WS_GROUP starts another group. The first is exempt because it normally
    // carries that style itself.
    if (h != first && (::GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP)) break;
    if (!(::SendMessage(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessage(h, BM_GETCHECK, 0, 0)) value = index;
    } else {
      ::SendMessage(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

// -1 stands for no selection in both directions.
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
  else ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {
void ComboString(CDataExchange* dx, int id, CString& value, UINT findMsg) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = TextOf(h);
    return;
  }
  // Starting at -1 searches from the first item.
  LRESULT at = ::SendMessage(h, findMsg, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  if (at != CB_ERR) ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  else ::SetWindowText(h, value);  // an editable combo box shows text of no item
}
}  // namespace

// CB_FINDSTRING matches the beginning of an item, so "Re" can select "Red"; the exact variant
// wants the whole item.
void DDX_CBString(CDataExchange* dx, int id, CString& value) { ComboString(dx, id, value, CB_FINDSTRING); }
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) { ComboString(dx, id, value, CB_FINDSTRINGEXACT); }

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
  else ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    int sel = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    value.Empty();
    if (sel >= 0) {
      int len = static_cast<int>(::SendMessage(h, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0));
      // One byte more than the length, for the zero that LB_GETTEXT writes at the end.
      char* buf = value.GetBuffer(len + 1);
      ::SendMessage(h, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf));
      value.ReleaseBuffer(len);
    }
    return;
  }
  ::SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
  HWND h = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = static_cast<int>(::SendMessage(h, TBM_GETPOS, 0, 0));
  else ::SendMessage(h, TBM_SETPOS, TRUE, value);
}

// Attaches the object on the first exchange only; later passes find its window set and return. A
// failed attachment while filling shows no message but makes UpdateData return FALSE.
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.m_hWnd) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h || !control.SubclassWindow(h)) dx->Fail();
}

// The whole-number checks widen to long long, so one comparison serves signed types and UINT
// alike.
void DDV_MinMaxInt(CDataExchange* dx, int value, int lo, int hi) { MinMax<long long>(dx, value, lo, hi, false); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT lo, UINT hi) { MinMax<long long>(dx, value, lo, hi, false); }
void DDV_MinMaxLong(CDataExchange* dx, long value, long lo, long hi) { MinMax<long long>(dx, value, lo, hi, false); }
void DDV_MinMaxShort(CDataExchange* dx, short value, short lo, short hi) { MinMax<long long>(dx, value, lo, hi, false); }
void DDV_MinMaxFloat(CDataExchange* dx, float value, float lo, float hi) { MinMax<double>(dx, value, lo, hi, true); }
void DDV_MinMaxDouble(CDataExchange* dx, double value, double lo, double hi) { MinMax<double>(dx, value, lo, hi, true); }

// While filling, it limits typing in the control prepared last, so it must follow that field's
// DDX_Text. While saving, it checks the length of the value itself; exactly maxChars still passes.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (!dx->m_bSaveAndValidate) {
    if (dx->m_hWndLastControl) ::SendMessage(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    return;
  }
  if (value.GetLength() <= maxChars) return;
  CString msg = AfxLoadText(kTextParseStringSize);
  int at = msg.Find("%d");
  if (at >= 0) {
    char n[16];
    std::snprintf(n, sizeof n, "%d", maxChars);
    msg = msg.Left(at) + n + msg.Mid(at + 2);
  }
  Complain(dx, msg);
}
