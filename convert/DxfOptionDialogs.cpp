/*
 * Three modal dialogs that edit the import's option files. Each OnInitDialog sets the shared font,
 * loads its file into a member and spreads that over the controls; each OnOK gathers the controls
 * back into a settings block, writes it and closes the dialog. The small helpers below turn check
 * boxes, radio groups and number edits into stored values and back. The result of the write is not
 * looked at, so IDOK means that the input was taken, not that the file was saved.
 */
#include "convert/DxfOptionDialogs.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ui/Controls.h"
#include "platform/ui/DlgDefs.h"

// The caller must keep `font` alive as long as the dialog, since windows keep only the handle; the
// dialogs here pass their m_font member. If the font cannot be created, the dialog stays with its
// own.
void SetImportDialogFont(CWnd* dialog, CFont& font) {
  LOGFONT lf{};
  if (CFont* f = dialog->GetFont()) f->GetLogFont(&lf);
  lf.lfHeight = 13;
  if (!font.CreateFontIndirect(&lf)) return;
  dialog->SetFont(&font);
  // SetFont reaches only the dialog window, so the controls are told separately. TRUE asks them to
  // redraw, FALSE limits the message to direct children.
  dialog->SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE, FALSE);
}

namespace {

void ShowFloat(CWnd* dialog, int id, float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", double(value));
  dialog->SetDlgItemText(id, text);
}

// atof takes the leading number and ignores the rest, so "12mm" gives 12 and an empty edit 0.
float ReadFloat(const CWnd* dialog, int id) {
  CString text;
  dialog->GetDlgItemText(id, text);
  return float(std::atof(text.GetString()));
}

int16_t Checked(const CWnd* dialog, int id) { return dialog->IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }

// Only a flag of exactly 1 ticks the box; with any other value it is clear, and OK then stores 0.
void Check(CWnd* dialog, int id, int16_t flag) { dialog->CheckDlgButton(id, flag == 1 ? BST_CHECKED : BST_UNCHECKED); }

// The index of the checked radio from `first` to `last`; the last when none of the
// others is checked.
int16_t RadioIndex(const CWnd* dialog, int first, int last) {
  for (int id = first; id < last; ++id)
    if (dialog->IsDlgButtonChecked(id) == BST_CHECKED) return int16_t(id - first);
  return int16_t(last - first);
}

}  // namespace

// ---------------------------------------------------------------------------
// DXF file options.

IMPLEMENT_DYNAMIC(CDxfFileOptionDlg, CDialog)

BEGIN_MESSAGE_MAP(CDxfFileOptionDlg, CDialog)
  ON_BN_CLICKED(CDxfFileOptionDlg::kCustomNotch, OnCustomNotch)
  ON_BN_CLICKED(CDxfFileOptionDlg::kFixedAttributeHeight, OnFixedAttributeHeight)
  ON_BN_CLICKED(CDxfFileOptionDlg::kFixedInternalHeight, OnFixedInternalHeight)
END_MESSAGE_MAP()

CDxfFileOptionDlg::CDxfFileOptionDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The edits are only greyed: their text stays and OnOK still reads it, so a size survives while
// its option is off.
void CDxfFileOptionDlg::EnableBy(int check, std::initializer_list<int> edits) {
  const BOOL on = IsDlgButtonChecked(check) == BST_CHECKED ? TRUE : FALSE;
  for (int id : edits)
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(on);
}

void CDxfFileOptionDlg::OnCustomNotch() { EnableBy(kCustomNotch, {kNotchLength, kNotchWidth}); }
void CDxfFileOptionDlg::OnFixedAttributeHeight() { EnableBy(kFixedAttributeHeight, {kAttributeHeight}); }
void CDxfFileOptionDlg::OnFixedInternalHeight() { EnableBy(kFixedInternalHeight, {kInternalHeight}); }

BOOL CDxfFileOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetImportDialogFont(this, m_font);
  m_options = ReadDxfImportOptions();
  const DxfImportOptions& o = m_options;
  // The four radios have consecutive ids, so the shape is an offset: 2 checks control 2235. A
  // value outside 0 to 3 checks the first.
  CheckDlgButton(kNotchO + (o.notchShape >= 0 && o.notchShape <= 3 ? o.notchShape : 0), BST_CHECKED);
  Check(this, kNotchSquare, o.notchSquare);
  Check(this, kCustomNotch, o.customNotchSize);
  ShowFloat(this, kNotchLength, o.notchLength);
  ShowFloat(this, kNotchWidth, o.notchWidth);
  Check(this, kAttributeTexts, o.attributeTexts);
  Check(this, kFixedAttributeHeight, o.fixedAttributeHeight);
  ShowFloat(this, kAttributeHeight, o.attributeHeight);
  Check(this, kInternalTexts, o.internalTexts);
  Check(this, kFixedInternalHeight, o.fixedInternalHeight);
  ShowFloat(this, kInternalHeight, o.internalHeight);
  // The list index is the stored encoding, 0 or 1, so the order of the two items must stay. The
  // reset keeps them the only items.
  HWND encoding = ::GetDlgItem(m_hWnd, kEncoding);
  ::SendMessage(encoding, CB_RESETCONTENT, 0, 0);
  for (const char* item : {"ANSI", "UTF-8"}) ::SendMessage(encoding, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  ::SendMessage(encoding, CB_SETCURSEL, o.encoding == 1 ? 1 : 0, 0);
  // One arrow at one end for a value outside the five.
  CheckDlgButton(kGrainNone + (o.grainArrows >= 0 && o.grainArrows <= 4 ? o.grainArrows : 1), BST_CHECKED);
  ShowFloat(this, kDrillDiameter, o.drillDiameter);
  ShowFloat(this, kButtonDiameter, o.buttonDiameter);
  Check(this, kRearrange, o.rearrange);
  Check(this, kAlignSizes, o.alignSizes);
  // CheckDlgButton sends no click notification, so the handlers are called once by hand to bring
  // the edits in line with the loaded boxes.
  OnCustomNotch();
  OnFixedAttributeHeight();
  OnFixedInternalHeight();
  CenterWindow();
  return TRUE;
}

