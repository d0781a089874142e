// The part information sheet dialog and its table; see PartInfoSheetDlg.h. The
// printing is in PartInfoPrint.cpp.
#include "dialogs/partinfo/PartInfoSheetDlg.h"

#include <algorithm>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/StreamIO.h"
#include "dialogs/partinfo/PartInfoDlg.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Print.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Eleven edges bound ten columns: column c runs from edge c to edge c + 1, so column 1 is 123 to
// 205. The labels here and the values in PaintSheetRows follow the same column order and must
// change together.
constexpr int kSheetEdges[] = {0, 123, 205, 328, 410, 492, 574, 656, 738, 820, 943};
constexpr int kSheetLabels[] = {38215, 38201, 38216, 38217, 38218, 38219, 38220, 38221, 38222, 823};
constexpr int kTextSaveFailed = 32200;
// PrintSheet prints every page once, so the chooser offers no page range or selection and leaves
// copies to the driver.
constexpr DWORD kPrintFlags = PD_NOPAGENUMS | PD_NOSELECTION | PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIES;

}  // namespace

// Compares an upper-case copy of the last four characters, so "a.Pin" comes back unchanged while
// "a.txt" becomes "a.txt.pin".
CString WithPinExtension(const CString& name) {
  CString tail = name.Right(4);
  tail.MakeUpper();
  return tail == ".PIN" ? name : name + ".pin";
}

// ---------------------------------------------------------------------------
// CPartInfoSheetTable

void CPartInfoSheetTable::PaintSheetRows(CDC& dc) {
  // Without a sheet the strings stay empty and the labels are still drawn over empty cells.
  CString values[10];
  if (m_sheet != nullptr) {
    values[0] = m_sheet->m_name;
    values[1] = Factor(m_sheet->m_factor);
    values[2] = Area(m_sheet->m_secondTotal);
    values[3] = Area(m_sheet->m_mainTotal);
    values[4] = Area(m_sheet->m_weightedSecondTotal);
    values[5] = Area(m_sheet->m_weightedMainTotal);
    values[6] = Length(m_sheet->m_totalLength);
    values[7] = m_sheet->m_secondText;
    values[8].Format("%d", m_sheet->m_pieceCount);
    values[9] = m_sheet->m_remark;
  }
  for (int c = 0; c < 10; ++c) {
    FramedText(dc, CRect(kSheetEdges[c], 0, kSheetEdges[c + 1], 24), AfxLoadText(kSheetLabels[c]));
    FramedText(dc, CRect(kSheetEdges[c], 24, kSheetEdges[c + 1], 48), values[c]);
  }
}

// True means the click is dealt with here; a click outside the three editable cells gives false.
bool CPartInfoSheetTable::SheetRowsClick(CPoint point) {
  if (m_sheet == nullptr) return true;  // nothing to edit anywhere
  for (int16_t target : {kEditSheetFactor, kEditSheetText, kEditSheetRemark}) {
    if (TargetRect(target).PtInRect(point)) {
      BeginCellEdit(target);
      return true;
    }
  }
  return false;
}

void CPartInfoSheetTable::ShowGroup() {
  CPartInfoGroup* group = nullptr;
  if (m_sheet != nullptr) {
    // A number past the end or below 0 falls back to the first group: 3 with three groups becomes
    // 0. On an empty sheet Group(0) is null and the view is reset to no group.
    if (m_groupNumber >= m_sheet->GroupCount() || m_groupNumber < 0) m_groupNumber = 0;
    group = m_sheet->Group(m_groupNumber);
  }
  if (group == nullptr) m_groupNumber = 0;
  ResetView(group);
}

void CPartInfoSheetTable::Recalculate() {
  EndCellEdit();
  if (m_sheet == nullptr) return;
  // The groups go first because the sheet's totals are taken from the groups' totals as they
  // stand.
  for (const auto& group : m_sheet->m_groups)
    if (group) group->Total(false);
  m_sheet->Total();
  Repaint(CRect(0, 0, kWidth, kHeight));
}

