/*
 * Shows and edits the record of the device manager's current plotter. One table ties each number
 * edit to its field: ShowRecord walks it to fill the edits, OnOK walks it to read them back. The
 * current plotter in g_devManager is the shared state, and choosing another in the list switches
 * it at once, without waiting for OK. Values typed for the plotter left behind are replaced by the
 * new record's. SetCloth and the font have to be given before the dialog opens, because
 * OnInitDialog acts on them.
 */
#include "shell/PlotterSettingDlg.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "devices/DevManager.h"
#include "devices/Plotter.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/DialogFont.h"
#include "shell/FileDialogLayout.h"

namespace {

// "... must be greater than 0.", after the value's name.
constexpr int32_t kTextNotPositive = 33300;

// One number edit and the record field behind it. The member pointer lets the same loops serve
// every field, so a new value needs only a row here. The label text is used in the message that
// refuses a value.
struct FieldRow {
  int control;
  float CPlotter::*field;
  int32_t label;    // text of the value's label
  bool positive;    // the layout divides by it
};

constexpr FieldRow kFields[] = {
    {CPlotterSettingDlg::kScale, &CPlotter::m_scale, 50603, true},
    {CPlotterSettingDlg::kPaperX, &CPlotter::m_paperOffsetX, 50610, false},
    {CPlotterSettingDlg::kPenY, &CPlotter::m_penOffsetY, 50611, false},
    {CPlotterSettingDlg::kClothLength, &CPlotter::m_clothLength, 50606, true},
    {CPlotterSettingDlg::kClothWidth, &CPlotter::m_clothWidth, 50607, true},
    {CPlotterSettingDlg::kPaperLength, &CPlotter::m_paperLength, 50604, true},
    {CPlotterSettingDlg::kPaperWidth, &CPlotter::m_paperWidth, 50605, true},
    {CPlotterSettingDlg::kOverstep, &CPlotter::m_overstep, 50035, false},
    {CPlotterSettingDlg::kCutLength, &CPlotter::m_cutLength, 50036, false},
    {CPlotterSettingDlg::kLinkLength, &CPlotter::m_linkLength, 50037, false},
};

}  // namespace

IMPLEMENT_DYNAMIC(CPlotterSettingDlg, CDialog)

BEGIN_MESSAGE_MAP(CPlotterSettingDlg, CDialog)
  ON_CBN_SELCHANGE(CPlotterSettingDlg::kPlotters, OnPlotterChange)
  ON_BN_CLICKED(CPlotterSettingDlg::kTrueType, OnTrueType)
  ON_BN_CLICKED(CPlotterSettingDlg::kVector, OnVector)
END_MESSAGE_MAP()

CPlotterSettingDlg::CPlotterSettingDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CPlotterSettingDlg::SetCloth(float length, float width) {
  m_haveCloth = true;
  m_clothLength = length;
  m_clothWidth = width;
}

BOOL CPlotterSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_ownFont != nullptr) {
    SetFontOnChildren(this, m_ownFont);
  } else {
    SetLayoutDialogFont(this, m_font, -12);
  }
  // The configuration is loaded before the list and the edits are filled, since both are taken
  // from g_devManager.
  g_devManager.SelectPlotterKind(0);
  g_devManager.LoadDeviceFile();
  HWND list = ::GetDlgItem(m_hWnd, kPlotters);
  ::SendMessage(list, CB_RESETCONTENT, 0, 0);
  if (m_haveCloth) {
    // The marker's cloth is not the user's to change; the scale is not set here.
    for (int id : {kClothLength, kClothWidth})
      if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(FALSE);
    // The cast gives both ids the type int; a braced list of an enum value and an int has no
    // common type for the loop to deduce.
    for (int id : {int(kScale), kScaleLabel})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  }
  for (int i = 0; i < g_devManager.GetUserPlotterCount(); ++i) {
    // A name without a record ends the list there, nothing shown.
    if (g_devManager.GetUserPlotter(i) == nullptr) return FALSE;
    ::SendMessage(list, CB_ADDSTRING, 0,
                  reinterpret_cast<LPARAM>(g_devManager.m_userPlotters[static_cast<size_t>(i)].GetString()));
  }
  if (const CPlotter* plotter = g_devManager.GetCurrentPlotter()) ShowRecord(*plotter);
  return TRUE;
}

