// CLanguageDlg (dialog 165): the interface language, chosen from a fixed list of five.
// The choice is kept in "$$LanSet.par" of the Par folder (one 16-bit index); the
// studio then copies that language's text file over its own and reloads the texts.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

inline constexpr int kLanguageCount = 5;
// The names shown, in index order, and the extensions of their text files
// ("Vekstr" + extension in the program folder).
extern const char kLanguageNames[kLanguageCount][32];
extern const char* const kLanguageFileExtensions[kLanguageCount];
// "$$LanSet.par" in the Par folder.
CString LanguageIndexFile();

class CLanguageDlg : public CDialog {
 public:
  enum { IDD = 165 };
  static constexpr int kList = 2358;
  explicit CLanguageDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // Stores the selection (-1 when there is none) and closes with IDOK.
  void OnOK() override;

  int16_t m_index = 0;

 private:
  CFont m_font;
  CListBox m_list;
};
