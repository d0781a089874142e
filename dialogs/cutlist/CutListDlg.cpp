// The cut list dialog; see CutListDlg.h.
#include "dialogs/cutlist/CutListDlg.h"

#include <algorithm>
#include <cctype>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/StreamIO.h"
#include "studio/StudioController.h"
#include "dialogs/cutlist/CutListPrint.h"
#include "dialogs/tool/ToolDialog.h"
#include "formula/PatternModel.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Print.h"

namespace {

// Shows a cut list fifteen lines at a time and lets its title, remarks and material names be
// edited, then saved or printed. m_list holds the data and the child windows show a copy of the
// part in view, so StoreEdits has to run before the view moves or the list is saved or printed, or
// typed text is lost. A list comes from BuildFromPattern or LoadFile; after it changes,
// ResetScroll must come before FillRows, which reads m_position. m_selected points at an item that
// m_list owns and must be cleared whenever the items are replaced.
constexpr int kTop = 58;    // the first line's top
constexpr int kLine = 24;   // line height
constexpr DWORD kCell = WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL;
// The values are edges: cell c runs from entry c to entry c + 1, so the name cell spans 245 to
// 445.
constexpr int kCellX[] = {215, 245, 445, 545, 615};  // number, name, material, count; remark from 615
// Control id, left x and text number of each button; CreateCells uses the first two and FillLabels
// the first and last.
constexpr int kButtons[][3] = {{1799, 135, 38172}, {1790, 235, 38173}, {1791, 335, 923}, {1090, 435, 914},
                               {2388, 535, 915},   {1, 635, 913},       {2, 735, 905}};

std::string Text(int number) { return AfxLoadText(number).GetString(); }

std::string ProgramFolder() { return g_folders.Path(CDataFolders::kProgram); }

}  // namespace

// Only the last four characters count: "a.Lis" comes back unchanged, "cut.txt" becomes
// "cut.txt.lis".
std::string WithListExtension(const std::string& name) {
  // For a shorter name size() - 4 would wrap to a huge position and substr would throw.
  if (name.size() >= 4) {
    std::string tail = name.substr(name.size() - 4);
    // The unsigned char parameter matters: toupper does not accept the negative values that bytes
    // above 127 have as plain char.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::toupper(c); });
    if (tail == ".LIS") return name;
  }
  return name + ".lis";
}

IMPLEMENT_DYNAMIC(CCutListDlg, CDialog)

BEGIN_MESSAGE_MAP(CCutListDlg, CDialog)
  ON_BN_CLICKED(kRefresh, OnRefresh)
  ON_BN_CLICKED(kShowNames, OnShowNames)
  ON_BN_CLICKED(kShowNumbers, OnShowNumbers)
  ON_BN_CLICKED(kOpen, OnOpen)
  ON_BN_CLICKED(kSave, OnSave)
  ON_WM_VSCROLL()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CCutListDlg::CCutListDlg(CPatternData* pattern) : CDialog(IDD), m_pattern(pattern) {}

// A pattern given to the constructor wins; otherwise the controller is asked on each call, so a
// refresh follows the model of that moment. Null when there is no model.
CPatternData* CCutListDlg::Pattern() const {
  if (m_pattern != nullptr) return m_pattern;
  CPatternModel* model = g_designController.GetModel();
  return model != nullptr ? model->GetPatternData() : nullptr;
}

// The list is built before the cells because CreateCells copies its title into the edit, and the
// fill methods come last because they need both the windows and the scroll position.
BOOL CCutListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  BuildFromPattern();
  CreateCells();
  SetDialogFont(this, m_font, 13);
  m_showNames = false;
  ResetScroll();
  FillLabels();
  ShowMaterialNames();
  FillRows();
  CenterWindow();
  return TRUE;
}

void CCutListDlg::BuildFromPattern() {
  if (CPatternData* data = Pattern())
    BuildCutList(*data, " " + Text(908) + " " + Text(38171), m_list);
  // During OnInitDialog the edit is not attached yet and CreateCells sets the title; this line
  // serves a refresh.
  if (m_titleEdit.m_hWnd != nullptr) m_titleEdit.SetWindowText(m_list.m_title);
}

