/*
 * Loads stored option words over a set of defaults, shows them as check marks and, on OK, builds a
 * new set from the check marks and saves it. A table ties a word's index to its check box; the
 * notch direction and the cut order have no box there and are worked out from two pairs of buttons
 * kept opposite to each other. The click handlers change the buttons alone; m_options is replaced
 * after the file has been written.
 */
#include "layout/CutPlotOptionDlg.h"

#include <vector>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/DialogFont.h"

namespace {

constexpr int32_t kTextSaveFailed = 23203;
constexpr int32_t kTextFabric = 33318, kTextCount = 840;

}  // namespace

std::string CutPlotOptionsPath() {
  char path[kPathBufferSize] = {};
  BuildFilePath("$$14503", g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

CutPlotOptions DefaultCutPlotOptions() {
  CutPlotOptions options;
  options.fill(1);
  for (int i : {13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 31, 32}) options[static_cast<size_t>(i)] = 0;
  return options;
}

// The defaults go in before the path is tested, so the caller has a full set even when this
// returns false. A file of 10 bytes replaces words 0 to 4 and still counts as read.
bool ReadCutPlotOptions(const char* path, CutPlotOptions* out) {
  *out = DefaultCutPlotOptions();
  std::vector<uint8_t> bytes;
  if (path == nullptr || !ReadWholeFile(path, bytes, false)) return false;
  CByteReader r(bytes);
  for (int16_t& word : *out) {
    int16_t value = 0;
    if (!r.ReadI16(value, "option")) break;
    word = value;
  }
  return true;
}

bool WriteCutPlotOptions(const char* path, const CutPlotOptions& options) {
  CByteWriter w(CutPlotOption::kCount * 2);
  for (int16_t word : options) w.WriteI16(word);
  return path != nullptr && SaveBytes(path, w);
}

// The index is the word's place in the file, the value its control id, so moving an entry changes
// what saved files mean. Words 18 and 19 hold 0 because OnOK derives them from the button pairs.
const std::array<int, CutPlotOption::kCount> CCutPlotOptionDlg::kWordControls = {
    2396, 2397, 2398, 2399, 2400, 2401, 2411, 2405, 2406, 2407,  // 0-9
    2408, 2409, 2410, 2402, 2403, 2420, 2419, 2404, 0,    0,     // 10-19
    2412, 2421, 2422, 2423, 2430, 2425, 2426, 2427, 2428, 2429,  // 20-29
    2431, 2432, 2433, 0,    0,    0,    0,    0,    0,    0,     // 30-39
};

IMPLEMENT_DYNAMIC(CCutPlotOptionDlg, CDialog)

BEGIN_MESSAGE_MAP(CCutPlotOptionDlg, CDialog)
  ON_BN_CLICKED(CCutPlotOptionDlg::kCutSeam, OnCutSeam)
  ON_BN_CLICKED(CCutPlotOptionDlg::kCutNet, OnCutNet)
  ON_BN_CLICKED(CCutPlotOptionDlg::kCutSpecified, OnCutSpecified)
  ON_BN_CLICKED(CCutPlotOptionDlg::kPieceByPiece, OnPieceByPiece)
  ON_BN_CLICKED(CCutPlotOptionDlg::kPageByPage, OnPageByPage)
  ON_BN_CLICKED(CCutPlotOptionDlg::kInwards, OnInwards)
  ON_BN_CLICKED(CCutPlotOptionDlg::kOutwards, OnOutwards)
END_MESSAGE_MAP()

CCutPlotOptionDlg::CCutPlotOptionDlg(CWnd* parent) : CDialog(IDD, parent) {}

bool CCutPlotOptionDlg::Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

void CCutPlotOptionDlg::Enable(int id, bool on) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

BOOL CCutPlotOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetLayoutDialogFont(this, m_font, -12);
  // A missing file is not reported: the defaults stand.
  ReadCutPlotOptions(CutPlotOptionsPath().c_str(), &m_options);
  for (int i = 0; i < CutPlotOption::kCount; ++i) {
    const int id = kWordControls[static_cast<size_t>(i)];
    if (id != 0) CheckDlgButton(id, m_options[static_cast<size_t>(i)] != 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  const bool inwards = m_options[CutPlotOption::kNotchInwards] != 0;
  CheckDlgButton(kInwards, inwards ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kOutwards, inwards ? BST_UNCHECKED : BST_CHECKED);
  // Cut orders 0 and 1 both show as page by page, so one button of the pair is set even when
  // nothing is to be cut.
  const bool pieceByPiece = m_options[CutPlotOption::kCutOrder] == 2;
  CheckDlgButton(kPieceByPiece, pieceByPiece ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kPageByPage, pieceByPiece ? BST_UNCHECKED : BST_CHECKED);
  Enable(kCutSeamNotches, m_options[13] != 0);
  Enable(kCutNetNotches, m_options[15] != 0);
  const bool cutting = m_options[13] != 0 || m_options[15] != 0 || m_options[17] != 0;
  for (int id : {kPieceByPiece, kPageByPage, kInwards, kOutwards}) Enable(id, cutting);
  Relabel();
  return TRUE;
}

void CCutPlotOptionDlg::Relabel() {
  // The template carries the single texts; the quantity box joins two.
  const CString label = AfxLoadText(kTextFabric) + "/" + AfxLoadText(kTextCount);
  SetDlgItemText(kQuantity, label.GetString());
}

// One checked cut box is enough to enable both pairs. Disabling leaves their check marks alone, so
// the earlier choice is back when cutting is switched on again.
void CCutPlotOptionDlg::ApplyRadioRule() {
  const bool cutting = Checked(kCutSeam) || Checked(kCutNet) || Checked(kCutSpecified);
  for (int id : {kPieceByPiece, kPageByPage, kInwards, kOutwards}) Enable(id, cutting);
}

void CCutPlotOptionDlg::OnCutSeam() {
  Enable(kCutSeamNotches, Checked(kCutSeam));
  ApplyRadioRule();
}

void CCutPlotOptionDlg::OnCutNet() {
  Enable(kCutNetNotches, Checked(kCutNet));
  ApplyRadioRule();
}

void CCutPlotOptionDlg::OnCutSpecified() { ApplyRadioRule(); }

// The partner gets the opposite of the clicked button, so one of the two stays set even if the
// click cleared it; the next three handlers do the same.
void CCutPlotOptionDlg::OnPieceByPiece() { CheckDlgButton(kPageByPage, Checked(kPieceByPiece) ? BST_UNCHECKED : BST_CHECKED); }
void CCutPlotOptionDlg::OnPageByPage() { CheckDlgButton(kPieceByPiece, Checked(kPageByPage) ? BST_UNCHECKED : BST_CHECKED); }
void CCutPlotOptionDlg::OnInwards() { CheckDlgButton(kOutwards, Checked(kInwards) ? BST_UNCHECKED : BST_CHECKED); }
void CCutPlotOptionDlg::OnOutwards() { CheckDlgButton(kInwards, Checked(kOutwards) ? BST_UNCHECKED : BST_CHECKED); }

void CCutPlotOptionDlg::OnOK() {
  CutPlotOptions options{};
  for (int i = 0; i < CutPlotOption::kCount; ++i) {
    const int id = kWordControls[static_cast<size_t>(i)];
    if (id != 0) options[static_cast<size_t>(i)] = Checked(id) ? 1 : 0;
  }
  options[CutPlotOption::kNotchInwards] = Checked(kInwards) ? 1 : 0;
  const bool cutting = Checked(kCutSeam) || Checked(kCutNet) || Checked(kCutSpecified);
  // With kCutNet checked this gives 1 for page by page and 2 for piece by piece; with the three
  // cut boxes clear it gives 0 whatever the pair shows.
  options[CutPlotOption::kCutOrder] = cutting ? (Checked(kPageByPage) ? 1 : 2) : 0;
  // The write comes before m_options is replaced and the base class closes the dialog, so a
  // failure leaves both as they were and OK can be pressed again.
  if (!WriteCutPlotOptions(CutPlotOptionsPath().c_str(), options)) {
    AfxMessageBox(AfxLoadText(kTextSaveFailed).GetString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_options = options;
  CDialog::OnOK();
}
