// The system settings sheet and its fonts, unit and background page.
#include "shell/AttrSheet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "draw/PlotFont.h"
#include "shell/FileDialogLayout.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int kFontHeight = -12;
constexpr int kTabTextBytes = 100;

// Ties a control of the page to the numbered text that OnInitDialog loads into it.
struct TextRow {
  int id;
  int text;
};
// Text numbers do not run in step with the control ids: 2006 takes 23 and 2007 takes 22, so an
// offset from the id cannot replace the table.
constexpr TextRow kUnitTexts[] = {{2004, 20}, {2005, 21}, {2006, 23}, {2007, 22}, {2008, 24}};
// The two font buttons, 2203 and 1226, share text 968.
constexpr TextRow kOtherTexts[] = {{1114, 955}, {2199, 20022}, {2203, 968}, {2200, 20023}, {1226, 968},
                                   {1115, 13},  {1116, 20046}, {1118, 40629}, {1117, 40590}};

// Unit buttons with the Type text and the unit code each stands for.
struct UnitRow {
  int id;
  // Written to Attribute.ini as it stands and compared without regard to case when read back.
  const char* type;
  int16_t unit;
};
// Used in both directions: OnInitDialog goes from the stored Type to the button, OnApply from the
// checked button to the Type text and the unit code. A new unit needs its row here to be both
// shown and saved.
constexpr UnitRow kUnits[] = {{CFontPage::kMM, "MM", kUnitMM},
                              {CFontPage::kCM, "CM", kUnitCM},
                              {CFontPage::kInch, "Inch", kUnitInch},
                              {CFontPage::kJog, "Jog", kUnitJog}};

void MakeFont(CWnd* wnd, CFont& font) { MakeFontOfHeight(wnd, font, kFontHeight); }

// A missing entry, or one whose length or checksum does not match, gives an all-zero LOGFONT, so
// the page then shows an empty face name.
void ReadFont(const char* key, LOGFONT* out, const char* ini) {
  uint8_t bytes[kLogFontBytes] = {};
  if (GetPrivateProfileStruct("Font", key, bytes, sizeof bytes, ini)) LoadLogFont(bytes, out);
  else *out = LOGFONT();
}

void WriteFont(const char* key, const LOGFONT& font, const char* ini) {
  uint8_t bytes[kLogFontBytes] = {};
  StoreLogFont(font, bytes);
  WriteProfileStruct("Font", key, bytes, sizeof bytes, ini);
}

}  // namespace

// A font that already exists is left alone, so a second call with another height changes nothing.
// A window without a font leaves all fields but the height zero.
bool MakeFontOfHeight(CWnd* wnd, CFont& font, int height) {
  if (font.GetSafeHandle() != nullptr) return true;
  LOGFONT lf{};
  if (CFont* f = wnd->GetFont()) f->GetLogFont(&lf);
  lf.lfHeight = height;
  return font.CreateFontIndirect(&lf) != FALSE;
}

CString AttributeIniPath() {
  return CString(g_folders.Path(CDataFolders::kProgram)) + "/Attribute.ini";
}

// The bytes 01 and FF become "01FF00": their sum is 0x100, of which only the low byte 00 is kept.
// GetPrivateProfileStruct refuses the entry if this last byte is wrong.
BOOL WriteProfileStruct(const char* section, const char* key, const void* data, UINT size, const char* file) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::string text;
  unsigned sum = 0;
  char hex[3];
  for (UINT i = 0; i < size; ++i) {
    std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
    text += hex;
    sum += bytes[i];
  }
  std::snprintf(hex, sizeof hex, "%02X", sum & 0xFF);
  text += hex;
  return WritePrivateProfileString(section, key, text.c_str(), file);
}

// Spaces around the digits are allowed, signs and other characters are not: " 100 " gives 100,
// "10a" and "-10" give 0. "16" gives 16 for inches and 0 for the other units.
int PrecisionFromText(const char* text, int unit) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (*p == ' ') ++p;
  if (*p < '0' || *p > '9') return 0;
  long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Tested after each digit, so a long run of digits is refused before `value` can overflow.
    if (value > 32767) return 0;
  }
  while (*p == ' ') ++p;
  if (*p != '\0') return 0;
  for (long power = 1; power <= 10000; power *= 10)
    if (value == power) return static_cast<int>(value);
  // Inches may show fractions over any denominator.
  if (unit == kUnitInch && value >= 2) return static_cast<int>(value);
  return 0;
}

