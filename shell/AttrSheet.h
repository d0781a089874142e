// CAttrSheet, the system settings sheet, and CFontPage, its one page: the system and
// output fonts, the display unit with its precision and the view background, kept in
// Attribute.ini of the program folder and applied to the running studio at once.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/LogFont.h"
#include "platform/ui/PropertySheet.h"

class CUnitSetting;
class CElementFilter;

class CAttrSheet : public CPropertySheet {
 public:
  static constexpr int kTabText = 50041;
  static constexpr int kTitle = 20021;
  CAttrSheet(const char* caption, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

 private:
  CFont m_font;
};

class CFontPage : public CPropertyPage {
  DECLARE_DYNAMIC(CFontPage)
 public:
  enum { IDD = 156 };
  static constexpr int kSysFace = 2201, kOutFace = 2202, kChooseSys = 2203, kChooseOut = 1226;
  static constexpr int kMM = 2004, kCM = 2005, kInch = 2006, kJog = 2007;
  static constexpr int kPrecision = 2009;
  static constexpr int kWhite = 1118, kBlack = 1117;
  // Shown when the precision is refused.
  static constexpr int kTextBadPrecision = 20024;

  // The marker program's form of the page: template 5656 with the Large Icon box
  // (1088), which takes effect at once through `largeIcon` and is written to Main.ini
  // [ToolBars] "LargeIcon" whether the sheet ends with OK or Cancel; the background
  // is the marker views' own colour, read from and set in `backColor`.
  struct MarkerForm {
    static constexpr UINT kTemplate = 5656;
    static constexpr int kLargeIcon = 1088;
    std::function<void(bool large)> largeIcon;
    uint32_t backColor = 0;
  };

  // Over g_unitSetting and g_elementFilter.
  CFontPage();
  CFontPage(CUnitSetting& units, CElementFilter& filter);
  // The marker's form (not owned; it outlives the page).
  CFontPage(CUnitSetting& units, MarkerForm& marker);

  // The font that the dialogs of the studio take, made again from the system font on
  // Apply (none: nothing to remake).
  CFont* m_sysFontTarget = nullptr;

  BOOL OnInitDialog() override;
  // Writes Attribute.ini and sets the running program; FALSE, with a message and
  // nothing written, for a precision that is no resolution the display can show.
  BOOL OnApply() override;
  void OnChooseSysFont();
  void OnChooseOutFont();
  void OnLargeIcon();

  const LOGFONT& SysFont() const { return m_sysFont; }
  const LOGFONT& OutFont() const { return m_outFont; }
  // How many times Apply rebuilt the plot font file (tests).
  int m_plotFontBuilds = 0;

 private:
  void ChooseFont(LOGFONT& font, int label);

  uint32_t BackColor() const;
  void SetBackColor(uint32_t colour);

  CUnitSetting& m_units;
  CElementFilter* m_filter = nullptr;
  MarkerForm* m_marker = nullptr;
  CFont m_font;
  LOGFONT m_outFont{};
  LOGFONT m_sysFont{};

  DECLARE_MESSAGE_MAP()
};

// A precision text's resolution, or 0 when the display cannot use it: a power of ten
// from 1 to 10000, or for inches also a fraction's denominator (2 to 32767).
int PrecisionFromText(const char* text, int unit);
// Writes a structure as GetPrivateProfileStruct reads it: its bytes in hexadecimal and
// a checksum byte (the low eight bits of their sum).
BOOL WriteProfileStruct(const char* section, const char* key, const void* data, UINT size, const char* file);
// `font` made once from the window's font with another height (negative: pixels of
// the characters, positive: of the cells); false when it cannot be made.
bool MakeFontOfHeight(CWnd* wnd, CFont& font, int height);
// The path of Attribute.ini in the program folder.
CString AttributeIniPath();
