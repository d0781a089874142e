// The in-place cell editors: their begin, keys, filter, paste and the end-of-edit
// notification to the list they edit.
#include "dialogs/library/CellEditors.h"

#include <memory>

#include "platform/ui/Display.h"

namespace {

// Runs the edit of one list cell through two shared editor objects whose windows come and go.
// Begin stores the cell, the start text and the choices or filter first, because OnCreate fills
// the new window from those members. Enter, Esc and the closing of the drop-down only move the
// focus to the parent. The edit itself ends in OnKillFocus, so a click elsewhere takes the same
// path; it sends the text, or the start text after Esc, to the list and then has the window
// closed.
std::unique_ptr<CCellComboEditor> g_cellComboEditor;
std::unique_ptr<CCellTextEditor> g_cellTextEditor;

constexpr UINT kCtrlC = 3;
constexpr UINT kCtrlV = 22;
constexpr UINT kCtrlX = 24;

// The end of an edit as the list view's own end-of-label-edit notification: sent
// from the list itself, so that the list takes it back as a reflected one.
void SendEndOfEdit(CWnd& editor, int row, int column, const CString& text) {
  CWnd* parent = editor.GetParent();
  if (!parent) return;
  NMLVDISPINFO info{};
  info.hdr.hwndFrom = parent->m_hWnd;
  info.hdr.idFrom = static_cast<UINT_PTR>(editor.GetDlgCtrlID());
  info.hdr.code = LVN_ENDLABELEDIT_A;
  info.item.mask = LVIF_TEXT;
  info.item.iItem = row;
  info.item.iSubItem = column;
  CString copy = text;
  // The record points into this local copy. That holds because SendMessage returns only after the
  // list has handled it, and the buffer is released afterwards.
  info.item.pszText = copy.GetBuffer(copy.GetLength());
  info.item.cchTextMax = copy.GetLength();
  parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(parent->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&info));
  copy.ReleaseBuffer();
  // Posted, not sent: the editor is still inside its own focus handler, and its window must
  // outlast that call.
  editor.PostMessage(WM_CLOSE);
}

}  // namespace

CCellComboEditor* GetCellComboEditor() {
  if (!g_cellComboEditor) g_cellComboEditor = std::make_unique<CCellComboEditor>();
  return g_cellComboEditor.get();
}

CCellTextEditor* GetCellTextEditor() {
  if (!g_cellTextEditor) g_cellTextEditor = std::make_unique<CCellTextEditor>();
  return g_cellTextEditor.get();
}

// Pointers obtained from the Get call earlier are dead after this; ask for the editor again.
void FreeCellComboEditor() { g_cellComboEditor.reset(); }
void FreeCellTextEditor() { g_cellTextEditor.reset(); }

// ---- drop-down editor

BEGIN_MESSAGE_MAP(CCellComboEditor, CComboBox)
  ON_WM_CREATE()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
  ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

BOOL CCellComboEditor::Begin(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
                             const CStringArray& items, const char* text, int selection) {
  // Set before Create, which runs OnCreate before it returns.
  m_row = row;
  m_column = column;
  m_cancelled = FALSE;
  m_items.Copy(items);
  m_startText = text ? text : "";
  BOOL made = TRUE;
  if (!m_hWnd || !::IsWindow(m_hWnd)) made = Create(style | WS_CHILD, rect, parent, id);
  // Follows Create, since the choices are in the list only once OnCreate has run.
  if (m_hWnd) SetCurSel(selection);
  return made;
}

int CCellComboEditor::OnCreate(LPCREATESTRUCT cs) {
  int result = CComboBox::OnCreate(cs);
  // Returning -1 makes the window creation fail, so Create reports it to Begin.
  if (result == -1) return -1;
  if (CWnd* parent = GetParent()) SetFont(parent->GetFont(), TRUE);
  SetFocus();
  ResetContent();
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) AddString(m_items[i]);
  return result;
}

BOOL CCellComboEditor::PreTranslateMessage(MSG* msg) {
  // Enter and Esc belong to the editor, never to a dialog's default or cancel button.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    ::TranslateMessage(msg);
    ::DispatchMessage(msg);
    // TranslateMessage has produced the WM_CHAR that OnChar waits for; TRUE keeps the dialog from
    // handling the key as well.
    return TRUE;
  }
  return CComboBox::PreTranslateMessage(msg);
}