// ---- CAttrSheet

CAttrSheet::CAttrSheet(const char* caption, CWnd* parent) : CPropertySheet(caption, parent) {}

// The base call comes first because the tab control and the buttons must exist before they get a
// font and texts. FALSE tells the dialog not to set the focus itself.
BOOL CAttrSheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  MakeFont(this, m_font);
  if (m_font.GetSafeHandle() != nullptr) {
    SetFont(&m_font);
    GetTabControl()->SetFont(&m_font);
  }
  char tab[kTabTextBytes] = {};
  std::snprintf(tab, sizeof tab, "%s", AfxLoadText(kTabText).GetString());
  if (GetTabControl()->GetItemCount() > 0) GetTabControl()->SetItemText(0, tab);
  SetTitle(AfxLoadText(kTitle).GetString());
  // A font set on the sheet does not pass to its child windows, so each button is given it
  // separately.
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), ID_APPLY_NOW})
    if (CWnd* w = GetDlgItem(id); w != nullptr && m_font.GetSafeHandle() != nullptr) w->SetFont(&m_font);
  return FALSE;
}

// ---- CFontPage

IMPLEMENT_DYNAMIC(CFontPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CFontPage, CPropertyPage)
  ON_BN_CLICKED(CFontPage::kChooseSys, OnChooseSysFont)
  ON_BN_CLICKED(CFontPage::kChooseOut, OnChooseOutFont)
  ON_BN_CLICKED(CFontPage::MarkerForm::kLargeIcon, OnLargeIcon)
END_MESSAGE_MAP()

CFontPage::CFontPage() : CFontPage(g_unitSetting, g_elementFilter) {}
// Each of these two constructors sets just one of m_filter and m_marker; BackColor and
// SetBackColor rely on that and use m_filter unchecked when there is no marker.
CFontPage::CFontPage(CUnitSetting& units, CElementFilter& filter)
    : CPropertyPage(IDD), m_units(units), m_filter(&filter) {}
CFontPage::CFontPage(CUnitSetting& units, MarkerForm& marker)
    : CPropertyPage(MarkerForm::kTemplate), m_units(units), m_marker(&marker) {}

uint32_t CFontPage::BackColor() const { return m_marker ? m_marker->backColor : m_filter->GetBackColor(); }

void CFontPage::SetBackColor(uint32_t colour) {
  if (m_marker) m_marker->backColor = colour;
  else m_filter->SetBackColor(colour);
}

// The setting is written before the callback runs, so a callback that reads Main.ini finds the new
// value. The callback may be empty.
void CFontPage::OnLargeIcon() {
  if (m_marker == nullptr) return;
  const bool large = IsDlgButtonChecked(MarkerForm::kLargeIcon) == BST_CHECKED;
  WritePrivateProfileString("ToolBars", "LargeIcon", large ? "1" : "0", ProgramMainIni().GetString());
  if (m_marker->largeIcon) m_marker->largeIcon(large);
}

