// CKeySelector: a key chooser for one row of a key table: a read-only centred edit
// (50 by 20 pixels, client edge, tab stop, id 200 + 2r) showing a space and the key's
// hexadecimal digit, an 18 by 18 up-down beside it (id 201 + 2r; arrow keys, wrap,
// range 0 to 15) and a 100-pixel label to the right. The value starts at -1 (no key,
// an empty edit). The owner answers the up-down's UDN_DELTAPOS by calling SetValue
// with position + delta for the row RowFromControlId gives.
#pragma once
#include "platform/ui/Controls.h"

class CKeySelector {
 public:
  // x, y in the parent's client coordinates; row r gives the control ids.
  BOOL Create(int x, int y, CWnd* parent, int row);
  // Below 0 gives 15, above 15 gives 0 (the up-down wraps).
  void SetValue(int v);
  int GetValue() const { return m_value; }
  void SetLabel(const char* text);
  void SetLabelFont(CFont* font);
  static int RowFromControlId(int id) { return (id - 201) / 2; }

  CEdit m_edit;
  CSpinButtonCtrl m_spin;
  CStatic m_label;

 private:
  int m_value = -1;
};