void CPlotterSettingDlg::ShowRecord(const CPlotter& plotter) {
  // OnOK reads this name back to find the record that takes the edits.
  SetDlgItemText(kPlotters, plotter.m_name.GetString());
  char text[64];
  for (const FieldRow& row : kFields) {
    float value = plotter.*row.field;
    // The marker's cloth replaces only what is shown; the record keeps its own until OK.
    if (m_haveCloth && row.control == kClothLength) value = m_clothLength;
    if (m_haveCloth && row.control == kClothWidth) value = m_clothWidth;
    // OnOK reads this text back, so two decimals are what gets stored: 0.126 shows as 0.13 and is
    // saved so, even when the edit is left alone. The longest float takes 43 characters here,
    // which fits the buffer.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    SetDlgItemText(row.control, text);
  }
  // A plotter that cuts with its pen has no knife values to set.
  const bool knife = !(plotter.m_cmdSelectPen == plotter.m_cmdSelectKnife);
  // A disabled edit still holds the record's value, and OnOK writes that back.
  for (int id : {kOverstep, kCutLength, kLinkLength})
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(knife ? TRUE : FALSE);
  CheckDlgButton(kVector, plotter.m_fontKind != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kTrueType, plotter.m_fontKind != 0 ? BST_UNCHECKED : BST_CHECKED);
}

void CPlotterSettingDlg::OnPlotterChange() {
  HWND list = ::GetDlgItem(m_hWnd, kPlotters);
  // CB_GETCURSEL gives -1 when nothing is selected; the edits then stay as they are.
  const auto at = static_cast<int>(::SendMessage(list, CB_GETCURSEL, 0, 0));
  if (at < 0) return;
  const auto length = static_cast<int>(::SendMessage(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0));
  if (length < 0) return;
  // The reported length leaves out the terminator that CB_GETLBTEXT writes, hence the extra byte.
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
  g_devManager.SetCurrentPlotter(text.data());
  if (const CPlotter* plotter = g_devManager.GetCurrentPlotter()) ShowRecord(*plotter);
}

// Each of the two handlers sets both buttons, so one is checked and the other is not, as OnOK
// expects when it looks at kTrueType alone.
void CPlotterSettingDlg::OnTrueType() {
  CheckDlgButton(kTrueType, BST_CHECKED);
  CheckDlgButton(kVector, BST_UNCHECKED);
}

void CPlotterSettingDlg::OnVector() {
  CheckDlgButton(kVector, BST_CHECKED);
  CheckDlgButton(kTrueType, BST_UNCHECKED);
}

void CPlotterSettingDlg::OnOK() {
  CString name;
  GetDlgItemText(kPlotters, name);
  g_devManager.SetCurrentPlotter(name.GetString());
  CPlotter* plotter = g_devManager.GetCurrentPlotter();
  if (plotter == nullptr) return;
  // Every value read first: the record changes only when all of them can be taken.
  float values[std::size(kFields)] = {};
  for (size_t i = 0; i < std::size(kFields); ++i) {
    CString text;
    GetDlgItemText(kFields[i].control, text);
    // Text that is not a number reads as 0: refused below for a positive field, stored as 0 for
    // the others. Hidden and disabled edits are read as well.
    values[i] = static_cast<float>(std::atof(text.GetString()));
    // The handed-in cloth is the marker's as it is, an empty one too.
    const bool handedIn = m_haveCloth && (kFields[i].control == kClothLength || kFields[i].control == kClothWidth);
    if (handedIn) values[i] = kFields[i].control == kClothLength ? m_clothLength : m_clothWidth;
    // Written as "not above 0" rather than "0 or less" so that a NaN, which atof accepts as "nan",
    // is refused too.
    if (kFields[i].positive && !handedIn && !(values[i] > 0.0f)) {
      CString label = AfxLoadText(kFields[i].label);
      while (!label.IsEmpty() && label[label.GetLength() - 1] == ':') label = label.Left(label.GetLength() - 1);
      const CString message = label + " " + AfxLoadText(kTextNotPositive);
      AfxMessageBox(message.GetString(), MB_OK | MB_ICONEXCLAMATION);
      if (CWnd* edit = GetDlgItem(kFields[i].control)) edit->SetFocus();
      return;
    }
  }
  // Reached only when no row was refused, so a record never takes part of the edits.
  for (size_t i = 0; i < std::size(kFields); ++i) plotter->*kFields[i].field = values[i];
  plotter->m_fontKind = IsDlgButtonChecked(kTrueType) == BST_CHECKED ? 0 : 1;
  // Its own message says when the configuration could not be saved.
  g_devManager.SaveDeviceFile();
  CDialog::OnOK();
}
