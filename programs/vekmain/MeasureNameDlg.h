// The names a measurement of the key-in bar is saved under: two points measured give
// four distances, each with a check box and a name; the other measurements one name.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CMeasureNameDialog : public CDialog {
  DECLARE_DYNAMIC(CMeasureNameDialog)
 public:
  enum { IDD = 1615 };
  static constexpr int kNames = 4;
  enum : int { kFirstCheck = 2029, kLabel = 2033, kFirstName = 2049 };

  explicit CMeasureNameDialog(CWnd* parent);
  // Set before DoModal: the measure mode (1 two points, 3 two groups, 4 one element,
  // 6 a chain).
  int16_t m_mode = 1;
  // After OK: which names are to be used, and the names.
  bool m_use[kNames] = {};
  CString m_names[kNames];

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int NameCount() const { return m_mode == 1 ? kNames : 1; }
  CFont m_font;
};
