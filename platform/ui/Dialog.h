// CDialog: a dialog made from a template of the program folder (or one built in
// code), modal (DoModal with its own loop, ended by EndDialog; Enter presses the
// default button and gives IDOK, Escape gives IDCANCEL) or modeless (Create). Its
// controls' values move in and out through UpdateData and the DDX/DDV routines.
#pragma once
#include <memory>

#include "platform/ui/DialogManager.h"
#include "platform/ui/Wnd.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* parent = nullptr);
  ~CDialog() override;

  // Modal: returns the EndDialog result (IDOK, IDCANCEL, ...), -1 when the dialog
  // could not be made (no template or a bad one).
  virtual INT_PTR DoModal();
  // Modeless: made and shown; ends with DestroyWindow.
  using CWnd::Create;
  BOOL Create(UINT nIDTemplate, CWnd* parent = nullptr);
  BOOL CreateIndirect(const CDialogTemplate& tmpl, CWnd* parent = nullptr);
  // A dialog laid out in code rather than read from a file.
  void InitModalIndirect(const CDialogTemplate& tmpl, CWnd* parent = nullptr);
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(class CDataExchange* dx) { (void)dx; }
  // Moves values between the controls and the members: FALSE to the controls, TRUE
  // from them with validation; FALSE when a value was refused.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  void GotoDlgCtrl(CWnd* ctl);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }
  DWORD GetDefID() const { return static_cast<DWORD>(const_cast<CDialog*>(this)->SendMessage(DM_GETDEFID)); }
  void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDHelp = 0;  // the template id
  CWnd* m_pParentWnd = nullptr;
  // The template the dialog was made from (after DoModal or Create).
  const CDialogTemplate& Template() const { return m_template; }

 protected:
  // Loads the template (m_nIDHelp) unless one was given; FALSE when it cannot.
  BOOL PrepareTemplate();
  BOOL CreateFromTemplate(CWnd* parent);
  // The window a modal dialog disables: the parent's top-level window, else the
  // application's main window.
  HWND PreModal();

  CDialogTemplate m_template;
  bool m_haveTemplate = false;
  bool m_modal = false;

  void HandleOK() { OnOK(); }
  void HandleCancel() { OnCancel(); }
  DECLARE_MESSAGE_MAP()
};

// ---- data exchange
class CDataExchange {
 public:
  CDataExchange(CWnd* dlg, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlg) {}
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  // The control of `id` (remembered for Fail); null when missing.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Refuses the exchange: the last control gets the focus (an edit has its text
  // selected) and UpdateData returns FALSE.
  [[noreturn]] void Fail();
  HWND m_hWndLastControl = nullptr;
  bool m_bEditLastControl = false;
};

// What Fail throws; UpdateData catches it.
struct CUserException {};

// Texts of the exchange's messages: numbers in the text table.
inline constexpr int kTextParseInt = 64001;      // "Please enter a whole number."
inline constexpr int kTextParseReal = 64002;     // "Please enter a number."
inline constexpr int kTextParseIntRange = 64003; // "Please enter a whole number from %d to %d."
inline constexpr int kTextParseRealRange = 64004;// "Please enter a number from %s to %s."
inline constexpr int kTextParseStringSize = 64005;  // "Please enter no more than %d characters."
inline constexpr int kTextParseUInt = 64006;     // "Please enter a positive whole number."

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// The index of the checked button of the group that starts at `id` (-1: none).
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
void DDX_Slider(CDataExchange* dx, int id, int& value);
// Binds a control object to the dialog's control of `id` (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

void DDV_MinMaxInt(CDataExchange* dx, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minVal, long maxVal);
void DDV_MinMaxShort(CDataExchange* dx, short value, short minVal, short maxVal);
void DDV_MinMaxFloat(CDataExchange* dx, float value, float minVal, float maxVal);
void DDV_MinMaxDouble(CDataExchange* dx, double value, double minVal, double maxVal);
// Limits the edit when loading; refuses a longer text when saving.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