void CCutListDlg::CreateCells() {
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // MoveWindow takes the outer size, so the frame (window minus client) is added: with a frame 16
  // wide the window becomes 864 wide and the client area 848.
  MoveWindow(0, 0, kClientWidth + window.Width() - client.Width(), kClientHeight + window.Height() - client.Height());
  if (CWnd* title = GetDlgItem(kTitle)) {
    m_titleEdit.Attach(title->m_hWnd);
    m_titleEdit.MoveWindow(215, 5, 500, 24);
    m_titleEdit.SetWindowText(m_list.m_title);
  }
  if (CWnd* bar = GetDlgItem(kScroll)) bar->MoveWindow(815, kTop, 18, 360);
  for (const auto& b : kButtons)
    if (CWnd* button = GetDlgItem(static_cast<UINT>(b[0]))) button->MoveWindow(b[1], 577, 80, 24);
  m_previewName.Create("", kCell, CRect(15, 34, 200, kTop), this, kPieceName);
  m_preview.Create("", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(15, kTop, 200, 418), this, kPieceName + 1);
  static constexpr int kHeadX[] = {215, 245, 445, 545, 615, 815};
  for (int c = 0; c < 5; ++c)
    m_heads[static_cast<size_t>(c)].Create("", kCell, CRect(kHeadX[c], 34, kHeadX[c + 1], kTop), this,
                                            kHeads + static_cast<UINT>(c));
  for (int k = 0; k < kLines; ++k) {
    const int y = kTop + kLine * k;
    // Ids run down each column: cell c of line k is kNumbers + 15 * c + k, so the count cell of
    // the third line is 3010 + 45 + 2 = 3057.
    for (int c = 0; c < 4; ++c)
      m_cells[static_cast<size_t>(k)][static_cast<size_t>(c)].Create(
          "", kCell, CRect(kCellX[c], y, kCellX[c + 1], y + kLine), this,
          kNumbers + static_cast<UINT>(c * kLines + k));
    m_remarks[static_cast<size_t>(k)].Create(kEdit, CRect(616, y + 1, 814, y + kLine - 1), this,
                                             kRemarks + static_cast<UINT>(k));
  }
  for (int k = 0; k < CCutList::kSlots; ++k) {
    // Two blocks of five slots: slots 0 to 4 at x 215, 5 to 9 at x 515. Slot 7 is row 2 of the
    // second block, at y 423 + 48 = 471.
    const int row = k % 5, x = k < 5 ? 215 : 515, y = 423 + kLine * row;
    const size_t i = static_cast<size_t>(k);
    m_labels[i].Create("", kCell, CRect(x, y, x + 100, y + kLine), this, kLabels + static_cast<UINT>(k));
    m_materialEdits[i].Create(kEdit, CRect(x + 101, y + 1, x + 199, y + kLine - 1), this,
                              kMaterials + static_cast<UINT>(k));
    m_counts[i].Create("", kCell, CRect(x + 200, y, x + 300, y + kLine), this, kCounts + static_cast<UINT>(k));
  }
  for (int c = 0; c < 3; ++c)
    m_totals[static_cast<size_t>(c)].Create("", kCell, CRect(215 + 100 * c, 543, 315 + 100 * c, 567), this,
                                             kTotals + static_cast<UINT>(c));
}

void CCutListDlg::ResetScroll() {
  // The highest first line that still fills the view: 40 items give 25, and 15 or fewer give 0.
  m_maximum = std::max(m_list.ItemCount() - kLines, 0);
  m_position = 0;
  if (CWnd* bar = GetDlgItem(kScroll)) {
    ::SendMessage(bar->m_hWnd, SBM_SETRANGE, 0, m_maximum);
    ::SendMessage(bar->m_hWnd, SBM_SETPOS, 0, TRUE);
  }
}

// Reads the remark edits as belonging to the items from m_position on, so it must run before
// m_position or the items change. Text beside a line without an item is dropped, and slots past
// the tenth have no edit and keep their names.
void CCutListDlg::StoreEdits() {
  for (int k = 0; k < kLines; ++k) {
    if (CCutListItem* item = m_list.Item(m_position + k)) {
      CString text;
      m_remarks[static_cast<size_t>(k)].GetWindowText(text);
      item->m_remark = text;
    }
  }
  CString title;
  m_titleEdit.GetWindowText(title);
  m_list.m_title = title;
  for (int k = 0; k < CCutList::kSlots && k < m_list.SlotCount(); ++k) {
    CString name;
    m_materialEdits[static_cast<size_t>(k)].GetWindowText(name);
    m_list.m_materials[static_cast<size_t>(k)] = name;
  }
}

