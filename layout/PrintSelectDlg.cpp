/*
 * Asks for a print scale in two dialogs and keeps each answer in a parameter file of its own.
 * OnInitDialog loads the stored selection into the members and controls, and the option buttons
 * then just enable or disable the scale edits. OnOK reads the controls back and checks the scale
 * that the chosen mode uses. Only when it passes are the members set, the file written and the
 * dialog closed, so a refused or cancelled answer leaves the stored one alone. Both dialogs share
 * the helpers for reading, checking and storing, with a count of one or two scales.
 */
#include "layout/PrintSelectDlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/UnitSetting.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/DialogFont.h"

namespace {

constexpr int32_t kTextScale = 50603;        // "Scale:"
constexpr int32_t kTextNotPositive = 33300;  // "... must be greater than 0."
constexpr int32_t kTextNoNumber = 23253;     // "%s: \"%s\" is no number."

std::string ParPath(const char* name) {
  char path[kPathBufferSize] = {};
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

// Two decimals, so 0.5 shows as "0.50". A finite scale takes at least four characters, so the
// width of 4 adds no leading blanks.
void ShowScale(CDialog& dialog, int id, float scale) {
  char text[64];
  std::snprintf(text, sizeof text, "%4.2f", static_cast<double>(scale));
  dialog.SetDlgItemText(id, text);
}

// The scale typed; NaN when the text is no finite number ("12,5", "abc", "inf").
float ReadScale(CDialog& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  // NaN is what remains when the parse stores no number. ScaleTaken uses it to tell unreadable
  // text from a typed 0 or negative scale.
  float scale = std::nanf("");
  CUnitSetting::ParseFiniteNumber(text.GetString(), &scale);
  return scale;
}

// False, with the user told and the edit given the focus, for a scale that is no
// number or not above 0.
bool ScaleTaken(CDialog& dialog, int id, float scale) {
  // NaN compares false with everything, so this one test sends both unreadable text and numbers of
  // 0 or less on to the message.
  if (scale > 0.0f) return true;
  // The label text ends in a colon; "Scale:" becomes "Scale" so that it can stand inside either
  // message.
  CString label = AfxLoadText(kTextScale);
  while (!label.IsEmpty() && label[label.GetLength() - 1] == ':') label = label.Left(label.GetLength() - 1);
  CString message = label + " " + AfxLoadText(kTextNotPositive);
  // The typed text is fetched again because the NaN no longer tells what was entered. The loaded
  // format has to take two strings, the label and then the text; a long entry is cut to fit the
  // buffer.
  if (std::isnan(scale)) {
    CString typed;
    dialog.GetDlgItemText(id, typed);
    char text[512];
    std::snprintf(text, sizeof text, AfxLoadText(kTextNoNumber).GetString(), label.GetString(), typed.GetString());
    message = text;
  }
  AfxMessageBox(message.GetString(), MB_OK | MB_ICONEXCLAMATION);
  if (CWnd* edit = dialog.GetDlgItem(id)) edit->SetFocus();
  return false;
}

void EnableItem(CDialog& dialog, int id, bool on) {
  if (CWnd* item = dialog.GetDlgItem(id)) item->EnableWindow(on ? TRUE : FALSE);
}

}  // namespace

std::string PrintSelectPath() { return ParPath("$$PringSelect"); }
std::string PrintSelectGPath() { return ParPath("$$PringSelectG"); }

// The result is reset before anything can fail, so a caller may ignore the return value and still
// get usable defaults. `scales` must not exceed 2, the size of both arrays.
bool ReadPrintSelection(const char* path, int scales, PrintSelection* out) {
  *out = PrintSelection{};
  int32_t ints[2] = {};
  int16_t mode = 0;
  // The first argument gives the direction: -1 reads here, 0 writes in WritePrintSelection. The
  // counts of both calls have to stay alike.
  if (path == nullptr || ReadWriteParFile(-1, path, ints, static_cast<int16_t>(scales), nullptr, 0, 0, &mode, 1) != 0)
    return false;
  // The file's 32-bit integer slots carry the bits of the floats, not rounded numbers: 1.0 is held
  // as 1065353216. A plain conversion would lose the fraction and misread existing files.
  for (int i = 0; i < scales; ++i) std::memcpy(&out->scales[i], &ints[i], sizeof(float));
  out->mode = mode;
  return true;
}

bool WritePrintSelection(const char* path, int scales, const PrintSelection& selection) {
  int32_t ints[2] = {};
  for (int i = 0; i < scales; ++i) std::memcpy(&ints[i], &selection.scales[i], sizeof(float));
  int16_t mode = selection.mode;
  return path != nullptr && ReadWriteParFile(0, path, ints, static_cast<int16_t>(scales), nullptr, 0, 0, &mode, 1) == 0;
}

// ---- the layout's print scale

IMPLEMENT_DYNAMIC(CPrintSelectDlg, CDialog)

BEGIN_MESSAGE_MAP(CPrintSelectDlg, CDialog)
  ON_BN_CLICKED(CPrintSelectDlg::kFit, OnFit)
  ON_BN_CLICKED(CPrintSelectDlg::kAtScale, OnAtScale)
END_MESSAGE_MAP()

CPrintSelectDlg::CPrintSelectDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CPrintSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetLayoutDialogFont(this, m_font, 13);
  PrintSelection stored;
  ReadPrintSelection(PrintSelectPath().c_str(), 1, &stored);
  m_mode = stored.mode;
  m_scale = stored.scales[0];
  ShowScale(*this, kScale, m_scale);
  // Any stored mode other than 0 selects the scale button, while OnOK writes only 0 or 1.
  CheckDlgButton(kFit, m_mode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kAtScale, m_mode == 0 ? BST_UNCHECKED : BST_CHECKED);
  EnableItem(*this, kScale, m_mode != 0);
  return TRUE;
}

