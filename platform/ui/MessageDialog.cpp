/*
 * Turns a message text, caption and type into a dialog template built in memory and runs it
 * modally. AfxShowMessageDialog takes the button ids and the default from MessageBoxButtons,
 * measures the text, lays everything out in pixels and converts to dialog units as it fills the
 * template. CMessageDialog then gives the default button the focus, draws the icon and ends with
 * the id of the button pressed, which travels back as the result.
 */
#include "platform/ui/MessageDialog.h"

#include <algorithm>

#include "platform/gdi/GdiObject.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Display.h"
#include "platform/ui/HeadlessDisplay.h"

namespace {

constexpr int kIconId = 20;
constexpr int kTextId = 21;
constexpr int kIconPx = 32;

class CMessageDialog : public CDialog {
 public:
  CMessageDialog(UINT type, const int* ids, int count, int defId) : m_type(type), m_ids(ids, ids + count), m_defId(defId) {}
  // The default button has the focus, so Enter and Space press it.
  BOOL OnInitDialog() override {
    ::GotoDlgCtrl(m_hWnd, ::GetDlgItem(m_hWnd, m_defId));
    // FALSE tells the dialog manager that the focus is already set; with TRUE it would move it to
    // the first tab stop.
    return FALSE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    int id = LOWORD(wParam);
    // The id must be one of this box's buttons: the text control has SS_NOTIFY, and its click
    // notification has the same code as BN_CLICKED.
    if (HIWORD(wParam) == BN_CLICKED && std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end()) {
      EndDialog(id);
      return TRUE;
    }
    if (id == IDCANCEL) {
      // Escape: a box with only OK answers OK; one without Cancel keeps waiting.
      if (m_ids.size() == 1 && m_ids[0] == IDOK) EndDialog(IDOK);
      // Handled here so that the base class does not close the box: a Yes/No box stays open.
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  void OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect r(dis->rcItem);
    dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    // The icon is a number in this field, not a set of flags (MB_ICONWARNING contains the bits of
    // MB_ICONSTOP), so it is masked and compared whole. A type with no icon bits gets the blue
    // "i".
    UINT icon = m_type & 0xF0;
    COLORREF fill = icon == MB_ICONSTOP ? RGB(200, 30, 30) : icon == MB_ICONWARNING ? RGB(240, 190, 20) : RGB(30, 90, 200);
    const char* mark = icon == MB_ICONSTOP ? "X" : icon == MB_ICONWARNING ? "!" : icon == MB_ICONQUESTION ? "?" : "i";
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, fill);
    CBrush* ob = dc->SelectObject(&brush);
    CPen* op = dc->SelectObject(&pen);
    dc->Ellipse(&r);
    // The old objects go back before the local brush and pen are destroyed; the font below follows
    // the same rule.
    dc->SelectObject(ob);
    dc->SelectObject(op);
    CFont font;
    font.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
    CFont* of = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(icon == MB_ICONWARNING ? RGB(0, 0, 0) : RGB(255, 255, 255));
    dc->DrawText(mark, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(of);
  }

 private:
  UINT m_type;
  std::vector<int> m_ids;
  int m_defId;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMessageDialog, CDialog)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

}  // namespace

// Fills only the first n ids and returns n, at least 1; an unknown box type counts as OK only.
int MessageBoxButtons(UINT type, int ids[3], int* defaultIndex) {
  int n = 0;
  switch (type & 0xF) {
    case MB_OKCANCEL: ids[0] = IDOK; ids[1] = IDCANCEL; n = 2; break;
    case MB_ABORTRETRYIGNORE: ids[0] = IDABORT; ids[1] = IDRETRY; ids[2] = IDIGNORE; n = 3; break;
    case MB_YESNOCANCEL: ids[0] = IDYES; ids[1] = IDNO; ids[2] = IDCANCEL; n = 3; break;
    case MB_YESNO: ids[0] = IDYES; ids[1] = IDNO; n = 2; break;
    case MB_RETRYCANCEL: ids[0] = IDRETRY; ids[1] = IDCANCEL; n = 2; break;
    default: ids[0] = IDOK; n = 1; break;
  }
  // The default is kept within the buttons present: MB_OKCANCEL with MB_DEFBUTTON3 gives min(2, 1)
  // = 1, the Cancel button.
  int def = (type & 0xF00) == MB_DEFBUTTON2 ? 1 : (type & 0xF00) == MB_DEFBUTTON3 ? 2 : 0;
  *defaultIndex = std::min(def, n - 1);
  return n;
}

int MessageBoxButtonText(int id) {
  constexpr int kTextOk = 64011;      // "OK"
  constexpr int kTextCancel = 64012;  // "Cancel"
  constexpr int kTextAbort = 64013;   // "Abort"
  constexpr int kTextRetry = 64014;   // "Retry"
  constexpr int kTextIgnore = 64015;  // "Ignore"
  constexpr int kTextYes = 64016;     // "Yes"
  constexpr int kTextNo = 64017;      // "No"
  switch (id) {
    case IDCANCEL: return kTextCancel;
    case IDABORT: return kTextAbort;
    case IDRETRY: return kTextRetry;
    case IDIGNORE: return kTextIgnore;
    case IDYES: return kTextYes;
    case IDNO: return kTextNo;
    default: return kTextOk;
  }
}

bool AfxCanShowDialogs() {
  CDisplay* display = GetDisplay();
  return display && (!dynamic_cast<CHeadlessDisplay*>(display) || HasModalDialogHook());
}

int AfxShowMessageDialog(const char* text, const char* caption, UINT type) {
  if (!AfxCanShowDialogs()) return 0;
  int ids[3];
  int def;
  int n = MessageBoxButtons(type, ids, &def);

  // Lay the box out in pixels of the dialog font, then give the template dialog units.
  CDialogTemplate t;
  t.id = 1;
  t.caption = caption;
  CSize units = DialogBaseUnits(t);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ oldFont = dc.SelectObject(GetStockObject(DEFAULT_GUI_FONT));
  // DT_CALCRECT draws nothing; it sets the rectangle to the size of the text wrapped at 420
  // pixels.
  CRect textRect(0, 0, 420, 0);
  dc.DrawText(text, -1, &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  dc.SelectObject(oldFont);
  int margin = 12, buttonW = 75, buttonH = 23, gap = 8;
  int contentW = kIconPx + margin + std::max<int>(textRect.Width(), 60);
  int buttonsW = n * buttonW + (n - 1) * gap;
  // The wider of the two rows decides. With three buttons (3 * 75 + 2 * 8 = 241) and text 200 wide
  // (32 + 12 + 200 = 244), w is 268 and the buttons start at x = 13.
  int w = std::max(contentW, buttonsW) + 2 * margin;
  int textH = std::max<int>(textRect.Height(), kIconPx);
  int h = margin + textH + margin + buttonH + margin;
  // Rounds up, so no size comes out smaller than its pixels: at a base width of 7, 75 pixels
  // become (300 + 6) / 7 = 43 units.
  auto du = [&](int px, bool x) { return x ? (px * 4 + units.cx - 1) / units.cx : (px * 8 + units.cy - 1) / units.cy; };
  t.size = CSize(du(w, true), du(h, false));
  auto item = [&](const char* kind, const char* cls, int id, int x, int y, int cx, int cy, DWORD style, const CString& s,
                  int number) {
    CDialogItemTemplate it;
    it.kind = kind;
    it.className = cls;
    it.id = id;
    // Position and size are converted separately, so equal buttons stay equally wide wherever they
    // start.
    it.rect = CRect(du(x, true), du(y, false), du(x, true) + du(cx, true), du(y, false) + du(cy, false));
    it.style = style | WS_CHILD | WS_VISIBLE;
    it.text = s;
    it.textNumber = number;
    t.items.push_back(it);
  };
  item("ownerstatic", WC_STATIC, kIconId, margin, margin, kIconPx, kIconPx, SS_OWNERDRAW, "", -1);
  item("ltext", WC_STATIC, kTextId, margin + kIconPx + margin, margin, textRect.Width() + 8, textH, SS_LEFT | SS_NOTIFY,
       text, -1);
  int x = (w - buttonsW) / 2;
  for (int i = 0; i < n; ++i) {
    // Only the first button starts a group, so the arrow keys move among all of them.
    DWORD style = (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
    item(i == def ? "defpushbutton" : "pushbutton", WC_BUTTON, ids[i], x, h - margin - buttonH, buttonW, buttonH, style, "",
         MessageBoxButtonText(ids[i]));
    x += buttonW + gap;
  }
  CMessageDialog dlg(type, ids, n, ids[def]);
  dlg.InitModalIndirect(t);
  INT_PTR r = dlg.DoModal();
  // A failed DoModal gives the same 0 as a box that could not be shown.
  return r > 0 ? static_cast<int>(r) : 0;
}
