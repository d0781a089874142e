// The main frame's side of its tool bars: building, storing in Main.ini, showing per module.
#include "programs/vekmain/MainFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "platform/sys/Profile.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Message.h"
#include "programs/vekmain/VekApp.h"
#include "shell/AttrSheet.h"
#include "shell/ToolBarEx.h"

namespace {

constexpr const char* kToolBarsSection = "ToolBars";
constexpr const char* kBarStateName = "Control Bar States";
constexpr const char* kBarStateSummary = "Control Bar States-Summary";
// The stored bars take control ids from the pattern design resource's on.
constexpr UINT kFirstStoredBarId = 31136;

std::string MainIni() { return std::string(g_folders.Path(CDataFolders::kProgram)) + "/Main.ini"; }

// Section numbers start at 1, so the first stored bar is in "ToolBar1".
CString Section(int n) {
  CString s;
  s.Format("ToolBar%d", n);
  return s;
}

// The profile API writes strings only. The longest 32-bit value, -2147483648, takes 11 characters
// and a terminator, which fits the 16.
void WriteInt(const char* section, const char* key, int value, const std::string& ini) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WritePrivateProfileString(section, key, text, ini.c_str());
}

}  // namespace

// ---- the frame's bars

void CMainFrame::ForgetToolBar(CFrameToolBar* bar) {
  // Only takes the pointer off the list and destroys nothing; a bar that is not listed is ignored.
  auto it = std::find(m_toolBars.begin(), m_toolBars.end(), bar);
  if (it != m_toolBars.end()) m_toolBars.erase(it);
}

// Several bars may share a mode, as the default pattern design bars do; the first in list order is
// returned.
CFrameToolBar* CMainFrame::FindToolBar(int16_t mode) const {
  for (CFrameToolBar* bar : m_toolBars) {
    if (bar->GetMode() == mode) return bar;
  }
  return nullptr;
}

// The caller's array needs room for every bar of the mode: the default set gives 3 for pattern
// design and 2 for grading.
int CMainFrame::CollectToolBars(int16_t mode, CFrameToolBar** out) const {
  int n = 0;
  for (CFrameToolBar* bar : m_toolBars) {
    if (bar->GetMode() == mode) out[n++] = bar;
  }
  return n;
}

CFrameToolBar* CMainFrame::MakeToolBar(int16_t mode, UINT id, UINT resource, bool left) {
  auto* bar = new CFrameToolBar;
  bar->m_frameOwned = 1;
  bar->m_mode = mode;
  bar->m_largeIcons = GetPrivateProfileInt(kToolBarsSection, "LargeIcon", 1, MainIni().c_str()) != 0 ? 1 : 0;
  bar->SetImages(&m_toolImages);
  bar->m_pFrame = this;
  const DWORD style = WS_CHILD | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | (left ? CBRS_LEFT : CBRS_TOP);
  if (!bar->CreateEx(this, 0, style, CRect(0, 0, 0, 0), id)) {
    // The bar has no window and is not listed yet, so it is deleted by hand. After CreateEx has
    // succeeded, DestroyWindow disposes of it instead.
    delete bar;
    return nullptr;
  }
  m_toolBars.push_back(bar);
  // A floating bar's frame shows its module's name.
  static constexpr int kModuleTexts[] = {8002, 8003, 1012, 1013, 1014};
  // The mode is used directly as an index, so the modes from kToolBarMain to kToolBarPlot have to
  // stay within 0 to 4 and follow the order of the texts.
  if (mode >= kToolBarMain && mode <= kToolBarPlot) bar->SetWindowText(ShellText(kModuleTexts[mode]));
  if (!bar->LoadToolBar(resource)) {
    bar->DestroyWindow();  // leaves the list and deletes itself
    return nullptr;
  }
  return bar;
}

void CMainFrame::DestroyToolBars() {
  while (!m_toolBars.empty()) {
    CFrameToolBar* bar = m_toolBars.back();
    if (bar->m_hWnd != nullptr) {
      // This also takes the bar off m_toolBars, which is what lets the loop end. A bar without a
      // window has to be popped and deleted here.
      bar->DestroyWindow();
    } else {
      m_toolBars.pop_back();
      if (bar->m_frameOwned != 0) delete bar;
    }
  }
}

