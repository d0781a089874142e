// The preview cell, the curve cell and the curve library dialog; see CurveLibraryDlg.h.
#include "dialogs/library/CurveLibraryDlg.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "pattern/Shape.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"

namespace {

// Shows the curve files of one folder as pages of drawn cells and hands the chosen path over in a
// tool record. FillPage lists the folder and gives each cell a kind and a file stem; the cell
// builds its path from them and reads the file when it paints. Clicks, double clicks and deletions
// go from the cell to its parent through CCurveCellOwner, and the dialog keeps the choice in
// m_chosen. OK and a double click both end in SaveChoice, while Cancel changes only the exit flag
// of the record.
constexpr UINT kCellMenu = 31138;
constexpr int kTextDelete = 815;
constexpr int kTextAskDelete = 33000;
constexpr int kTextNotDeleted = 33001;
constexpr int16_t kDrawPlain = 2;
constexpr int16_t kGeomFilledShape = 40;

struct CommandTexts {
  int16_t command;
  int caption;
};
constexpr CommandTexts kCaptions[] = {{10603, 1104}, {10604, 1106}, {10605, 1107}, {10606, 1105}};

std::string Lower(std::string s) {
  // The unsigned char matters: tolower is undefined for the negative values a plain char may have.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string StemOf(const std::string& file) {
  // Only the last dot counts: "a.b.crv" gives "a.b".
  const size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

std::vector<std::string> ListFolderFiles(const std::string& folder, const char* ext) {
  std::vector<std::string> names;
  std::error_code error;
  // `ext` must carry its dot, as extension() returns one. Case is ignored, so "A.CRV" matches
  // ".crv".
  const std::string wanted = Lower(ext);
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) && Lower(entry.path().extension().string()) == wanted)
      names.push_back(entry.path().filename().string());
  }
  // The directory's own order changes from one file system to the next: by name, a
  // page shows the same files each time.
  std::sort(names.begin(), names.end());
  return names;
}

// ---- preview cell

BOOL CPreviewCell::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The popup menu is tracked with the cell as its owner, so its command arrives here and not at
  // the dialog.
  if (LOWORD(wParam) == kCellCommand) {
    OnCellCommand();
    return TRUE;
  }
  return CPreviewEdit::OnCommand(wParam, lParam);
}

void CPreviewCell::DrawSelectionFrame(bool selected) {
  if (!m_hWnd) return;
  CRect r;
  GetClientRect(&r);
  r.DeflateRect(1, 1);
  CDC* dc = GetDC();
  if (!dc) return;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CPen red;
  CPen* old = nullptr;
  if (selected) {
    red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    old = dc->SelectObject(&red);
  } else {
    // The cell's background is black, so a black frame wipes out an earlier red one without a
    // repaint.
    old = static_cast<CPen*>(dc->SelectStockObject(BLACK_PEN));
  }
  dc->MoveTo(r.left, r.top);
  // LineTo leaves out its end point, but the next line starts there, so the corners close. In a
  // client area of 100 by 80 the frame runs from 1, 1 to 98, 78.
  dc->LineTo(r.right - 1, r.top);
  dc->LineTo(r.right - 1, r.bottom - 1);
  dc->LineTo(r.left, r.bottom - 1);
  dc->LineTo(r.left, r.top);
  // The old pen goes back before `red` is destroyed, since a pen still selected in a device
  // context cannot be deleted.
  if (old) dc->SelectObject(old);
  dc->SetBkMode(oldMode);
  ReleaseDC(dc);
}

// ---- curve cell

CCurveCell::CCurveCell() : m_painter(std::make_unique<CDevicePainter>()) {}
CCurveCell::~CCurveCell() = default;

void CCurveCell::SetName(const char* name) {
  m_name = name ? name : "";
  // kNameRoom includes the terminating zero, so a name keeps at most kNameRoom - 1 characters.
  if (m_name.size() >= kNameRoom) m_name.resize(kNameRoom - 1);
}

