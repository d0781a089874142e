// The reference window and its drawing control; see ReferenceWnd.h.
#include "dialogs/grading/ReferenceWnd.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/Containers.h"
#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "control/ControllerMessages.h"
#include "studio/StudioController.h"
#include "formula/CommandScript.h"
#include "draw/DevicePainter.h"
#include "base/SysAttr.h"
#include "pattern/PatternBounds.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "pattern/PieceTable.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "studio/StyleFile.h"
#include "dialogs/tool/ToolDialog.h"

namespace {

// Keeps a second pattern in a window of its own and lets commands be started on it. Create makes
// the window hidden, at its stored place if there is one; from then on showing it runs Layout and
// a fit, and hiding it stores the place. OK leads through a file choice to OpenReferencePattern,
// which reads into the one style file that the drawing control also points to. The buttons turn
// their id into a command number and pass it to the parent, or to the design controller when there
// is no parent.
constexpr UINT kStartCommand = WM_USER + 1;
constexpr int kButtonTexts[CReferenceWnd::kButtons] = {38134, 38135, 38136, 38137, 38138, 38139};

std::string Text(int number) { return AfxLoadText(number).GetString(); }

// The ending is compared without case, so "A.PAC" comes back unchanged, while "a.pat" becomes
// "a.pat.pac".
std::string WithPac(const std::string& path) {
  if (path.size() >= 4) {
    std::string tail = path.substr(path.size() - 4);
    // std::tolower is undefined for negative values, which bytes of a double-byte path can be,
    // hence the cast to unsigned char.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".pac") return path;
  }
  return path + ".pac";
}

}  // namespace

// ---- the window

IMPLEMENT_DYNAMIC(CReferenceWnd, CDialog)

BEGIN_MESSAGE_MAP(CReferenceWnd, CDialog)
  ON_WM_SHOWWINDOW()
  ON_COMMAND_RANGE(1225, 1230, OnCommandButton)
END_MESSAGE_MAP()

CReferenceWnd::CReferenceWnd() : m_reference(std::make_unique<CStyleFile>()) {}
CReferenceWnd::~CReferenceWnd() = default;

std::string CReferenceWnd::PositionFile() {
  char path[256] = {};
  BuildFilePath("$$14801", g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

int CReferenceWnd::Create(const RECT& rect, CWnd* parent) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  int32_t place[2] = {0, 0};
  int left = 2 * w, top = h * 92 / 100;
  // The stored place replaces the default when the read returns 0. Without it a 300 x 400
  // rectangle gives left 600 and top 368; the size comes from the rectangle either way.
  if (ReadWriteParFile(-1, PositionFile().c_str(), nullptr, 0, nullptr, 0, 0, reinterpret_cast<int16_t*>(place), 4) == 0) {
    left = place[0];
    top = place[1];
  }
  m_rect = CRect(left, top, left + w, top + h);
  if (!CDialog::Create(IDD, parent)) return 0;
  // Made hidden: nothing is stored until the window has been shown.
  ShowWindow(SW_HIDE);
  // Set after the hide above, so that show messages sent during creation pass OnShowWindow without
  // a layout or a write.
  m_created = true;
  m_drawing.SubclassDlgItem(kDrawing, this);
  // The control gets a plain pointer. m_reference is declared before m_drawing and so is destroyed
  // after it, which keeps the pointer valid for the control's whole life.
  m_drawing.SetPattern(m_reference.get());
  SetDialogFont(this, m_font, 12);
  SetWindowText(Text(38142).c_str());
  for (int k = 0; k < kButtons; ++k)
    if (CWnd* b = GetDlgItem(kFirstButton + k)) b->SetWindowText(Text(kButtonTexts[k]).c_str());
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText(Text(38140).c_str());
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetWindowText(Text(38141).c_str());
  return 1;
}

// The bottom strip holds two rows of four buttons, with OK and Cancel in the fourth column. A
// client width of 410 gives b = 100 and left edges 2, 104, 206 and 308.
void CReferenceWnd::Layout() {
  MoveWindow(&m_rect);
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // The client area the frame leaves: the window less caption and borders.
  const int cw = client.Width(), ch = client.Height();
  (void)window;
  m_drawing.MoveWindow(2, 2, cw - 2, ch - 54);
  const int b = (cw - 10) / 4;
  const int upper = ch - 52, lower = ch - 26;
  const int xs[4] = {2, b + 4, 2 * b + 6, 3 * b + 8};
  for (int k = 0; k < 3; ++k) {
    if (CWnd* w = GetDlgItem(kFirstButton + k)) w->MoveWindow(xs[k], upper, b, 24);
    if (CWnd* w = GetDlgItem(kFirstButton + 3 + k)) w->MoveWindow(xs[k], lower, b, 24);
  }
  if (CWnd* ok = GetDlgItem(IDOK)) ok->MoveWindow(xs[3], upper, b, 24);
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->MoveWindow(xs[3], lower, b, 24);
}

// Also refreshes m_rect, which the next Layout uses to put the window back where the user left it.
void CReferenceWnd::StorePosition() {
  GetWindowRect(&m_rect);
  int32_t place[2] = {m_rect.left, m_rect.top};
  ReadWriteParFile(0, PositionFile().c_str(), nullptr, 0, nullptr, 0, 0, reinterpret_cast<int16_t*>(place), 4);
}

void CReferenceWnd::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (!m_created) return;
  if (show) {
    Layout();
    m_drawing.FitView();
  } else {
    StorePosition();
  }
}

