// The option sheet's other pages: the piece defaults (COptionPart), the grading
// options (COptionGrading) and the general options (COptionGeneral). Every value is a
// word of the system attribute block; lengths are floats in centimetres in two words,
// shown and typed in the display unit.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/PropertySheet.h"

class CSysAttrBlock;
class CUnitSetting;

class COptionPart : public CPropertyPage {
  DECLARE_DYNAMIC(COptionPart)
 public:
  enum { IDD = 1652 };
  // Word 10, the grain-line arrow style: button id - 2317 (0 to 3, 6, 7).
  static constexpr int kFirstArrow = 2317, kLastArrow = 2324;
  // Word 11: button id - 2324 (1, 2, 4, 5).
  static constexpr int kFirstDirection = 2325, kLastDirection = 2329;
  // Word 12: button id - 2338 (0 to 2); it decides what edit 2333 holds.
  static constexpr int kFirstLength = 2338, kLastLength = 2340;
  static constexpr int kLabel15 = 2332, kEdit13 = 2331, kEdit15 = 2333, kEdit17 = 2343, kEdit19 = 2345;

  COptionPart();
  COptionPart(CSysAttrBlock& block, CUnitSetting& units);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { CPropertyPage::OnCancel(); }
  void OnChoice(UINT id);
  // The controls into the words; the words into the controls.
  void Store();
  void ShowValues();

 private:
  CSysAttrBlock& m_block;
  CUnitSetting& m_units;
  CFont m_font;
  CButton m_button;

  DECLARE_MESSAGE_MAP()
};

class COptionGrading : public CPropertyPage {
  DECLARE_DYNAMIC(COptionGrading)
 public:
  enum { IDD = 1620 };
  COptionGrading();
  explicit COptionGrading(CSysAttrBlock& block);

  BOOL OnInitDialog() override;
  // The words in memory only: the block reaches its file when the program ends.
  void OnOK() override;
  void OnCancel() override { CPropertyPage::OnCancel(); }

 private:
  CSysAttrBlock& m_block;
  CFont m_font;
};

class COptionGeneral : public CPropertyPage {
  DECLARE_DYNAMIC(COptionGeneral)
 public:
  enum { IDD = 1666 };
  static constexpr int kEditWord2 = 1008, kEditWord4 = 1009;
  COptionGeneral();
  COptionGeneral(CSysAttrBlock& block, CUnitSetting& units);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { CPropertyPage::OnCancel(); }

 private:
  CSysAttrBlock& m_block;
  CUnitSetting& m_units;
  CFont m_font;
};

// A text up to its first "(" (the whole text without one).
CString TextBeforeBracket(const char* text);