std::string CCurveCell::FilePath() const {
  if (m_name.empty()) return std::string();
  // A package swaps its ending for .pbu and gets no folder in front; the other kinds are looked up
  // in the curve folder.
  if (m_kind == kPackage) return StemOf(m_name) + ".pbu";
  char path[kPathBufferSize] = {};
  BuildFilePath(m_name.c_str(), g_folders.Path(CDataFolders::kCurve), m_kind == kBoardFile ? ".crb" : ".crv", path);
  return path;
}

// Null when the parent is not an owner, so callers test the result before using it.
CCurveCellOwner* CCurveCell::Owner() const { return dynamic_cast<CCurveCellOwner*>(GetParent()); }

void CCurveCell::OnCellDraw(CDC* dc) {
  CLibraryDrawState state;
  CDevicePainter& painter = *m_painter;
  painter.m_window = this;
  // The painter holds this dc only for the one paint and is detached again at the end.
  painter.AttachDC(dc);
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  const int32_t colour = painter.GetCurrentColour();
  painter.SetCurrentColour(2);
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  if ((m_kind == kCurveFile || m_kind == kBoardFile) && !m_name.empty()) {
    // Read again at every paint: a file changed by another command shows as it is now.
    m_curves.Clear();
    m_curves.ReadCurveFile(m_name.c_str(), m_kind);
    float box[4] = {};
    m_curves.GetBounds(box, m_kind);
    // The margin of one unit also keeps the range from being empty: a flat curve at y = 5 maps 4
    // to 6 instead of a height of zero.
    const WorldRect world{box[0] - 1, box[1] - 1, box[2] + 1, box[3] + 1};
    painter.SetMapping(0, &device, &world);
    m_curves.Draw(painter);
  } else if (m_kind == kPackage && m_shapes.GetSize() > 0) {
    const CBoundBox b = m_shapes.GetBounds();
    const WorldRect world{b.xmin - 1, b.ymin - 1, b.xmax + 1, b.ymax + 1};
    painter.SetMapping(0, &device, &world);
    for (int i = 0; i < m_shapes.GetSize(); ++i) {
      CShape* shape = m_shapes.GetAt(i);
      if (!shape) continue;
      int16_t type = 0;
      float* points = nullptr;
      void* second = nullptr;
      // Both buffers belong to this loop after the call and are freed at its end, whichever way
      // the shape was drawn.
      shape->CopyPoints(&type, &points, &second);
      if (type == kGeomFilledShape) {
        // This changes the shape itself, so the colour stays after the paint.
        shape->m_colour = 2;
        painter.DrawShape(shape, kDrawPlain, nullptr);
      } else if (points) {
        painter.DrawPrimitiveByType(type, points, second);
      }
      FreeMem(points);
      FreeMem(second);
    }
  }
  painter.SetCurrentColour(colour);
  dc->SelectStockObject(BLACK_PEN);
  painter.AttachDC(nullptr);
  // Comes last because the black fill at the start has erased any earlier frame.
  if (m_selected) DrawSelectionFrame(true);
}

void CCurveCell::OnCellLeftButtonDown(UINT, CPoint) {
  if (m_name.empty()) return;
  if (CCurveCellOwner* owner = Owner()) {
    owner->MarkSelection(this);
    owner->SetChosenPath(FilePath());
  }
  // Set here as well, so that a cell whose parent is no owner still remembers its selection.
  m_selected = 1;
}

void CCurveCell::OnCellDoubleClick(UINT, CPoint) {
  // An empty cell names no file: nothing to accept.
  if (m_name.empty()) return;
  if (CCurveCellOwner* owner = Owner()) owner->AcceptPath(FilePath());
}

