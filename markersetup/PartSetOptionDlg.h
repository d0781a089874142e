// CPartSetOptionDlg: which optional rows the piece set-up grid shows (template 5644):
// five check boxes for the bits of the word "$$PexaPartSetST" (the turn and flip
// locks, the tilt limit, the shrinkage rows and the side-gap rows). OK writes the
// word; Cancel writes nothing.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CPartSetOptionDlg : public CDialog {
 public:
  static constexpr UINT IDD = 5644;
  static constexpr int kFontHeight = 12;
  static constexpr int kFirstBox = 2029, kBoxes = 5;
  static constexpr int kFirstText = 40362, kCaption = 40376;

  explicit CPartSetOptionDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // The stored word: 31 (every row shown) when the file is missing or unreadable.
  static int16_t ReadShowWord();

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The word OK wrote (or the one read at opening).
  int16_t GetWord() const { return m_word; }

 private:
  int16_t m_word = 31;
  CFont m_font;
};