void CPartInfoSheetTable::OnMenuCommand(UINT command) {
  if (m_sheet == nullptr || m_group == nullptr) return;
  if (command == kCmdDeleteGroup) {
    m_sheet->m_groups.erase(m_sheet->m_groups.begin() + m_groupNumber);
    // Deleting number 2 shows number 1; deleting number 0 shows the group that moved up into its
    // place, or nothing if none is left.
    m_groupNumber = std::max(0, m_groupNumber - 1);
    // The pointer now refers to a destroyed group, and Recalculate ends the cell edit and repaints
    // before ShowGroup sets a new one.
    m_group = nullptr;
    Recalculate();
    ShowGroup();
    return;
  }
  if (command == kCmdOrderGroups) {
    if (m_sheet->GroupCount() == 0) return;
    std::vector<CString> names;
    // A null group still gets an empty name, so that list positions equal group indices.
    for (const auto& group : m_sheet->m_groups) names.push_back(group ? group->m_name : CString());
    const std::vector<int> order = RunOrderDialog(this, names);
    if (order.size() != names.size()) return;
    std::vector<std::unique_ptr<CPartInfoGroup>> moved;
    // `order` holds old indices in their new sequence: {2, 0, 1} turns A, B, C into C, A, B. Each
    // index may occur only once, because a moved-out entry is null.
    for (int i : order) moved.push_back(std::move(m_sheet->m_groups[size_t(i)]));
    m_sheet->m_groups = std::move(moved);
    m_groupNumber = 0;
    ShowGroup();
    return;
  }
  CPartInfoTable::OnMenuCommand(command);
}

// ---------------------------------------------------------------------------
// CPartInfoSheetDlg

IMPLEMENT_DYNAMIC(CPartInfoSheetDlg, CDialog)

BEGIN_MESSAGE_MAP(CPartInfoSheetDlg, CDialog)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_BN_CLICKED(CPartInfoSheetDlg::kPrevious, OnPrevious)
  ON_BN_CLICKED(CPartInfoSheetDlg::kNext, OnNext)
  ON_BN_CLICKED(CPartInfoSheetDlg::kClear, OnClear)
  ON_BN_CLICKED(CPartInfoSheetDlg::kOpen, OnOpen)
  ON_BN_CLICKED(CPartInfoSheetDlg::kSave, OnSave)
  ON_BN_CLICKED(CPartInfoSheetDlg::kCalculate, OnCalculate)
  ON_MESSAGE(kMsgCellMove, OnCellMove)
  ON_MESSAGE(kMsgCellEnter, OnCellEnter)
  ON_MESSAGE(kMsgCellRButton, OnCellRButton)
END_MESSAGE_MAP()

CPartInfoSheetDlg::CPartInfoSheetDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CPartInfoSheetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const PartInfoButton buttons[] = {{kPrevious, 38213, 15}, {kNext, 38214, 138}, {kClear, 909, 261},
                                    {kOpen, 914, 384},      {kSave, 915, 507},   {kCalculate, 906, 630},
                                    {IDOK, 913, 753},       {IDCANCEL, 905, 876}};
  PlacePartInfoControls(*this, m_table, m_vertical, m_horizontal, buttons, 8, 38212, m_font);
  // ShowGroup takes its group from the table's sheet, so SetSheet has to come before it; m_sheet
  // itself is set by the caller before DoModal.
  m_table.SetSheet(m_sheet);
  m_editor.CreateFor(this);
  m_editor.SetFont(&m_font, FALSE);
  m_table.Connect(&m_editor, &m_vertical, &m_horizontal);
  m_table.SetCurrentGroupNumber(0);
  m_table.ShowGroup();
  m_table.Recalculate();
  CenterWindow();
  return TRUE;
}

void CPartInfoSheetDlg::OnPrevious() {
  // Ends the edit while the old group is still in view, so that the typed value goes to the group
  // it was typed for.
  m_table.EndCellEdit();
  if (m_table.CurrentGroupNumber() < 1) return;
  m_table.SetCurrentGroupNumber(m_table.CurrentGroupNumber() - 1);
  m_table.ShowGroup();
}

void CPartInfoSheetDlg::OnNext() {
  m_table.EndCellEdit();
  // The count is a signed int: an empty sheet gives -1 as the last index and the test returns.
  if (m_sheet == nullptr || m_table.CurrentGroupNumber() >= m_sheet->GroupCount() - 1) return;
  m_table.SetCurrentGroupNumber(m_table.CurrentGroupNumber() + 1);
  m_table.ShowGroup();
}

