// The DXF export and plotter-file import pages and their records.
#include "dialogs/settings/ExchangePages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "platform/sys/Files.h"
#include "shell/AttrSheet.h"

namespace {

// Moves two settings records between their files and the controls of two property pages. Opening a
// page reads its record, fills in the texts and turns the stored numbers into checked buttons,
// boxes and displayed lengths. Apply goes the other way: it rebuilds the record from the controls
// alone and writes it in one piece. No record is kept between the two steps, so the controls are
// the working copy. The same handlers switch the button groups at load time and on a click.
constexpr int kPageFontHeight = -12;

struct TextRow {
  int id;
  int text;
};
constexpr TextRow kDxfTexts[] = {
    {2240, 33940}, {2226, 20032}, {2227, 831},   {2228, 832},   {2229, 833},   {2230, 834},
    {2231, 835},   {2232, 20033}, {2233, 20034}, {2234, 20035}, {1038, 20036}, {1039, 20037},
    {2235, 20038}, {2029, 20039}, {2236, 806},   {2237, 513},   {2238, 526},   {2030, 20040},
    {2031, 20041}, {2242, 20042}, {2243, 20043},
};
constexpr TextRow kPltTexts[] = {{2209, 33941}, {2207, 20044}, {2208, 20045}};
constexpr int kNotchButtons[] = {CDxfPage::kNotchT, CDxfPage::kNotchO, CDxfPage::kNotchU, CDxfPage::kNotchV};

// Ids without a control on the page are skipped, and a null font leaves the controls' fonts alone.
void SetTexts(CWnd* page, const TextRow* rows, size_t count, CFont* font) {
  for (size_t i = 0; i < count; ++i) {
    CWnd* w = page->GetDlgItem(rows[i].id);
    if (w == nullptr) continue;
    w->SetWindowText(AfxLoadText(rows[i].text).GetString());
    if (font) w->SetFont(font);
  }
}

// The caller's font object has to live as long as the controls, since WM_SETFONT passes only its
// handle. When no font can be made, the page keeps the one it has.
void SetPageFont(CWnd* page, CFont& font) {
  if (!MakeFontOfHeight(page, font, kPageFontHeight)) return;
  page->SetFont(&font);
  page->SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE, FALSE);
}

CString DlgText(CWnd* page, int id) {
  CString text;
  if (CWnd* w = page->GetDlgItem(id)) w->GetWindowText(text);
  // Read as 256-byte fields.
  if (text.GetLength() > 255) text = text.Left(255);
  return text;
}

void ShowLength(CWnd* page, int id, float centimetres) {
  char text[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&centimetres, text);
  page->SetDlgItemText(id, text);
}

}  // namespace

// ---- CDxfPage

IMPLEMENT_DYNCREATE(CDxfPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CDxfPage, CPropertyPage)
  ON_COMMAND_RANGE(2227, 2231, OnRadio)
  ON_COMMAND_RANGE(2233, 2234, OnRadio)
  ON_COMMAND_RANGE(1038, 1039, OnRadio)
  ON_BN_CLICKED(CDxfPage::kCustomSize, OnCustomSize)
END_MESSAGE_MAP()

CDxfPage::CDxfPage() : CPropertyPage(IDD) {}

BOOL CDxfPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetPageFont(this, m_font);
  const DxfExportRecord r = ReadDxfRecord(DxfRecordPath());
  SetTexts(this, kDxfTexts, std::size(kDxfTexts), nullptr);
  // The range check keeps a number from the file from indexing outside the table. Type 3 checks
  // button 2230; 0 and values outside 1 to 4 check 2227.
  const int arrow = r.arrowType >= 1 && r.arrowType <= 4 ? kArrowButtons[r.arrowType] : kArrowButtons[0];
  OnRadio(static_cast<UINT>(arrow));
  // The record numbers the shapes in another order than kNotchButtons, so they are mapped one by
  // one; 4 and unknown values show U.
  const int notch = r.notchType == 1 ? kNotchO : r.notchType == 2 ? kNotchT : r.notchType == 3 ? kNotchV : kNotchU;
  OnRadio(static_cast<UINT>(notch));
  CheckDlgButton(kCustomSize, r.customNotchSize != 0 ? BST_CHECKED : BST_UNCHECKED);
  // Has to follow the line that sets the box, because it reads the box to enable or disable the
  // two size edits.
  OnCustomSize();
  CheckDlgButton(kAttributeTexts, r.attributeTexts != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kAnnotationTexts, r.annotationTexts != 0 ? BST_CHECKED : BST_UNCHECKED);
  // A combo box that is already attached is not subclassed again, and only an empty list is
  // filled, so the four choices are not added twice.
  if (m_density.m_hWnd != nullptr || m_density.SubclassDlgItem(kDensity, this)) {
    if (m_density.GetCount() == 0)
      for (const char* item : {"0", "1", "2", "3"}) m_density.AddString(item);
  }
  char density[16];
  std::snprintf(density, sizeof density, "%d", r.density);
  SetDlgItemText(kDensity, density);
  ShowLength(this, kLengthEdit, r.notchLength);
  ShowLength(this, kWidthEdit, r.notchWidth);
  return TRUE;
}