int CMainFrame::LoadToolBars() {
  const std::string ini = MainIni();
  const char* file = ini.c_str();
  int count = static_cast<int>(GetPrivateProfileInt(kToolBarsSection, "Count", 0, file));
  if (GetPrivateProfileInt(kToolBarsSection, "ResetAll", 0, file) == 1) {
    // The reset works once: clearing the flag together with the count keeps the next start from
    // discarding newly saved bars.
    WritePrivateProfileString(kToolBarsSection, "ResetAll", "0", file);
    WritePrivateProfileString(kToolBarsSection, "Count", "0", file);
    count = 0;
  }
  if (count <= 0) {
    // A null key removes the whole section, so LoadBarState later finds no old layout to apply. No
    // bar is made on this path, not even a fixed one.
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kBarStateSummary, nullptr, nullptr);
    return static_cast<int>(m_toolBars.size());
  }
  // A stored bar that cannot be made is passed over: the bars after it and the fixed
  // bars are still built, so the modules keep their bars.
  bool failed = false;
  for (int i = 1; i <= count && i <= kMaxStoredToolBars; ++i) {
    const CString section = Section(i);
    const int mode = static_cast<int>(GetPrivateProfileInt(section, "Mode", -1, file));
    if (mode != kToolBarPattern && mode != kToolBarGrading) {
      failed = true;
      continue;
    }
    const UINT resource = mode == kToolBarPattern ? CVekApp::kPatternResource : CVekApp::kGradingResource;
    // The id follows the section number, so ToolBar1 gets 31136 and ToolBar3 gets 31138 even when
    // ToolBar2 was skipped. SaveToolBars assigns ids by the same rule, which lets the stored
    // docking state find its bar.
    CFrameToolBar* bar = MakeToolBar(static_cast<int16_t>(mode), kFirstStoredBarId + static_cast<UINT>(i) - 1, resource, false);
    if (bar == nullptr) {
      failed = true;
      continue;
    }
    // MakeToolBar has filled the bar from its resource; those buttons give way to the stored
    // selection.
    bar->RemoveAllButtons();
    const int n = static_cast<int>(GetPrivateProfileInt(section, "ButtonNum", 0, file));
    // A count out of range, or a record block that cannot be read, leaves the bar in place but
    // empty and is not treated as a failure.
    if (n <= 0 || n > kMaxToolBarButtons) continue;
    std::vector<unsigned char> records(static_cast<size_t>(n) * kButtonRecordBytes);
    if (!GetPrivateProfileStruct(section, "ButtonInfo", records.data(), static_cast<UINT>(records.size()), file)) continue;
    for (int j = 0; j < n; ++j) {
      TBBUTTON b = RecordToButton(records.data() + static_cast<size_t>(j) * kButtonRecordBytes);
      bar->SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(j), reinterpret_cast<LPARAM>(&b));
    }
  }
  struct Fixed {
    int16_t mode;
    UINT resource;
  };
  const Fixed fixed[] = {{kToolBarMain, CVekApp::kMainFrameResource},
                         {kToolBarFiles, CVekApp::kFilesResource},
                         {kToolBarPlot, CVekApp::kPlotResource}};
  for (const Fixed& f : fixed) {
    if (MakeToolBar(f.mode, f.resource, f.resource, false) == nullptr) failed = true;
  }
  // A result of -1 means that at least one bar failed; the others exist and stay listed.
  return failed ? -1 : static_cast<int>(m_toolBars.size());
}

int CMainFrame::CreateDefaultToolBars() {
  DestroyToolBars();
  struct Default {
    int16_t mode;
    UINT resource;
    bool left;
    int first;  // the buttons kept: first to last (-1: to the end)
    int last;
  };
  // The pattern design buttons are spread over three bars, 0 to 30, 31 to 61 and 62 to the end,
  // and the grading buttons over two. Neighbouring ranges must meet without a gap, or a button
  // would be missing from the default set.
  const Default defaults[] = {
      {kToolBarMain, CVekApp::kMainFrameResource, false, 0, -1},
      {kToolBarFiles, CVekApp::kFilesResource, false, 0, -1},
      {kToolBarPattern, CVekApp::kPatternResource, false, 0, 30},
      {kToolBarPattern, CVekApp::kPatternResource, false, 31, 61},
      {kToolBarPattern, CVekApp::kPatternResource, true, 62, -1},
      {kToolBarGrading, CVekApp::kGradingResource, false, 0, 29},
      {kToolBarGrading, CVekApp::kGradingResource, true, 30, -1},
      {kToolBarPlot, CVekApp::kPlotResource, false, 0, -1},
  };
  for (const Default& d : defaults) {
    CFrameToolBar* bar = MakeToolBar(d.mode, d.resource, d.resource, d.left);
    if (bar == nullptr) return -1;
    // The tail is cut first, while positions still match the resource. For 31 to 61, button 62 is
    // deleted until 62 remain, then 30 down to 0 go, leaving 31.
    if (d.last >= 0) {
      while (bar->GetCount() > d.last + 1) bar->SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(d.last + 1), 0);
    }
    for (int i = d.first - 1; i >= 0 && i < bar->GetCount(); --i) bar->SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(i), 0);
  }
  return 0;
}