// The file is looked for before anything is cleared, so a wrong name keeps the present pattern.
// Past that point a failure leaves it empty, and m_loaded turns true only at the end.
int CReferenceWnd::OpenReferencePattern(const std::string& chosen) {
  const std::string path = WithPac(chosen);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    char text[512];
    std::snprintf(text, sizeof text, "%s\nnot exist or being used by other program", path.c_str());
    AfxMessageBox(text, MB_OK);
    return 1;
  }
  // Nothing read into the reference can be undone: its journal is off.
  m_reference->ClearAll();
  m_reference->SetPath("");
  m_loaded = false;
  m_reference->EnableJournal(false);
  CFileStream in;
  if (!in.Open(path.c_str(), 0, false)) {
    char text[512];
    std::snprintf(text, sizeof text, "%s\ncannot open!", path.c_str());
    AfxMessageBox(text, MB_OK);
    return 2;
  }
  // A failed read may have filled part of the pattern, so it is cleared again and the empty view
  // redrawn.
  if (m_reference->Read(in) != 0) {
    in.Close();
    m_reference->ClearAll();
    m_drawing.FitView();
    return 3;
  }
  in.Close();
  CPieceTable& pieces = m_reference->GetPieceTable();
  const int current = pieces.GetCurrentPiece();
  pieces.SetPieceChecked(current, 1);
  bool listed = false;
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) listed = listed || pieces.GetShownPieceId(i) == current;
  if (!listed) pieces.RebuildShownList();
  // Every piece is hidden first and then the current one shown, so the reference displays a single
  // piece whatever the file had switched on.
  for (int i = 1; i <= pieces.GetPieceCount(); ++i) pieces.SetPieceShown(pieces.GetPieceIdAt(i), 0);
  pieces.SetPieceShown(current, 1);
  m_reference->SetMasterPiece(current);
  CIntArray used;
  m_reference->GetUsedLayerNumbers(used);
  used.SortAscending();
  m_reference->GetWorkingLayers().Copy(used);
  m_loaded = true;
  m_drawing.SetPattern(m_reference.get());
  m_drawing.FitView();
  return 0;
}

// The base class is not called, since its OnOK would end the dialog; the window stays open with
// the chosen pattern.
void CReferenceWnd::OnOK() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "PAC Files(*.pac)|*.pac||", this);
  dialog.m_ofn.lpstrInitialDir = g_folders.Path(CDataFolders::kData);
  if (dialog.DoModal() != IDOK) return;
  OpenReferencePattern(dialog.GetPathName().GetString());
}

// Hides instead of closing, so the loaded pattern is still there when the window is shown again.
void CReferenceWnd::OnCancel() {
  StorePosition();
  ShowWindow(SW_HIDE);
}

// Button ids and command numbers run in step: 1225 gives 14802 and 1228 gives 14805.
void CReferenceWnd::OnCommandButton(UINT id) {
  const UINT command = static_cast<UINT>(kFirstCommand) + (id - kFirstButton);
  // In the studio the frame starts it as a chosen menu command, so the controller is
  // bound to the active pattern window first; without a frame it goes straight in.
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(WM_COMMAND, command, 0);
    return;
  }
  g_designController.OnViewMessage(kStartCommand, static_cast<intptr_t>(command), 0);
}