void CCurveCell::OnCellRightButtonDown(UINT, CPoint) {
  if (m_name.empty()) return;  // nothing to delete
  CMenu menu;
  if (!menu.LoadMenu(kCellMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  popup->ModifyMenu(kCellCommand, MF_BYCOMMAND | MF_STRING, kCellCommand, AfxLoadText(kTextDelete).GetString());
  POINT at{};
  // TrackPopupMenu wants screen coordinates, while the handler's point is relative to the cell.
  GetCursorPos(&at);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CCurveCell::OnCellCommand() {
  const std::string path = FilePath();
  if (path.empty()) return;
  // A file is gone for good once removed: the user says so first.
  CString ask = AfxLoadText(kTextAskDelete);
  ask.Replace("%s", path.c_str());
  // No is the default button, so a hasty Enter deletes nothing.
  if (AfxMessageBox(ask.GetString(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  std::error_code error;
  // remove returns false without an error when the file does not exist, so a file already gone is
  // also reported as not deleted.
  if (!std::filesystem::remove(path, error) || error) {
    CString failed = AfxLoadText(kTextNotDeleted);
    failed.Replace("%s", path.c_str());
    AfxMessageBox(failed.GetString(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (CCurveCellOwner* owner = Owner()) owner->FileDeleted(path);
}

// ---- curve library dialog

IMPLEMENT_DYNAMIC(CCurveLibraryDlg, CDialog)

BEGIN_MESSAGE_MAP(CCurveLibraryDlg, CDialog)
  ON_WM_VSCROLL()
  ON_COMMAND_RANGE(CCurveLibraryDlg::kCrvRadio, CCurveLibraryDlg::kCrbRadio, OnKindRadio)
END_MESSAGE_MAP()

CCurveLibraryDlg::CCurveLibraryDlg(CWnd* parent) : CDialog(IDD, parent) {}

const char* CCurveLibraryDlg::Extension() const { return m_kind == CCurveCell::kBoardFile ? ".crb" : ".crv"; }

BOOL CCurveLibraryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The cells need their windows before FillPage runs, as it repaints only cells that have one.
  for (int i = 0; i < kCells; ++i) m_cells[i].SubclassDlgItem(static_cast<UINT>(kFirstCell + i), this);
  m_scroll.SubclassDlgItem(kScroll, this);
  SetDialogFont(this, m_font, 13);
  for (const CommandTexts& c : kCaptions) {
    if (c.command != m_command) continue;
    std::string caption = AfxLoadText(c.caption).GetString();
    // Without a bracket find gives npos and the whole text stays. "Load (&L)..." is cut to "Load "
    // and the next loop trims it to "Load".
    caption = caption.substr(0, caption.find('('));  // the menu text's accelerator part
    while (!caption.empty() && (caption.back() == ' ' || caption.back() == '.')) caption.pop_back();
    SetWindowText(caption.c_str());
  }
  SetDlgItemText(IDOK, AfxLoadText(901).GetString());
  SetDlgItemText(IDCANCEL, AfxLoadText(902).GetString());
  SetDlgItemText(kCrvRadio, AfxLoadText(18031).GetString());
  SetDlgItemText(kCrbRadio, AfxLoadText(18032).GetString());

  m_chosen.clear();
  // Any kind other than board files, packages included, becomes curve files here.
  if (m_kind != CCurveCell::kBoardFile) m_kind = CCurveCell::kCurveFile;
  CheckRadioButton(kCrvRadio, kCrbRadio, m_kind == CCurveCell::kBoardFile ? kCrbRadio : kCrvRadio);
  FillPage(0);
  if (!m_cells[0].GetName().empty()) {
    // The first file counts as chosen from the start, so OK without a click returns it.
    m_chosen = m_cells[0].FilePath();
    m_cells[0].SetSelected(true);
  }
  const bool browse = m_command == kBrowse;
  GetDlgItem(kCrvRadio)->ShowWindow(browse ? SW_SHOW : SW_HIDE);
  GetDlgItem(kCrbRadio)->ShowWindow(browse ? SW_SHOW : SW_HIDE);
  return TRUE;
}

void CCurveLibraryDlg::FillPage(int page) {
  m_files = ListFolderFiles(g_folders.Path(CDataFolders::kCurve), Extension());
  // As many pages as the files fill (twelve files are one page); none past the last.
  m_lastPage = m_files.empty() ? 0 : static_cast<int>((m_files.size() - 1) / kCells);
  // The folder is listed afresh on each call, so the page asked for may no longer exist.
  m_page = std::clamp(page, 0, m_lastPage);
  for (int i = 0; i < kCells; ++i) {
    CCurveCell& cell = m_cells[i];
    cell.SetKind(m_kind);
    // The fourth cell of the second page shows file 1 * 12 + 3 = 15, counted from 0. Cells past
    // the end get an empty name, which makes them ignore clicks.
    const size_t at = static_cast<size_t>(m_page * kCells + i);
    const std::string stem = at < m_files.size() ? StemOf(m_files[at]) : std::string();
    SetDlgItemText(kFirstLabel + i, stem.c_str());
    cell.SetName(stem.c_str());
    if (cell.m_hWnd) {
      cell.Invalidate();
      cell.UpdateWindow();
    }
  }
  if (m_scroll.m_hWnd) {
    m_scroll.SetScrollRange(0, m_lastPage);
    m_scroll.SetScrollPos(m_page);
  }
}

void CCurveLibraryDlg::OnVScroll(UINT code, UINT, CScrollBar*) {
  int page = m_page;
  // One scroll unit is a whole page, so line and page steps do the same.
  if (code == SB_LINEUP || code == SB_PAGEUP) page = std::max(0, page - 1);
  else if (code == SB_LINEDOWN || code == SB_PAGEDOWN) page = std::min(m_lastPage, page + 1);
  FillPage(page);
}

void CCurveLibraryDlg::OnKindRadio(UINT id) {
  const int16_t kind = id == kCrbRadio ? CCurveCell::kBoardFile : CCurveCell::kCurveFile;
  if (kind == m_kind) return;
  m_kind = kind;
  // A page number of one kind means nothing in the other kind's list.
  FillPage(0);
}

void CCurveLibraryDlg::MarkSelection(CCurveCell* cell) {
  for (CCurveCell& c : m_cells) {
    // The flag keeps the frame through later paints; the drawing call shows it at once.
    c.SetSelected(&c == cell);
    c.DrawSelectionFrame(&c == cell);
  }
}

void CCurveLibraryDlg::AcceptPath(const std::string& path) {
  m_chosen = path;
  SaveChoice();
}

void CCurveLibraryDlg::FileDeleted(const std::string& path) {
  // A choice of the file just deleted would hand the command a file that is gone.
  if (m_chosen == path) {
    m_chosen.clear();
    // Cleared before FillPage, whose UpdateWindow paints immediately and would frame a cell that
    // may now show another file.
    for (CCurveCell& c : m_cells) c.SetSelected(false);
  }
  FillPage(0);
}

void CCurveLibraryDlg::SaveChoice() {
  CToolRecord record(kRecordSize);
  // The path is the text at offset 0, limited to kPathRoom.
  record.SetText(0, kPathRoom, m_chosen.c_str());
  record.SetExitFlag(kExitOk);
  record.Write(RecordName().c_str());
  EndDialog(IDOK);
}

void CCurveLibraryDlg::OnOK() { SaveChoice(); }

void CCurveLibraryDlg::OnCancel() {
  CToolRecord record(kRecordSize);
  // The existing record is read first so that cancelling keeps the path saved earlier; only if
  // that fails does it start out cleared.
  if (!record.Read(RecordName().c_str())) record.Clear();
  record.SetExitFlag(kExitCancel);
  record.Write(RecordName().c_str());
  EndDialog(IDCANCEL);
}