// Lines past the last item still get their number, but their other cells are emptied, or text from
// the previous position would stay on screen.
void CCutListDlg::FillRows() {
  for (int k = 0; k < kLines; ++k) {
    auto& cells = m_cells[static_cast<size_t>(k)];
    cells[0].SetWindowText(std::to_string(m_position + k + 1).c_str());
    const CCutListItem* item = m_list.Item(m_position + k);
    cells[1].SetWindowText(item != nullptr ? item->m_pieceName.GetString() : "");
    cells[2].SetWindowText(item != nullptr ? CutListMaterialLabel(m_list, item->m_material, m_showNames).c_str() : "");
    cells[3].SetWindowText(item != nullptr ? CutCountText(item->m_plain, item->m_mirrored).c_str() : "");
    m_remarks[static_cast<size_t>(k)].SetWindowText(item != nullptr ? item->m_remark.GetString() : "");
  }
}

void CCutListDlg::FillLabels() {
  SetWindowText(Text(38171).c_str());
  static constexpr int kHeadTexts[] = {0, 820, 32100, 840, 823};
  for (int c = 0; c < 5; ++c)
    m_heads[static_cast<size_t>(c)].SetWindowText(kHeadTexts[c] != 0 ? Text(kHeadTexts[c]).c_str() : "");
  for (const auto& b : kButtons) SetDlgItemText(static_cast<UINT>(b[0]), Text(b[2]).c_str());
  for (int k = 0; k < CCutList::kSlots; ++k) {
    const size_t i = static_cast<size_t>(k);
    // The numbered label is used whatever m_showNames says, as the name stands in the edit beside
    // it.
    m_labels[i].SetWindowText(CutListMaterialLabel(m_list, k, false).c_str());
    // A slot without an entry in m_counts reads as zero, which CutListCountsText turns into an
    // empty cell.
    const CCutList::Counts c = i < m_list.m_counts.size() ? m_list.m_counts[i] : CCutList::Counts{};
    m_counts[i].SetWindowText(CutListCountsText(c.items, c.pieces).c_str());
  }
  int materials = 0, items = 0, pieces = 0;
  CutListTotals(m_list, &materials, &items, &pieces);
  m_totals[0].SetWindowText(Text(548).c_str());
  m_totals[1].SetWindowText((std::to_string(materials) + Text(32102)).c_str());
  m_totals[2].SetWindowText(
      (std::to_string(items) + Text(38174) + ":" + std::to_string(pieces) + Text(38175)).c_str());
}

void CCutListDlg::ShowMaterialNames() {
  for (int k = 0; k < CCutList::kSlots; ++k)
    m_materialEdits[static_cast<size_t>(k)].SetWindowText(
        k < m_list.SlotCount() ? m_list.m_materials[static_cast<size_t>(k)].GetString() : "");
}

// The preview is cleared first, so a null selection leaves it empty and a new piece does not join
// the last one.
void CCutListDlg::ShowSelected() {
  m_preview.ClearShapeGroups();
  m_previewName.SetWindowText(m_selected != nullptr ? m_selected->m_pieceName.GetString() : "");
  if (m_selected != nullptr) m_preview.AddShapeGroup(m_selected->m_shapes);
}

// StoreEdits is not called here: the edits are filled again from the list. The rebuild can delete
// the item m_selected points at, so the pointer is cleared before ShowSelected reads it.
void CCutListDlg::OnRefresh() {
  BuildFromPattern();
  m_selected = nullptr;
  ShowSelected();
  ResetScroll();
  FillLabels();
  ShowMaterialNames();
  FillRows();
}

void CCutListDlg::OnShowNames() {
  StoreEdits();
  m_showNames = true;
  ResetScroll();
  FillLabels();
  FillRows();
}

void CCutListDlg::OnShowNumbers() {
  StoreEdits();
  m_showNames = false;
  ResetScroll();
  FillLabels();
  FillRows();
}

void CCutListDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  // Saves the remarks under the old position before FillRows overwrites them.
  StoreEdits();
  int position = m_position;
  switch (code) {
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    // A page is 14 lines, so one line of the previous view stays visible.
    case SB_PAGEUP: position -= kLines - 1; break;
    case SB_PAGEDOWN: position += kLines - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<int>(pos); break;
    default: break;
  }
  // ResetScroll keeps m_maximum at 0 or more, which clamp needs for its bounds to be in order.
  position = std::clamp(position, 0, m_maximum);
  if (position != m_position) {
    m_position = position;
    FillRows();
  }
  // Sent even when the position is unchanged, so the thumb shows the clamped value.
  if (CWnd* scroll = GetDlgItem(kScroll)) ::SendMessage(scroll->m_hWnd, SBM_SETPOS, static_cast<WPARAM>(m_position), TRUE);
}

void CCutListDlg::OnLButtonUp(UINT flags, CPoint point) {
  (void)flags;
  // Only the number, name, material and count cells select. Their lines cover y 58 to 417, so y
  // 100 gives (100 - 58) / 24 = 1, the second line.
  if (point.x < 215 || point.x >= 615 || point.y < kTop || point.y >= 418) return;
  CCutListItem* item = m_list.Item(m_position + (point.y - kTop) / kLine);
  if (item == nullptr || item == m_selected) return;
  m_selected = item;
  ShowSelected();
}

bool CCutListDlg::LoadFile(const std::string& path) {
  CFileStream in;
  if (!in.Open(path.c_str(), 0)) return false;
  // Read into a list of its own: a damaged file leaves the list shown as it was.
  CCutList read;
  if (read.Read(in) != 0) {
    AfxMessageBox(DamagedFileText(path.c_str(), in.LastReadError()).c_str(), MB_OK | MB_ICONWARNING);
    return false;
  }
  in.Close();
  m_list.m_title = read.m_title;
  m_list.m_materials.swap(read.m_materials);
  // The swap hands the old items to `read`, which deletes them on return; m_selected may point at
  // one of them and is therefore cleared below.
  m_list.m_items.swap(read.m_items);
  // The file holds no counts, and FillLabels shows them.
  m_list.CountMaterials();
  m_selected = nullptr;
  ShowSelected();
  m_showNames = true;
  m_titleEdit.SetWindowText(m_list.m_title);
  ShowMaterialNames();
  ResetScroll();
  FillLabels();
  FillRows();
  return true;
}

bool CCutListDlg::SaveFile(const std::string& path) {
  // Written beside the old file and put in its place only when whole.
  CFileStream out;
  if (!out.OpenSave(path.c_str())) return false;
  if (m_list.Write(out) != 0) {
    out.DiscardSave();
    return false;
  }
  // The commit can fail after a complete write, so its result decides.
  return out.CommitSave();
}

void CCutListDlg::OnOpen() {
  // lpstrInitialDir keeps only a pointer into this string, which must therefore live until DoModal
  // returns.
  const std::string folder = ProgramFolder();
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "LIS File (*.lis)|*.lis||", this);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  LoadFile(WithListExtension(dialog.GetPathName().GetString()));
}

void CCutListDlg::OnSave() {
  StoreEdits();
  const std::string folder = ProgramFolder();
  // A new name is allowed, and an existing file is replaced only when the user says so.
  CFileDialog dialog(FALSE, "lis", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "LIS Rule File(*.lis)|*.lis||",
                     this);
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  if (dialog.DoModal() != IDOK) return;
  if (!SaveFile(WithListExtension(dialog.GetPathName().GetString())))
    AfxMessageBox(AfxLoadText(32101), MB_OK | MB_ICONWARNING);
}

// CDialog::OnOK is not called, so the dialog stays open after printing. An empty list does not
// bring up the printer choice.
void CCutListDlg::OnOK() {
  StoreEdits();
  if (m_list.ItemCount() == 0) return;
  CPrintDialog chooser(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                       nullptr);
  if (chooser.DoModal() != IDOK || chooser.GetPrinterDC() == nullptr) return;
  CDC* dc = CDC::FromHandle(chooser.GetPrinterDC());
  // PrintCutListPages ends or aborts the document itself, so nothing is left to close here.
  if (dc->StartDoc("Samo") > 0) PrintCutListPages(*dc, m_list, m_showNames);
  // The print dialog leaves its device context to the caller, and the CDC from FromHandle does not
  // own it.
  DeleteDC(chooser.GetPrinterDC());
}