void CMainFrame::SaveToolBars() {
  const std::string ini = MainIni();
  int n = 0;
  for (CFrameToolBar* bar : m_toolBars) {
    // Only these two kinds are stored; LoadToolBars makes the other bars from their resources.
    if (bar->GetMode() != kToolBarPattern && bar->GetMode() != kToolBarGrading) continue;
    // Default bars cut from one resource share its id, so each saved bar gets its own here,
    // counted from 0 as n is not yet raised.
    if (bar->m_hWnd != nullptr) bar->SetDlgCtrlID(static_cast<int>(kFirstStoredBarId) + n);
    ++n;
    const CString section = Section(n);
    WriteInt(section, "Mode", bar->GetMode(), ini);
    const int buttons = static_cast<int>(bar->SendMessage(TB_BUTTONCOUNT, 0, 0));
    WriteInt(section, "ButtonNum", buttons, ini);
    std::vector<unsigned char> records(static_cast<size_t>(buttons) * kButtonRecordBytes);
    for (int j = 0; j < buttons; ++j) {
      TBBUTTON b{};
      bar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(j), reinterpret_cast<LPARAM>(&b));
      ButtonToRecord(b, records.data() + static_cast<size_t>(j) * kButtonRecordBytes);
    }
    WriteProfileStruct(section, "ButtonInfo", records.data(), static_cast<UINT>(records.size()), ini.c_str());
  }
  // Sections left by an earlier, longer save may remain in the file, but loading stops at this
  // count.
  WriteInt(kToolBarsSection, "Count", n, ini);
}

void CMainFrame::DockToolBars() {
  m_toolImages.Load((std::string(g_folders.Path(CDataFolders::kProgram)) + "/Bitmap/ToolImages").c_str(), CFrameToolBar::kSmallImage,
                    CFrameToolBar::kSmallImage);
  for (CFrameToolBar* bar : m_toolBars) {
    bar->SetMode(bar->GetMode());
    bar->EnableDocking(CBRS_ALIGN_ANY);
    const bool left = (bar->GetBarStyle() & CBRS_ALIGN_LEFT) != 0;
    DockControlBar(bar, left ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_TOP);
    // Each bar is docked hidden; ShowModuleToolBars later shows those of the current module.
    ShowControlBar(bar, FALSE, FALSE);
    // The menus show each command's button image beside it.
    AddToolBarImages(*bar, m_toolImages);
  }
}

int16_t CMainFrame::CurrentToolBarMode() const {
  CVekApp* app = GetVekApp();
  CMultiDocTemplate* current = app != nullptr ? app->m_pCurrentTemplate : nullptr;
  // Without an application or a current template, the main bars are the ones to show.
  if (current == nullptr) return kToolBarMain;
  if (current == app->m_pFilesTemplate) return kToolBarFiles;
  if (current == app->m_pPatternTemplate) return kToolBarPattern;
  if (current == app->m_pGradingTemplate) return kToolBarGrading;
  if (current == app->m_pPlotTemplate) return kToolBarPlot;
  return kToolBarMain;
}

void CMainFrame::ShowModuleToolBars() {
  const int16_t mode = CurrentToolBarMode();
  for (CFrameToolBar* bar : m_toolBars) {
    if (bar->m_hWnd == nullptr) continue;
    const bool show = bar->GetMode() == mode;
    // Only a bar whose state differs is switched, which spares the frame needless layout work.
    if ((bar->IsVisible() != FALSE) != show) ShowControlBar(bar, show, TRUE);
  }
}

void CMainFrame::RestoreBarLayout() {
  // The stored state may show bars of another module, so the module's choice has to be applied
  // after it. The layout is recalculated last, once the key-in bar is settled too.
  LoadBarState(kBarStateName);
  ShowModuleToolBars();
  const int16_t mode = CurrentToolBarMode();
  ShowKeyInBarAs((mode == kToolBarPattern || mode == kToolBarGrading) && g_sysAttr.m_words[kWordKeyInBarShown] == 1);
  RecalcLayout();
}

int16_t CMainFrame::CustomizedMode() const {
  // Every module other than pattern design counts as grading here, and PoolResource makes the same
  // two-way choice.
  return ModuleOf(MDIGetActive()) == StudioModule::kPattern ? kToolBarPattern : kToolBarGrading;
}

UINT CMainFrame::PoolResource(int16_t mode) const {
  return mode == kToolBarPattern ? CVekApp::kPatternResource : CVekApp::kGradingResource;
}
