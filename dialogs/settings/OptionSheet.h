// COptionSheet, the option sheet of the studio's modules (no Apply button, tab titles
// from the text table), and COptionShow, its display page: what a module's views show,
// read from and written to the system attribute block, one set of words per module.
#pragma once
#include <cstdint>
#include <memory>

#include "shell/LabelStatic.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/PropertySheet.h"

class CSysAttrBlock;
class CElementFilter;

class COptionSheet : public CPropertySheet {
 public:
  static constexpr int kMaxTitles = 20;
  static constexpr int kTitleBytes = 256;

  COptionSheet(const char* caption, CWnd* parent = nullptr, UINT selectPage = 0);
  ~COptionSheet() override;

  // Keeps the title for the tab of the page added now, then adds the page. Pages past
  // the title room are added with their own tab text.
  void AddPageWithTitle(CPropertyPage* page, const char* title);
  // The pages' font: the sheet's own font made 13 pixels high, made on the first call.
  CFont* GetPageFont();
  const char* GetPageTitle(int k) const { return k >= 0 && k < kMaxTitles ? m_titles[k] : ""; }

  BOOL OnInitDialog() override;

 private:
  char m_titles[kMaxTitles][kTitleBytes] = {};
  std::unique_ptr<CFont> m_pageFont;
};

// The font of a page on an option sheet: the sheet's page font, or a font of its own
// (13 pixels high) when the page stands on another sheet.
CFont* OptionPageFont(CPropertyPage* page, CFont& own);

class COptionShow : public CPropertyPage {
  DECLARE_DYNAMIC(COptionShow)
 public:
  enum { IDD = 1618 };
  // Display modes: the module whose words the page shows.
  static constexpr int16_t kModePattern = 1;
  static constexpr int16_t kModeGrading = 2;
  static constexpr int16_t kModeLayout = 3;
  static constexpr int kSwitches = 27;
  static constexpr int kFirstSwitch = 2029;
  static constexpr int kFirstLineChoice = 1036;  // three buttons, word 7
  static constexpr int kFirstMarkChoice = 1032;  // four buttons, word 48 + the mode's offset
  static constexpr int kColours = 10;
  static constexpr int16_t kWordLineChoice = 7;

  // Over g_sysAttr and g_elementFilter.
  COptionShow();
  // Over a block and a filter of the caller's (tests).
  COptionShow(CSysAttrBlock& block, CElementFilter& filter);
  ~COptionShow() override;

  // The word of switch i in a display mode; -1 for a mode other than 1, 2 or 3.
  static int16_t SwitchWord(int i, int mode);
  // The word of the point-mark choice in a display mode; -1 for another mode.
  static int16_t MarkChoiceWord(int mode);
  // The word pair of colour k (1..10), the same in every mode, and its button.
  static int16_t ColourWord(int k);
  static int ColourButton(int k);
  static CRect SwatchRect(int k);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnColourButton(UINT id);
  LRESULT OnColourChosen(WPARAM colour, LPARAM);

  CLabelStatic* Swatch(int k) { return k >= 1 && k <= kColours ? &m_swatches[k - 1] : nullptr; }

  int16_t m_mode = 0;
  int16_t m_currentSwatch = 1;

 private:
  CSysAttrBlock& m_block;
  CElementFilter& m_filter;
  CFont m_font;
  CLabelStatic m_swatches[kColours];

  DECLARE_MESSAGE_MAP()
};
