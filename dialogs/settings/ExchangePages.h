// The exchange settings pages: CDxfPage edits the DXF export record "$$14505.par"
// (grain-line arrows, notch shape and size, the texts that go out, the density of
// curve points) and CPltPage the plotter-file import record "$$14504.par" (HPGL or
// DMPL). Both records lie in the Par folder, are read when a page opens and written
// whole on Apply; a record that cannot be read gives the defaults.
#pragma once
#include <cstdint>

#include "dialogs/settings/ExchangeRecords.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PropertySheet.h"

class CDxfPage : public CPropertyPage {
  DECLARE_DYNCREATE(CDxfPage)
 public:
  enum { IDD = 5617 };
  static constexpr int kArrowButtons[] = {2227, 2228, 2229, 2230, 2231};  // types 0 to 4
  static constexpr int kNotchT = 2233, kNotchO = 2234, kNotchU = 1038, kNotchV = 1039;
  static constexpr int kCustomSize = 2029, kAttributeTexts = 2030, kAnnotationTexts = 2031;
  static constexpr int kLengthEdit = 2241, kWidthEdit = 2244, kDensity = 2239;

  CDxfPage();
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  void OnRadio(UINT id);
  void OnCustomSize();

 private:
  CFont m_font;
  CComboBox m_density;
  DECLARE_MESSAGE_MAP()
};

class CPltPage : public CPropertyPage {
  DECLARE_DYNCREATE(CPltPage)
 public:
  enum { IDD = 5618 };
  static constexpr int kHpgl = 2207, kDmpl = 2208;

  CPltPage();
  BOOL OnInitDialog() override;
  BOOL OnApply() override;
  void OnFormat(UINT id);

 private:
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
