#include "studio/KeyInTokenList.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/DoubleByte.h"
#include "studio/StudioController.h"
#include "formula/ParamPatternModel.h"
#include "formula/PatternModel.h"
#include "platform/ui/Window.h"
#include "studio/KeyInBar.h"
#include "studio/KeyInEntry.h"

IMPLEMENT_DYNAMIC(CKeyInTokenList, CListCtrl)

BEGIN_MESSAGE_MAP(CKeyInTokenList, CListCtrl)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

int16_t Chars(const std::string& text) {
  int16_t bytes = 0, chars = 0;
  CountTextChars(text.c_str(), static_cast<int16_t>(std::min<size_t>(text.size(), 32767)), nullptr, &bytes, &chars);
  return chars;
}

// The byte offset of character `position` (the end for a position past it).
size_t ByteAt(const std::string& text, int position) {
  const int16_t n = static_cast<int16_t>(std::min<size_t>(text.size(), 32767));
  if (position >= Chars(text)) return text.size();
  int16_t offset = 0;
  MapTextPosition(1, text.c_str(), n, static_cast<int16_t>(std::max(position, 0)), &offset);
  return static_cast<size_t>(offset);
}

}  // namespace

KeyInTokenInsert InsertKeyInToken(const std::string& text, int start, int end, const std::string& token) {
  const std::string insertion = "[" + token + "]";
  KeyInTokenInsert r;
  if (start == end && start == 0) {
    r.text = insertion + text;
    r.caret = Chars(insertion);
    return r;
  }
  const size_t from = ByteAt(text, std::min(start, end));
  const size_t to = start == end ? from : ByteAt(text, std::max(start, end));
  r.text = text.substr(0, from) + insertion + text.substr(to);
  r.caret = Chars(text.substr(0, from) + insertion);
  return r;
}

void CKeyInTokenList::OnLButtonDown(UINT flags, CPoint p) {
  (void)flags;
  (void)p;
  if (m_bar == nullptr) return;
  CPoint at;
  ::GetCursorPos(&at);
  ScreenToClient(&at);
  int row = -1;
  for (int i = 0, n = GetItemCount(); i < n && row < 0; ++i) {
    CRect r;
    if (::SendMessage(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) != 0 && r.PtInRect(at))
      row = i;
  }
  int column = -1;
  for (int c = 0, right = 0; c < m_bar->GetListColumnCount() && column < 0; ++c) {
    right += GetColumnWidth(c);
    if (at.x < right) column = c;
  }
  if (row < 0 || column < 0) return;
  const int16_t type = CKeyInBar::KeyInType();
  const int index = KeyInListEntry(type, m_bar->IsNarrowList(), row, column);
  if (index < 0) return;
  std::string token;
  if (type == 1) {
    CPatternModel* model = g_designController.GetModel();
    if (model == nullptr || index >= model->GetSizeCount()) return;
    char label[128] = {};
    model->GetSizeColumnLabel(index, label);
    label[127] = 0;
    token = label;
    token = token.substr(0, token.find_first_of("\r\n"));
  } else {
    auto* model = dynamic_cast<CParamPatternModel*>(g_designController.GetModel());
    if (model == nullptr || index >= model->GetNamedFormulaCount()) return;
    const char* name = nullptr;
    const char* text = nullptr;
    if (model->GetNamedFormula(index, &name, &text) == 0 && name != nullptr) token = name;
  }
  if (token.empty()) return;
  CWnd* edit = m_bar->GetTokenTarget();
  if (edit == nullptr || edit->m_hWnd == nullptr) return;
  CString current;
  edit->GetWindowText(current);
  const std::string text = current.GetString();
  // The edit keeps its selection in bytes; the insertion works in characters.
  DWORD a = 0, b = 0;
  ::SendMessage(edit->m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  const int16_t n = static_cast<int16_t>(std::min<size_t>(text.size(), 32767));
  int16_t start = 0, end = 0;
  MapTextPosition(0, text.c_str(), n, static_cast<int16_t>(a), &start);
  MapTextPosition(0, text.c_str(), n, static_cast<int16_t>(b), &end);
  if (a >= text.size()) start = Chars(text);
  if (b >= text.size()) end = Chars(text);
  if (start != end) {
    const std::string insertion = "[" + token + "]";
    ::SendMessage(edit->m_hWnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(insertion.c_str()));
  } else {
    const KeyInTokenInsert r = InsertKeyInToken(text, start, end, token);
    edit->SetWindowText(r.text.c_str());
    const size_t caret = ByteAt(r.text, r.caret);
    ::SendMessage(edit->m_hWnd, EM_SETSEL, static_cast<WPARAM>(caret), static_cast<LPARAM>(caret));
  }
  edit->SetFocus();
}
