/*
 * Loads three small groups of marker options into dialogs and stores them again on OK.
 * OnInitDialog fills the controls from a parameter file, or in CShowTypeDlg from the workspace,
 * and OnOK turns the controls back into values, writes them and closes the dialog. The font and
 * texts are set after CDialog::OnInitDialog, once the child controls exist. The free read and
 * write functions need no dialog, and the two files they handle share one layout, a float and a
 * 16-bit word.
 */
#include "markerdialogs/OptionDlgs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/DialogSetup.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/MoveParamDlg.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"

namespace {

std::string ParName(const char* name) { return std::string(g_folders.Path(CDataFolders::kPar)) + "/" + name; }

// A file of one float and one 16-bit word; false when missing or short.
bool ReadFloatAndWord(const char* name, float* value, int16_t* word) {
  // The float travels through the integer argument as its raw 32 bits, so it comes back bit for
  // bit, with no conversion to a whole number.
  int32_t bits = 0;
  int16_t w = 0;
  if (ReadWriteParFile(1, ParName(name).c_str(), &bits, 1, nullptr, 0, 0, &w, 1) != 0) return false;
  // The outputs are assigned only after a successful read, so a failed one leaves the caller's
  // values as they were.
  std::memcpy(value, &bits, sizeof bits);
  *word = w;
  return true;
}

bool WriteFloatAndWord(const char* name, float value, int16_t word) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return ReadWriteParFile(2, ParName(name).c_str(), &bits, 1, nullptr, 0, 0, &word, 1) == 0;
}

CString ItemText(CWnd* dialog, int id) {
  CString text;
  dialog->GetDlgItemText(id, text);
  return text;
}

}  // namespace

SRightButtonSettings ReadRightButtonSettings() {
  SRightButtonSettings s;
  if (!ReadFloatAndWord(CRightButtonDlg::kFile, &s.angle, &s.function)) s = SRightButtonSettings();
  return s;
}

bool WriteRightButtonSettings(const SRightButtonSettings& s) {
  return WriteFloatAndWord(CRightButtonDlg::kFile, s.angle, s.function);
}

SDistanceToolSettings ReadDistanceToolSettings() {
  SDistanceToolSettings s;
  if (!ReadFloatAndWord(CDistanceToolDlg::kFile, &s.width, &s.count)) s = SDistanceToolSettings();
  return s;
}

bool WriteDistanceToolSettings(const SDistanceToolSettings& s) {
  return WriteFloatAndWord(CDistanceToolDlg::kFile, s.width, s.count);
}

// `texts` holds `count` pairs of control id and text number. The font is a member because the
// controls keep using its handle after this call; a local one would be destroyed while they still
// draw with it.
void CMarkerOptionDlg::SetUpFontAndTexts(int caption, const int (*texts)[2], int count) {
  if (CreateDialogFont(m_font, 12)) {
    SetFont(&m_font);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) child->SetFont(&m_font);
  }
  SetWindowText(MarkerText(caption));
  for (int i = 0; i < count; ++i) SetDlgItemText(texts[i][0], MarkerText(texts[i][1]));
  SetDlgItemText(IDOK, MarkerText(901));
  SetDlgItemText(IDCANCEL, MarkerText(902));
}

// ---- right button

BOOL CRightButtonDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr int kTexts[][2] = {{kBack, 40492}, {kFlipH, 40493}, {kFlipV, 40494}, {kRotate, 40495}};
  SetUpFontAndTexts(40491, kTexts, 4);
  m_settings = ReadRightButtonSettings();
  const int f = m_settings.function;
  // Functions 0 and 1 share the kBack button. A stored value outside 0 to 4 gives 0 here and
  // leaves the group unchecked.
  const int checked = f == 0 || f == 1 ? kBack : f == 2 ? kFlipH : f == 3 ? kFlipV : f == 4 ? kRotate : 0;
  if (checked) CheckRadioButton(kBack, kRotate, checked);
  char text[64];
  std::snprintf(text, sizeof text, "%6.2f", static_cast<double>(m_settings.angle));
  SetDlgItemText(kAngle, text);
  CenterWindow();
  return TRUE;
}

void CRightButtonDlg::OnOK() {
  const int checked = GetCheckedRadioButton(kBack, kRotate);
  // Relies on the four button ids being consecutive: kFlipV gives 2122 - 2120 + 1 = 3. No checked
  // button gives 0, while a stored 0 shows as kBack and so is written back as 1.
  m_settings.function = static_cast<int16_t>(checked ? checked - kBack + 1 : 0);
  // Degrees as typed: an angle is no length.
  m_settings.angle = CUnitSetting::ParseFloat(ItemText(this, kAngle).GetString());
  WriteRightButtonSettings(m_settings);
  EndDialog(IDOK);
}

