// The size table's text files: CSizeTextFileDlg, the file dialog of the import and
// export with an options button under Cancel, and CSizeInOutDlg (dialog 169), the
// exchange options it opens: which fields the file has, kept in "$$SizeInOut".
#pragma once
#include <cstdint>

#include "dialogs/size/SizeText.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"

class CSizeInOutDlg : public CDialog {
  DECLARE_DYNAMIC(CSizeInOutDlg)
 public:
  static constexpr UINT IDD = 169;
  enum : int {
    kHeader = 2029, kName = 2030, kSecond = 2031, kGroup = 1099, kSeparatorGroup = 1100, kFirstSeparator = 1032
  };
  explicit CSizeInOutDlg(CWnd* parent = nullptr);
  int16_t m_mode = 0;  // 0 import (words 0-3), else export (words 4-7)
  int16_t m_words[kSizeInOutWords] = {};

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int Base() const { return m_mode == 0 ? 0 : 4; }
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

class CSizeTextFileDlg : public CFileDialog {
  DECLARE_DYNAMIC(CSizeTextFileDlg)
 public:
  static constexpr UINT kOptionsButton = 36865;
  static constexpr UINT kOpenOptions = WM_USER + 91;
  // The flags are the size text files' own, whatever is passed.
  CSizeTextFileDlg(BOOL open, const char* defExt, const char* fileName, DWORD flags, const char* filter,
                   CWnd* parent = nullptr);
  int m_mode = 0;  // 0 import, 1 export

  BOOL OnInitDialog() override;
  void OnOptionsClicked();
  LRESULT OnOpenOptions(WPARAM, LPARAM);

 private:
  CButton m_options;
  DECLARE_MESSAGE_MAP()
};