void CDxfFileOptionDlg::OnOK() {
  DxfImportOptions& o = m_options;
  o.notchShape = RadioIndex(this, kNotchO, kNotchU);
  o.notchSquare = Checked(this, kNotchSquare);
  o.customNotchSize = Checked(this, kCustomNotch);
  o.notchLength = ReadFloat(this, kNotchLength);
  o.notchWidth = ReadFloat(this, kNotchWidth);
  o.attributeTexts = Checked(this, kAttributeTexts);
  o.fixedAttributeHeight = Checked(this, kFixedAttributeHeight);
  o.attributeHeight = ReadFloat(this, kAttributeHeight);
  o.internalTexts = Checked(this, kInternalTexts);
  o.fixedInternalHeight = Checked(this, kFixedInternalHeight);
  o.internalHeight = ReadFloat(this, kInternalHeight);
  // With nothing selected CB_GETCURSEL returns -1, which is stored as 0.
  const LRESULT encoding = ::SendMessage(::GetDlgItem(m_hWnd, kEncoding), CB_GETCURSEL, 0, 0);
  o.encoding = int16_t(encoding == 1 ? 1 : 0);
  o.grainArrows = RadioIndex(this, kGrainNone, kGrainLast);
  o.drillDiameter = ReadFloat(this, kDrillDiameter);
  o.buttonDiameter = ReadFloat(this, kButtonDiameter);
  o.rearrange = Checked(this, kRearrange);
  o.alignSizes = Checked(this, kAlignSizes);
  WriteDxfImportOptions(o);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// DXF layers.

const int CDxfLayerSetDlg::kEdits[kDxfLayerCount] = {1008, 1009, 1010, 1070, 1071, 1013, 1014, 1015,
                                                     1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023,
                                                     1024, 1025, 1026, 1027, 1028, 1029, 1030};

IMPLEMENT_DYNAMIC(CDxfLayerSetDlg, CDialog)

CDxfLayerSetDlg::CDxfLayerSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDxfLayerSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetImportDialogFont(this, m_font);
  m_layers = ReadDxfLayerSet();
  for (int i = 0; i < kDxfLayerCount; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_layers.layers[i]);
    SetDlgItemText(kEdits[i], text);
  }
  CenterWindow();
  return TRUE;
}

void CDxfLayerSetDlg::OnOK() {
  // Collected in a local set, so that m_layers is unchanged when a slot is refused.
  DxfLayerSet read;
  for (int i = 0; i < kDxfLayerCount; ++i) {
    CString text;
    GetDlgItemText(kEdits[i], text);
    const int16_t value = int16_t(std::atoi(text.GetString()));
    // The group the slot belongs to: the DXF and AAMA slots, or the TIIP slots.
    const int first = i < kDxfAamaLayerCount ? 0 : kDxfAamaLayerCount;
    bool repeated = false;
    // Compares with the earlier slots of the same group only: a number may stand once in each
    // group. Text that is no number counts as 0, so two such slots in one group repeat each other.
    for (int j = first; j < i; ++j) repeated = repeated || read.layers[j] == value;
    if (text.IsEmpty() || repeated) {
      GotoDlgCtrl(GetDlgItem(kEdits[i]));
      return;
    }
    read.layers[i] = value;
  }
  m_layers = read;
  WriteDxfLayerSet(m_layers);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------------------
// File options.

namespace {

// The box of each word of the block, words 1 to 8.
struct FileOptionBox {
  int control;
  int word;
};
// Loading and saving both walk this table, so a new option needs just a row here and a word in the
// block.
constexpr FileOptionBox kFileOptionBoxes[] = {
    {2029, FileOptionsBlock::kPaBaseSizeOnly},  {2030, FileOptionsBlock::kPaNoIntersections},
    {2031, FileOptionsBlock::kPa3BaseSizeOnly}, {2032, FileOptionsBlock::kPa3NoIntersections},
    {2033, FileOptionsBlock::kDxfBaseSizeOnly}, {2034, FileOptionsBlock::kDxfNoIntersections},
    {2035, FileOptionsBlock::kPaNoOutlines},    {2036, FileOptionsBlock::kPa3NoOutlines},
};

}  // namespace

IMPLEMENT_DYNAMIC(CFileOptionDlg, CDialog)

CFileOptionDlg::CFileOptionDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CFileOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetImportDialogFont(this, m_font);
  m_block = ReadFileOptions();
  for (const FileOptionBox& box : kFileOptionBoxes)
    CheckDlgButton(box.control, m_block.words[box.word] != 0 ? BST_CHECKED : BST_UNCHECKED);
  CenterWindow();
  return TRUE;
}

void CFileOptionDlg::OnOK() {
  // The version is stamped here because the table covers only the option words; the block read may
  // have carried another one.
  m_block.words[FileOptionsBlock::kVersion] = FileOptionsBlock::kCurrentVersion;
  for (const FileOptionBox& box : kFileOptionBoxes) m_block.words[box.word] = Checked(this, box.control);
  WriteFileOptions(m_block);
  EndDialog(IDOK);
}