// The edit is disabled but keeps its text, which OnOK still reads.
void CPrintSelectDlg::OnFit() { EnableItem(*this, kScale, false); }
void CPrintSelectDlg::OnAtScale() { EnableItem(*this, kScale, true); }

void CPrintSelectDlg::OnOK() {
  const int16_t mode = IsDlgButtonChecked(kAtScale) == BST_CHECKED ? 1 : 0;
  // Read whatever the mode: a scale typed while fitting is kept too.
  const float scale = ReadScale(*this, kScale);
  // Only printing at scale needs a valid number; when fitting, the disabled edit cannot keep the
  // dialog open.
  if (mode == 1 && !ScaleTaken(*this, kScale, scale)) return;
  m_mode = mode;
  m_scale = scale;
  PrintSelection selection;
  selection.mode = mode;
  selection.scales[0] = scale;
  WritePrintSelection(PrintSelectPath().c_str(), 1, selection);
  CDialog::OnOK();
}

// ---- the grading print's scale

IMPLEMENT_DYNAMIC(CPrintSelectGDlg, CDialog)

BEGIN_MESSAGE_MAP(CPrintSelectGDlg, CDialog)
  ON_BN_CLICKED(CPrintSelectGDlg::kMode0, OnMode0)
  ON_BN_CLICKED(CPrintSelectGDlg::kMode1, OnMode1)
  ON_BN_CLICKED(CPrintSelectGDlg::kMode2, OnMode2)
END_MESSAGE_MAP()

CPrintSelectGDlg::CPrintSelectGDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CPrintSelectGDlg::ShowMode(int16_t mode) {
  EnableItem(*this, kScale1, mode == 1);
  EnableItem(*this, kScale2, mode == 2);
}

BOOL CPrintSelectGDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetLayoutDialogFont(this, m_font, 13);
  PrintSelection stored;
  ReadPrintSelection(PrintSelectGPath().c_str(), 2, &stored);
  // A mode outside 0 to 2 has no button and would leave all three unchecked; a stored 7 opens as
  // mode 0.
  m_mode = stored.mode >= 0 && stored.mode <= 2 ? stored.mode : 0;
  m_scale1 = stored.scales[0];
  m_scale2 = stored.scales[1];
  ShowScale(*this, kScale1, m_scale1);
  ShowScale(*this, kScale2, m_scale2);
  CheckDlgButton(kMode0, m_mode == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kMode1, m_mode == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kMode2, m_mode == 2 ? BST_CHECKED : BST_UNCHECKED);
  ShowMode(m_mode);
  return TRUE;
}

void CPrintSelectGDlg::OnOK() {
  // Mode 0 is also the answer when no button is checked.
  const int16_t mode = IsDlgButtonChecked(kMode1) == BST_CHECKED   ? 1
                       : IsDlgButtonChecked(kMode2) == BST_CHECKED ? 2
                                                                   : 0;
  const float scale1 = ReadScale(*this, kScale1), scale2 = ReadScale(*this, kScale2);
  // Only the chosen mode's edit is checked: mode 1 with 0.5 in the first edit passes even if the
  // second holds 0.
  if (mode == 1 && !ScaleTaken(*this, kScale1, scale1)) return;
  if (mode == 2 && !ScaleTaken(*this, kScale2, scale2)) return;
  m_mode = mode;
  m_scale1 = scale1;
  m_scale2 = scale2;
  PrintSelection selection;
  selection.mode = mode;
  selection.scales[0] = scale1;
  selection.scales[1] = scale2;
  WritePrintSelection(PrintSelectGPath().c_str(), 2, selection);
  CDialog::OnOK();
}
