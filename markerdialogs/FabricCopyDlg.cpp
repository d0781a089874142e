/*
 * Lists the marker's layers in use on pages of check boxes and collects the targets and the kind
 * of copy. Twenty boxes serve all pages, so m_nChecked holds the ticks of the whole list while the
 * boxes hold those of the current page. SavePage must therefore run before another page is shown
 * and before OnOK counts the targets. ShowPage does the reverse and fills the boxes from the list.
 */
#include "markerdialogs/FabricCopyDlg.h"

#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/DialogSetup.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/MessageBox.h"

namespace {

constexpr DialogText kTexts[] = {
    {CFabricCopyDlg::kCopy, 40251}, {CFabricCopyDlg::kMove, 40252},        {CFabricCopyDlg::kGroup, 40253},
    {CFabricCopyDlg::kCopiesLabel, 40255}, {CFabricCopyDlg::kAllSizes, 40254}, {IDOK, 901},
    {IDCANCEL, 902},
};
constexpr int kCaption = 40251;

}  // namespace

CFabricCopyDlg::CFabricCopyDlg(CMarkerFile* file, CWnd* parent)
    : CDialog(IDD, parent), m_file(file != nullptr ? file : GetMarkerFile()) {
  // -1 marks an unused entry; the member initialiser would leave 0.
  for (int16_t& n : m_nLayerNumber) n = -1;
}

BOOL CFabricCopyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpMarkerDialog(this, m_font, kFontHeight, kCaption, kTexts);
  for (int i = 0; i < kMaxFabrics; ++i) m_nChecked[i] = 0, m_nLayerNumber[i] = -1;
  m_nMode = 0;
  m_nPage = 1;
  m_nLayerCount = 0;
  for (int i = 0; i < m_file->GetLayerCount() && m_nLayerCount < kMaxFabrics; ++i) {
    const CMarkerLayer* layer = m_file->GetLayer(i);
    // Numbers count from 1 while GetLayer counts from 0, so ShowPage subtracts 1 again. With the
    // layers at indexes 0 and 2 in use the list starts 1, 3.
    if (layer != nullptr && layer->IsInUse()) m_nLayerNumber[m_nLayerCount++] = static_cast<int16_t>(i + 1);
  }
  // 20 layers fit on one page, 21 need two and 41 need three; the list stops at 50, so three pages
  // are enough.
  m_nPages = m_nLayerCount > 2 * kPageSize ? 3 : m_nLayerCount > kPageSize ? 2 : 1;
  ShowPage(1);
  const int shown = m_nPages > 1 ? SW_SHOW : SW_HIDE;
  GetDlgItem(kPrevious)->ShowWindow(shown);
  GetDlgItem(kNext)->ShowWindow(shown);
  UpdatePageButtons();
  SetDlgItemText(kCopies, "1");
  CheckRadioButton(kCopy, kMove, kCopy);
  ReleaseViewCaptures();
  CenterWindow();
  return TRUE;
}

void CFabricCopyDlg::ShowPage(int page) {
  m_nPage = page;
  const int first = (page - 1) * kPageSize;
  for (int i = 0; i < kPageSize; ++i) {
    CWnd* box = GetDlgItem(kBoxes[i]);
    const int entry = first + i;
    // On the last page the boxes past the list are hidden and also unticked, because SavePage
    // reads them like the others. With 45 layers page 3 starts at entry 40 and uses five boxes.
    if (entry >= m_nLayerCount) {
      box->SetWindowText("");
      CheckDlgButton(kBoxes[i], BST_UNCHECKED);
      box->EnableWindow(FALSE);
      box->ShowWindow(SW_HIDE);
      continue;
    }
    CString name;
    m_file->GetLayer(m_nLayerNumber[entry] - 1)->GetName(name);
    box->SetWindowText(name.GetString());
    box->ShowWindow(SW_SHOW);
    // A fabric is not its own target.
    const bool current = m_nLayerNumber[entry] == m_file->GetCurrentLayerNumber();
    box->EnableWindow(!current);
    CheckDlgButton(kBoxes[i], !current && m_nChecked[entry] == 1 ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CFabricCopyDlg::SavePage() {
  const int first = (m_nPage - 1) * kPageSize;
  // Page 3 covers entries 40 to 59, but the array ends at 49, hence the second condition.
  for (int i = 0; i < kPageSize && first + i < kMaxFabrics; ++i)
    m_nChecked[first + i] = IsDlgButtonChecked(kBoxes[i]) == BST_CHECKED ? 1 : 0;
}

void CFabricCopyDlg::UpdatePageButtons() {
  GetDlgItem(kPrevious)->EnableWindow(m_nPage > 1);
  GetDlgItem(kNext)->EnableWindow(m_nPage < m_nPages);
}

BOOL CFabricCopyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kPrevious:
    case kNext: {
      const int page = id == kPrevious ? m_nPage - 1 : m_nPage + 1;
      // The range is tested before saving, so a press past either end changes neither the page nor
      // the ticks.
      if (page >= 1 && page <= m_nPages) {
        SavePage();
        ShowPage(page);
      }
      UpdatePageButtons();
      return TRUE;
    }
    case kCopy:
      CheckDlgButton(kMove, BST_UNCHECKED);
      GetDlgItem(kAllSizes)->EnableWindow(TRUE);
      // The number of copies can be typed only while all sizes is unticked; the kAllSizes case
      // keeps the same rule.
      GetDlgItem(kCopies)->EnableWindow(IsDlgButtonChecked(kAllSizes) != BST_CHECKED);
      m_nMode = 0;
      return TRUE;
    case kMove:
      CheckDlgButton(kCopy, BST_UNCHECKED);
      // All sizes applies to copying alone, so a move unticks and disables it along with the
      // number of copies.
      CheckDlgButton(kAllSizes, BST_UNCHECKED);
      GetDlgItem(kAllSizes)->EnableWindow(FALSE);
      GetDlgItem(kCopies)->EnableWindow(FALSE);
      m_nMode = 1;
      return TRUE;
    case kAllSizes:
      GetDlgItem(kCopies)->EnableWindow(IsDlgButtonChecked(kAllSizes) != BST_CHECKED);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CFabricCopyDlg::OnOK() {
  SavePage();
  int checked = 0;
  // Counts over every page, not just the visible one. A move accepts one target at most; the
  // return without EndDialog keeps the dialog open to correct the ticks.
  for (int16_t c : m_nChecked) checked += c == 1 ? 1 : 0;
  if (m_nMode == 1 && checked > 1) {
    AfxMessageBox(MarkerText(kTextSeveralTargets).GetString(), MB_OK);
    return;
  }
  if (m_nMode == 0 && IsDlgButtonChecked(kAllSizes) == BST_CHECKED) m_nMode = 2;
  CString text;
  GetDlgItemText(kCopies, text);
  const int copies = CUnitSetting::ParseInteger(text.GetString());
  // A number of copies beyond a 16-bit count is said, not wrapped round unseen.
  if (copies < 0 || copies > 32767) {
    RefuseTypedValue(this, kCopies, kTextValueFromTo, "0", "32767");
    return;
  }
  m_nCopies = static_cast<int16_t>(copies);
  EndDialog(IDOK);
}
