// CHexDigitSpin: a field of one hexadecimal digit: a read-only centred edit (50 by 20
// pixels, client edge, tab stop, id 200 + 2n) showing a space and the digit, an 18 by
// 18 up-down beside it (id 201 + 2n; arrow keys, wrap, range 0 to 15) and a 100-pixel
// label (id 0, "1" until SetLabel) where the pair ends. The value starts at -1 (an
// empty edit). The owner answers the up-down's UDN_DELTAPOS by calling SetValue with
// position + delta on the field IndexFromSpinId gives, and returns 1.
#pragma once
#include "platform/ui/Controls.h"

class CHexDigitSpin {
 public:
  // x, y in the parent's client coordinates; field n gives the control ids.
  BOOL Create(CWnd* parent, int x, int y, int n);
  // Below 0 gives 15, above 15 gives 0 (the up-down wraps).
  void SetValue(int v);
  int GetValue() const { return m_value; }
  void SetLabel(const char* text);
  void SetLabelFont(CFont* font);
  static int IndexFromSpinId(int id) { return (id - 201) / 2; }

  CEdit m_edit;
  CSpinButtonCtrl m_spin;
  CStatic m_label;

 private:
  int m_value = -1;
};