// Fonts, unit and precision are loaded from Attribute.ini and not from m_units; only the
// background is taken from the running program, through BackColor.
BOOL CFontPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  MakeFont(this, m_font);
  CFont* font = m_font.GetSafeHandle() != nullptr ? &m_font : nullptr;
  if (font) {
    SetFont(font);
    // TRUE asks for a redraw, and FALSE limits the message to direct children. Controls do not
    // copy the font, so it has to live in a member.
    SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE, FALSE);
  }
  const CString ini = AttributeIniPath();
  ReadFont("SysFont", &m_sysFont, ini.GetString());
  ReadFont("OutFont", &m_outFont, ini.GetString());
  SetDlgItemText(kSysFace, m_sysFont.lfFaceName);
  SetDlgItemText(kOutFace, m_outFont.lfFaceName);
  for (const TextRow& r : kUnitTexts) SetDlgItemText(r.id, AfxLoadText(r.text).GetString());

  char value[64] = {};
  GetPrivateProfileString("Unit", "Type", "", value, sizeof value, ini.GetString());
  // Stays in force when Type is missing or matches no row of kUnits.
  int checked = kCM;
  for (const UnitRow& u : kUnits)
    if (CString(value).CompareNoCase(u.type) == 0) checked = u.id;
  CheckRadioButton(kMM, kJog, checked);
  GetPrivateProfileString("Unit", "Precision", "", value, sizeof value, ini.GetString());
  // The stored text is shown unchecked; OnApply is where a bad one is refused.
  SetDlgItemText(kPrecision, value[0] != '\0' ? value : "1000");
  // Any colour other than pure white shows as black.
  CheckRadioButton(kBlack, kWhite, BackColor() == 0xFFFFFF ? kWhite : kBlack);
  if (m_marker)
    CheckDlgButton(MarkerForm::kLargeIcon,
                   GetPrivateProfileInt("ToolBars", "LargeIcon", 0, ProgramMainIni().GetString()) != 0 ? BST_CHECKED
                                                                                                       : BST_UNCHECKED);
  for (const TextRow& r : kOtherTexts) SetDlgItemText(r.id, AfxLoadText(r.text).GetString());
  return TRUE;
}

// Changes only the page's copy and its label; the file and the running program follow in OnApply.
// Cancel leaves both as they were.
void CFontPage::ChooseFont(LOGFONT& font, int label) {
  CFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
  if (dialog.DoModal() != IDOK) return;
  dialog.GetCurrentFont(&font);
  SetDlgItemText(label, font.lfFaceName);
}

void CFontPage::OnChooseSysFont() { ChooseFont(m_sysFont, kSysFace); }
void CFontPage::OnChooseOutFont() { ChooseFont(m_outFont, kOutFace); }

// The precision is checked against the newly chosen unit, not the current one: 16 passes with Inch
// checked and is refused with MM. After that check, each value is written to the file and handed
// to the running program.
BOOL CFontPage::OnApply() {
  // No unit checked counts as centimetres.
  int16_t unit = kUnitCM;
  const char* type = "CM";
  for (const UnitRow& u : kUnits) {
    if (IsDlgButtonChecked(u.id) == BST_CHECKED) unit = u.unit, type = u.type;
  }
  CString precision;
  if (CWnd* edit = GetDlgItem(kPrecision)) edit->GetWindowText(precision);
  // A resolution the display cannot use (empty, zero, no power of ten) would leave it
  // with no decimals to show: refused before anything is written.
  const int resolution = PrecisionFromText(precision.GetString(), unit);
  if (resolution == 0) {
    AfxMessageBox(AfxLoadText(kTextBadPrecision).GetString(), MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* edit = GetDlgItem(kPrecision)) edit->SetFocus();
    return FALSE;
  }

  const CString ini = AttributeIniPath();
  WriteFont("SysFont", m_sysFont, ini.GetString());
  WriteFont("OutFont", m_outFont, ini.GetString());
  if (m_sysFontTarget != nullptr) {
    // The old handle must go first, because a CFont can take a new one only when it holds none.
    // Remaking it in place keeps pointers to the CFont object valid.
    if (m_sysFontTarget->GetSafeHandle() != nullptr) m_sysFontTarget->DeleteObject();
    m_sysFontTarget->CreateFontIndirect(&m_sysFont);
  }
  {
    CPlotFont cache;
    cache.BuildFontFile(m_outFont);
    ++m_plotFontBuilds;
  }
  WritePrivateProfileString("Unit", "Type", type, ini.GetString());
  m_units.SetUnit(unit);
  // The text is stored as typed while the display gets the parsed number: "0100" goes to the file,
  // 100 to m_units.
  WritePrivateProfileString("Unit", "Precision", precision.GetString(), ini.GetString());
  m_units.SetResolution(resolution);
  const bool white = IsDlgButtonChecked(kWhite) == BST_CHECKED;
  // The stored flag is the reverse of `white`: "0" stands for white and "1" for black.
  WritePrivateProfileString("Line", "BackColor", white ? "0" : "1", ini.GetString());
  SetBackColor(white ? 0xFFFFFF : 0);
  return CPropertyPage::OnApply();
}