void CCellComboEditor::OnChar(UINT ch, UINT repeat, UINT flags) {
  // VK_ESCAPE and VK_RETURN have the same codes as their characters, 27 and 13. The flag must be
  // set before the focus moves, because OnKillFocus reads it.
  if (ch == VK_ESCAPE) m_cancelled = TRUE;
  if (ch == VK_ESCAPE || ch == VK_RETURN) {
    if (CWnd* parent = GetParent()) parent->SetFocus();
    return;
  }
  CComboBox::OnChar(ch, repeat, flags);
}

void CCellComboEditor::OnCloseUp() {
  if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CCellComboEditor::OnKillFocus(CWnd* next) {
  CComboBox::OnKillFocus(next);
  CString text;
  if (m_cancelled) {
    text = m_startText;
  } else {
    int sel = GetCurSel();
    // With no choice selected the index is negative and the list receives an empty text.
    if (sel >= 0) GetLBText(sel, text);
  }
  SendEndOfEdit(*this, m_row, m_column, text);
}

// ---- text editor

BEGIN_MESSAGE_MAP(CCellTextEditor, CEdit)
  ON_WM_CREATE()
  ON_WM_CHAR()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL CCellTextEditor::Begin(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
                            const char* allowed, const char* text) {
  m_row = row;
  m_column = column;
  m_allowed = allowed ? allowed : "";
  m_initialText = text ? text : "";
  m_cancelled = FALSE;
  if (m_hWnd && ::IsWindow(m_hWnd)) return 1;
  return Create(style | WS_CHILD, rect, parent, id);
}

int CCellTextEditor::OnCreate(LPCREATESTRUCT cs) {
  int result = CEdit::OnCreate(cs);
  if (result == -1) return -1;
  if (CWnd* parent = GetParent()) SetFont(parent->GetFont(), TRUE);
  ShowWindow(SW_SHOW);
  SetWindowText(m_initialText);
  // Selects the whole text, so the first typed character replaces it.
  SetSel(0, -1);
  SetFocus();
  return result;
}

BOOL CCellTextEditor::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    // Here the keys end at the key-down: TRUE stops them before a WM_CHAR is made. The flag again
    // comes before the change of focus.
    if (msg->wParam == VK_ESCAPE) m_cancelled = TRUE;
    if (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN) {
      if (CWnd* parent = GetParent()) parent->SetFocus();
      return TRUE;
    }
  }
  return CEdit::PreTranslateMessage(msg);
}

void CCellTextEditor::Refuse() { ++m_refused; }

void CCellTextEditor::OnChar(UINT ch, UINT repeat, UINT flags) {
  // Ctrl+V is the edit's paste: filtered here as a paste, not as a typed character.
  if (ch == kCtrlV) {
    Paste();
    return;
  }
  // Backspace, copy and cut pass although no filter lists them. With the filter "0123456789", an
  // "a" is counted as refused but Backspace still deletes.
  bool control = ch == '\b' || ch == kCtrlC || ch == kCtrlX;
  if (!m_allowed.IsEmpty() && !control && !Allowed(static_cast<char>(ch))) {
    Refuse();
    return;
  }
  CEdit::OnChar(ch, repeat, flags);
}

void CCellTextEditor::Paste() {
  if (!m_allowed.IsEmpty()) {
    CString clip = ::GetClipboardText();
    for (int i = 0; i < clip.GetLength(); ++i) {
      // One foreign character drops the whole paste: with a digit filter, "12a" inserts nothing,
      // not "12".
      if (!Allowed(clip[i])) return;
    }
  }
  // Default passes on the message now being handled, the Ctrl+V character, so this method works
  // only when called from OnChar.
  Default();  // the edit's own paste
}

void CCellTextEditor::OnKillFocus(CWnd* next) {
  CEdit::OnKillFocus(next);
  CString text;
  if (m_cancelled) text = m_initialText;
  else GetWindowText(text);
  SendEndOfEdit(*this, m_row, m_column, text);
}