// ---- show type

BOOL CShowTypeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr int kTexts[][2] = {{kByStyle, 40516}, {kBySize, 40517}, {kBySet, 40518}};
  SetUpFontAndTexts(40512, kTexts, 3);
  const int type = m_workspace ? m_workspace->GetColourMode() : 0;
  // The reverse of the sum in OnOK: type 2 checks 1032 + 2 - 1 = 1033, kBySize. The range test
  // keeps the id inside the group.
  if (type >= 1 && type <= 3) CheckRadioButton(kByStyle, kBySet, kByStyle + type - 1);
  CenterWindow();
  return TRUE;
}

void CShowTypeDlg::OnOK() {
  const int checked = GetCheckedRadioButton(kByStyle, kBySet);
  // With no button checked (a stored type outside 1 to 3) the workspace keeps its own.
  if (checked && m_workspace) {
    const int16_t type = static_cast<int16_t>(checked - kByStyle + 1);
    // The running workspace takes the new type at once; the file keeps the same word for later
    // reads.
    m_workspace->SetDisplayOption(CMarkerWorkspace::kColourMode, type);
    int16_t word = type;
    ReadWriteParFile(2, ParName(CMarkerWorkspace::kShowTypeFile).c_str(), nullptr, 0, nullptr, 0, 0, &word, 1);
  }
  EndDialog(IDOK);
}

// ---- distance tool

BEGIN_MESSAGE_MAP(CDistanceToolDlg, CDialog)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDistanceToolDlg::CDistanceToolDlg(CWnd* parent) : CMarkerOptionDlg(kTemplate, parent) {}
// Defined here, where ImageList.h is included, because destroying the unique_ptr needs the
// complete CImageList, which the header only declares.
CDistanceToolDlg::~CDistanceToolDlg() = default;

BOOL CDistanceToolDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr int kTexts[][2] = {{1067, 40162}, {1068, 40163}};
  SetUpFontAndTexts(40161, kTexts, 2);
  // UDM_SETRANGE takes the upper limit in the low word and the lower in the high word, so this is
  // 1 to 10, the range OnOK accepts.
  SendDlgItemMessage(kSpin, UDM_SETRANGE, 0, MAKELPARAM(10, 1));
  m_settings = ReadDistanceToolSettings();
  char text[kLengthTextSize];
  std::snprintf(text, sizeof text, "%d", m_settings.count);
  SetDlgItemText(kCount, text);
  // A copy is converted for display, so m_settings.width stays in cm.
  float width = m_settings.width;
  g_unitSetting.Convert(2, &width);
  std::snprintf(text, sizeof text, "%4.2f", static_cast<double>(width));
  SetDlgItemText(kWidth, text);
  m_picture = LoadPicture(kPicture);
  CenterWindow();
  return TRUE;
}

void CDistanceToolDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  const auto& picture = m_picture;
  CDC* dc = CDC::FromHandle(item->hDC);
  // Other owner-drawn controls, a picture that did not load and a missing device context are left
  // undrawn.
  if (id != kPicture || !picture || !dc) return;
  const CRect cell(item->rcItem);
  dc->FillSolidRect(&cell, ::GetSysColor(COLOR_BTNFACE));
  const CSize size = picture->GetImageSize();
  // Half the spare space goes on each side: a 40 pixel image in a 100 pixel cell starts 30 pixels
  // in.
  picture->Draw(dc, 0, CPoint(cell.left + (cell.Width() - size.cx) / 2, cell.top + (cell.Height() - size.cy) / 2),
                ILD_TRANSPARENT);
}

void CDistanceToolDlg::OnOK() {
  // Values out of range are said, naming the range, not replaced unseen.
  const int count = CUnitSetting::ParseInteger(ItemText(this, kCount).GetString());
  // Tested as an int, before the cast to int16_t below could wrap a large number into the range.
  // Returning here keeps the dialog open with nothing written.
  if (count < 1 || count > 10) {
    RefuseTypedValue(this, kCount, kTextValueFromTo, "1", "10");
    return;
  }
  float width = 0;
  // Zero is accepted. The sign is tested only once the text has parsed, still in the unit the user
  // typed.
  if (!CUnitSetting::ParseFiniteNumber(ItemText(this, kWidth).GetString(), &width) || width < 0) {
    RefuseTypedValue(this, kWidth, kTextValueAtLeast, "0");
    return;
  }
  // Mode 1 undoes the mode 2 conversion of OnInitDialog, so the file holds cm whatever unit is
  // displayed.
  g_unitSetting.Convert(1, &width);
  m_settings.count = static_cast<int16_t>(count);
  m_settings.width = width;
  WriteDistanceToolSettings(m_settings);
  EndDialog(IDOK);
}
