// The device configuration page; see DevConfigPage.h.
#include "devices/DevConfigPage.h"

#include <string>

#include "devices/DevManager.h"
#include "devices/SetupPageKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"

namespace {

constexpr int kTextConfigured = 51105;     // "The device configuration has been saved."
constexpr int kTextNotConfigured = 51106;  // "The device configuration could not be saved."
constexpr int kTextSelectPath = 51107;     // "Select Path"

// The same entry added twice is kept once (exact text).
void AddOnce(const CListBox& from, CListBox& to) {
  // GetCurSel gives a negative number when nothing is chosen, and the button then does nothing.
  const int chosen = from.GetCurSel();
  if (chosen < 0) return;
  CString text;
  from.GetText(chosen, text);
  for (int i = 0; i < to.GetCount(); ++i) {
    CString have;
    to.GetText(i, have);
    if (have == text) return;
  }
  to.AddString(text.GetString());
}

// Takes the name out of the list box; the device manager keeps it until TakeUserLists runs.
void RemoveChosen(CListBox& list) {
  const int chosen = list.GetCurSel();
  if (chosen >= 0) list.DeleteString(static_cast<UINT>(chosen));
}

// Copies the entries in the order the box shows them, which becomes the order of the names in the
// device file.
std::vector<CString> Entries(const CListBox& list) {
  std::vector<CString> out;
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetText(i, text);
    out.push_back(text);
  }
  return out;
}

// The browser's status line shows the folder under the cursor.
int BrowseStatus(HWND dlg, UINT msg, LPARAM item, LPARAM) {
  if (msg == BFFM_SELCHANGED) {
    char path[MAX_PATH] = {};
    if (SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(item), path)) {
      ::SendMessage(dlg, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
    }
  }
  return 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDevConfigPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CDevConfigPage, CPropertyPage)
  ON_BN_CLICKED(1121, OnAddDigitizer)
  ON_BN_CLICKED(1122, OnRemoveDigitizer)
  ON_BN_CLICKED(1124, OnAddPlotter)
  ON_BN_CLICKED(1123, OnRemovePlotter)
  ON_BN_CLICKED(1125, OnConfigure)
  ON_BN_CLICKED(1126, OnClose)
  ON_BN_CLICKED(1127, OnSaveAs)
END_MESSAGE_MAP()

CDevConfigPage::CDevConfigPage() : CPropertyPage(IDD) {}

// Binds the four list boxes to their controls while the dialog is initialised, so that LoadLists
// can use them once the page is activated.
void CDevConfigPage::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, 1112, m_allDigitizers);
  DDX_Control(dx, 1113, m_userDigitizers);
  DDX_Control(dx, 1114, m_allPlotters);
  DDX_Control(dx, 1115, m_userPlotters);
}

// The lists are rebuilt from the manager at each activation, so moves not yet taken over by
// Configure or Save As are dropped when the page is entered again. Returning FALSE refuses the
// activation.
BOOL CDevConfigPage::OnSetActive() {
  CPropertyPage::OnSetActive();
  return LoadLists() ? TRUE : FALSE;
}

bool CDevConfigPage::LoadLists() {
  // Kind 0 makes the manager's current-plotter calls use the first of its two names. The setting
  // stays in force after this page is left.
  g_devManager.SelectPlotterKind(0);
  // Emptied first, since the page can be activated more than once and the names would otherwise be
  // listed twice.
  for (CListBox* list : {&m_allDigitizers, &m_userDigitizers, &m_allPlotters, &m_userPlotters}) list->ResetContent();
  for (int i = 0; i < g_devManager.GetDigitizerCount(); ++i) {
    const CDigitizer* d = g_devManager.GetDigitizerAt(i);
    if (!d) return false;
    m_allDigitizers.AddString(d->m_name.GetString());
  }
  // A user name without a record is shown and kept.
  for (const CString& name : g_devManager.m_userDigitizers) m_userDigitizers.AddString(name.GetString());
  for (int i = 0; i < g_devManager.GetPlotterCount(); ++i) {
    const CPlotter* p = g_devManager.GetPlotterAt(i);
    if (!p) return false;
    m_allPlotters.AddString(p->m_name.GetString());
  }
  for (const CString& name : g_devManager.m_userPlotters) m_userPlotters.AddString(name.GetString());
  return true;
}

void CDevConfigPage::OnAddDigitizer() { AddOnce(m_allDigitizers, m_userDigitizers); }
void CDevConfigPage::OnRemoveDigitizer() { RemoveChosen(m_userDigitizers); }
void CDevConfigPage::OnAddPlotter() { AddOnce(m_allPlotters, m_userPlotters); }
void CDevConfigPage::OnRemovePlotter() { RemoveChosen(m_userPlotters); }

// Replaces both user lists in the shared manager. StoreBlock writes the first five names of each,
// so with six in a box the sixth stays in memory but does not reach the file.
void CDevConfigPage::TakeUserLists() {
  g_devManager.SelectPlotterKind(0);
  g_devManager.m_userDigitizers = Entries(m_userDigitizers);
  g_devManager.m_userPlotters = Entries(m_userPlotters);
}

void CDevConfigPage::OnConfigure() {
  TakeUserLists();
  // The printer set-up file of another system is not touched here: a plotter on a
  // printer port is reached through its own raw print queue.
  SetupPages::Box(g_devManager.SaveDeviceFile() ? kTextConfigured : kTextNotConfigured, 0, MB_OK);
}

void CDevConfigPage::OnSaveAs() {
  // Done before the folder is asked for: the manager has the page's lists even when the browser is
  // cancelled.
  TakeUserLists();
  const CString title = AfxLoadText(kTextSelectPath);
  char display[MAX_PATH] = {};
  BROWSEINFO info;
  info.hwndOwner = m_hWnd;
  info.pszDisplayName = display;
  info.lpszTitle = title.GetString();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  info.lpfn = &BrowseStatus;
  // Stays empty when the browser is cancelled or the chosen item has no file system path, and the
  // empty text ends the command below.
  char folder[MAX_PATH] = {};
  if (LPITEMIDLIST item = SHBrowseForFolder(&info)) {
    SHGetPathFromIDList(item, folder);
    // The item list returned by the shell belongs to the caller and must be released with
    // CoTaskMemFree.
    CoTaskMemFree(item);
  }
  if (!folder[0]) return;
  const std::string target = std::string(folder) + "/Device.drv";
  g_devManager.SaveDeviceFileAs(target.c_str());  // reports its own failure
}

void CDevConfigPage::OnClose() { EndDialog(61446); }