void CPartInfoSheetDlg::OnClear() {
  // The edit has to end before Clear destroys the group it belongs to.
  m_table.EndCellEdit();
  if (m_sheet == nullptr) return;
  m_sheet->Clear();
  m_table.SetCurrentGroupNumber(0);
  m_table.ShowGroup();
}

void CPartInfoSheetDlg::OnCalculate() { m_table.Recalculate(); }

void CPartInfoSheetDlg::OnOpen() {
  m_table.EndCellEdit();
  if (m_sheet == nullptr) return;
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "PIN File (*.pin)|*.pin||", this);
  dlg.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kProgram);
  if (dlg.DoModal() != IDOK) return;
  const CString path = WithPinExtension(dlg.GetPathName());
  CFileStream stream;
  if (!stream.Open(path.GetString(), 0)) return;  // the stream has said why
  const std::vector<uint8_t> bytes = stream.TakeBytes();
  // Read into a sheet of its own: a damaged file leaves the session's sheet as it was.
  CPartInfoSheet read;
  CReadError error;
  if (ReadPartInfoBytes(bytes.data(), bytes.size(), read, &error) != 0) {
    AfxMessageBox(DamagedFileText(path.GetString(), error).c_str(), MB_OK);
    return;
  }
  // After the swap `read` owns the old groups, so the table's pointer to one stays valid until
  // ShowGroup replaces it.
  m_sheet->Swap(read);
  m_table.SetCurrentGroupNumber(0);
  m_table.ShowGroup();
}

void CPartInfoSheetDlg::OnSave() {
  m_table.EndCellEdit();
  if (m_sheet == nullptr) return;
  // A new name is allowed and an existing file is replaced only after asking; the
  // extension is completed before that question, so it names the file replaced.
  CFileDialog dlg(FALSE, "pin", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "PIN Rule File(*.pin)|*.pin||",
                  this);
  dlg.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kProgram);
  if (dlg.DoModal() != IDOK) return;
  const CString path = WithPinExtension(dlg.GetPathName());
  if (WritePartInfoFile(path.GetString(), *m_sheet) != 0) AfxMessageBox(AfxLoadText(kTextSaveFailed), MB_OK);
}

// IDOK is the print button here: CDialog::OnOK is not called, so the dialog stays open after
// printing.
void CPartInfoSheetDlg::OnOK() {
  m_table.EndCellEdit();
  if (m_sheet == nullptr || m_sheet->GroupCount() == 0) return;
  CPrintDialog chooser(FALSE, kPrintFlags, this);
  if (chooser.DoModal() != IDOK || chooser.GetPrinterDC() == nullptr) return;
  // FromHandle only wraps the handle, so the DC is still this method's to delete at the end.
  CDC* dc = CDC::FromHandle(chooser.GetPrinterDC());
  if (dc != nullptr && dc->StartDoc("Samo") > 0) {
    // PrintSheet gives false when a page could not be started or ended; the job is then aborted
    // instead of being closed half printed.
    if (m_table.PrintSheet(*dc)) dc->EndDoc();
    else dc->AbortDoc();
  }
  DeleteDC(chooser.GetPrinterDC());
}

void CPartInfoSheetDlg::OnLButtonDown(UINT, CPoint point) { ForwardPartInfoClick(*this, m_table, point, false); }
void CPartInfoSheetDlg::OnRButtonDown(UINT, CPoint point) { ForwardPartInfoClick(*this, m_table, point, true); }
void CPartInfoSheetDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) { m_table.OnHScroll(code, pos, bar); }
void CPartInfoSheetDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) { m_table.OnVScroll(code, pos, bar); }

LRESULT CPartInfoSheetDlg::OnCellMove(WPARAM wp, LPARAM) {
  m_table.MoveCellEdit(static_cast<int>(wp));
  return 0;
}
LRESULT CPartInfoSheetDlg::OnCellEnter(WPARAM, LPARAM) {
  m_table.EndCellEdit();
  return 0;
}
LRESULT CPartInfoSheetDlg::OnCellRButton(WPARAM, LPARAM) { return 0; }
