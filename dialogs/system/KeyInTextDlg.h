// CKeyInTextDlg (dialog 1615): the texts the key-in bar saves a measurement under:
// four rows in mode 1 (two points measured), each with a box saying it is wanted,
// one row in modes 3, 4 and 6. Each row's button opens the text library to pick a
// text into the row's edit.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CKeyInTextDlg : public CDialog {
  DECLARE_DYNAMIC(CKeyInTextDlg)
 public:
  static constexpr UINT IDD = 1615;
  static constexpr int kRows = 4;
  enum : int { kFirstCheck = 2029, kFirstEdit = 2049, kFirstButton = 2055 };

  explicit CKeyInTextDlg(CWnd* parent = nullptr);
  void SetMode(int16_t mode) { m_mode = mode; }
  int16_t GetMode() const { return m_mode; }

  // After OK: row i in use (flags[i] 1) and its text; a row not in use has none.
  CString m_texts[10];
  int16_t m_flags[10] = {};

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnRowCheck(UINT id);
  void OnLibrary(UINT id);

 private:
  void UpdateRows();
  void TakeRows();
  int16_t m_mode = 1;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