void CDxfPage::OnRadio(UINT id) {
  const int button = static_cast<int>(id);
  const bool arrow = button >= kArrowButtons[0] && button <= kArrowButtons[4];
  if (arrow) {
    for (int other : kArrowButtons) CheckDlgButton(other, other == button ? BST_CHECKED : BST_UNCHECKED);
  } else {
    // The notch ids do not form one run. A CheckRadioButton call over 1038 to 2234 would also
    // reach the arrow buttons and the boxes 2029 to 2031, so each button is set by itself.
    for (int other : kNotchButtons) CheckDlgButton(other, other == button ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CDxfPage::OnCustomSize() {
  const BOOL on = IsDlgButtonChecked(kCustomSize) == BST_CHECKED;
  for (int id : {kLengthEdit, kWidthEdit})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

BOOL CDxfPage::OnApply() {
  DxfExportRecord r;
  // 4 stands unless one of the first four buttons is checked: button 2229 gives 2, while 2231 or
  // an empty group gives 4.
  r.arrowType = 4;
  for (int16_t type = 0; type < 4; ++type)
    if (IsDlgButtonChecked(kArrowButtons[type]) == BST_CHECKED) {
      r.arrowType = type;
      break;
    }
  r.notchType = IsDlgButtonChecked(kNotchO) == BST_CHECKED   ? 1
                : IsDlgButtonChecked(kNotchT) == BST_CHECKED ? 2
                : IsDlgButtonChecked(kNotchV) == BST_CHECKED ? 3
                                                             : 4;
  r.customNotchSize = IsDlgButtonChecked(kCustomSize) == BST_CHECKED ? 1 : 0;
  r.attributeTexts = IsDlgButtonChecked(kAttributeTexts) == BST_CHECKED ? 1 : 0;
  r.annotationTexts = IsDlgButtonChecked(kAnnotationTexts) == BST_CHECKED ? 1 : 0;
  // atoi gives 0 for an empty text or one that does not begin with a number.
  r.density = static_cast<int16_t>(std::atoi(DlgText(this, kDensity).GetString()));
  // The size edits are read even while disabled, so both lengths stay in the record when the
  // custom box is off.
  r.notchLength = g_unitSetting.ParseLength(DlgText(this, kLengthEdit).GetString());
  r.notchWidth = g_unitSetting.ParseLength(DlgText(this, kWidthEdit).GetString());
  uint8_t bytes[kDxfRecordBytes] = {};
  StoreDxfRecord(r, bytes);
  WriteFileAtomic(DxfRecordPath(), bytes, sizeof bytes);
  return CPropertyPage::OnApply();
}

// ---- CPltPage

IMPLEMENT_DYNCREATE(CPltPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CPltPage, CPropertyPage)
  ON_COMMAND_RANGE(CPltPage::kHpgl, CPltPage::kDmpl, OnFormat)
END_MESSAGE_MAP()

CPltPage::CPltPage() : CPropertyPage(IDD) {}

BOOL CPltPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  SetPageFont(this, m_font);
  int16_t fields[kPltRecordFields];
  // The fields are filled even when the file cannot be read; they are then 0, which selects HPGL,
  // so the result is not needed here.
  ReadPltRecord(PltRecordPath(), fields);
  OnFormat(fields[0] != 0 ? kDmpl : kHpgl);
  SetTexts(this, kPltTexts, std::size(kPltTexts), nullptr);
  return TRUE;
}

void CPltPage::OnFormat(UINT id) { CheckRadioButton(kHpgl, kDmpl, static_cast<int>(id)); }

BOOL CPltPage::OnApply() {
  // Only the low byte of word 0 carries the choice. Words 1 to 9 are written as 0, whatever the
  // file held before.
  uint8_t bytes[2 * kPltRecordFields] = {};
  bytes[0] = IsDlgButtonChecked(kDmpl) == BST_CHECKED ? 1 : 0;
  WriteFileAtomic(PltRecordPath(), bytes, sizeof bytes);
  return CPropertyPage::OnApply();
}
