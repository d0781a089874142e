// CKeyInTokenList: the key-in bar's list of tokens (the size table's column labels
// or the pattern's named formulas, several to a row). A click on a cell puts its
// token, in square brackets, into the key-in edit line at the caret.
#pragma once
#include <string>

#include "platform/ui/Controls.h"

class CKeyInBar;

// A line after a token went in: its text and the caret (in characters).
struct KeyInTokenInsert {
  std::string text;
  int caret = 0;
};
// "[" token "]" put into `text` at the caret (start == end, in characters), or in
// place of the selection start..end; the caret follows the closing bracket.
KeyInTokenInsert InsertKeyInToken(const std::string& text, int start, int end, const std::string& token);

class CKeyInTokenList : public CListCtrl {
  DECLARE_DYNAMIC(CKeyInTokenList)
 public:
  void Attach(CKeyInBar* bar) { m_bar = bar; }
  // The click only inserts: the list's own selection does not follow it.
  void OnLButtonDown(UINT flags, CPoint p);
  DECLARE_MESSAGE_MAP()

 private:
  CKeyInBar* m_bar = nullptr;
};
