// CCopyOptionsDlg: what the group copy takes along with a selection of several
// pieces (template 5623): for each of four kinds of partner pieces whether, and how
// many, are copied, and whether other sizes are. The last choices are kept in
// "$$PexaCopyInfo.par" (13 words).
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CCopyOptionsDlg : public CDialog {
 public:
  static constexpr UINT IDD = 5623;
  static constexpr int kFontHeight = 12;
  static constexpr int kKinds = 4;
  // Per kind: copy box, count edit, as-many-as-possible box.
  static constexpr int kCopyBox[kKinds] = {2029, 2030, 2031, 2032};
  static constexpr int kCountEdit[kKinds] = {1008, 1009, 1010, 1011};
  static constexpr int kAsManyBox[kKinds] = {1024, 1025, 1026, 1027};
  static constexpr int kOtherSizes = 2033, kGroup = 2322;
  static constexpr int kWords = 13;
  static constexpr const char* kFileName = "$$PexaCopyInfo";

  explicit CCopyOptionsDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // The remembered words; a missing or short file gives the defaults (counts 1, all
  // else 0) and false.
  static bool ReadWords(int16_t words[kWords]);
  static bool WriteWords(const int16_t words[kWords]);
  // A count as typed: a whole number above 0, anything else 1.
  static int ParseCount(const char* text);

  // Results after IDOK, five 32-bit words in a row: per kind -1 not copied, 0 as many
  // as possible, n copies; then 0 other sizes too, -1 not. Cancel leaves them.
  int32_t m_nCount[kKinds] = {-1, -1, -1, -1};
  int32_t m_nOtherSizes = -1;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void UpdateKind(int kind);
  int ReadCount(int kind) const;
  CFont m_font;
};
