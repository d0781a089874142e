// CLibraryNameDlg (dialog 148): the name of a new library item or measure. The caller
// sets the mode, runs it and reads m_name (empty: nothing chosen); it builds the final
// path itself. OK warns before an existing file is reused (modes 1 to 4) and refuses
// a measure name the pattern's size table has already (mode 5).
#pragma once
#include <string>

#include "platform/ui/Dialog.h"

class CLibraryNameDlg : public CDialog {
  DECLARE_DYNAMIC(CLibraryNameDlg)
 public:
  static constexpr UINT IDD = 148;
  static constexpr int kName = 1051;
  // 1 system symbol, 2 system line style, 3 text library, 4 text table, 5 measure,
  // 6 a step input renamed (the caller's name shown for editing).
  explicit CLibraryNameDlg(int16_t mode = 1, CWnd* parent = nullptr);

  int16_t m_mode;
  std::string m_name;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // The file a name would take in modes 1 to 4 ("" in the other modes).
  std::string PathFor(const std::string& name) const;

 protected:
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
