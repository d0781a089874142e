/*
 * Shows a column of favourite folders beside a file dialog and lets the user open, add, edit,
 * delete and reset them. CPathView owns the entries in m_entries; the list box that draws them is
 * a child of the pager, which scrolls it a row at a time. OnCreate builds both windows, then
 * LoadEntries fills m_entries and Refill hands them to the list. The list reports to OnListAction,
 * which passes a click on to the parent window; an add, edit or delete changes m_entries, then
 * runs Refill and WriteEntries. CFavoriteDlg only collects a name and a path.
 */
#include "shell/PathView.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "base/Folders.h"
#include "platform/gdi/DC.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/FileDialogLayout.h"

namespace {

constexpr int kTextFavoritesNotWritten = 32302;
constexpr int kChildHeight = 575;
constexpr int kIconCount = 6;

// The bar's icons, drawn here: a folder in the colour of its kind (program folder,
// project, DXF, Size, Curve, Text and the user's).
std::vector<uint32_t> FolderIcon(int size, uint32_t colour) {
  // Pixels not drawn below keep magenta, the colour AddIcons hands to AddPixels with the picture.
  // Red and blue are equal in it, so it is the same number in either byte order.
  std::vector<uint32_t> px(static_cast<size_t>(size * size), 0xFF00FFu);
  // For size 16 this gives tabW 6, top 3 and tab 2: the tab fills rows 1 and 2, columns 1 to 5,
  // and the body rows 3 to 13, columns 1 to 14.
  const int tabW = size * 3 / 8, top = size / 5, tab = size / 8;
  auto set = [&](int x, int y, uint32_t c) { px[static_cast<size_t>(y * size + x)] = c; };
  for (int y = top - tab; y < top; ++y)
    for (int x = 1; x < tabW; ++x) set(x, y, colour);
  for (int y = top; y < size - 2; ++y)
    for (int x = 1; x < size - 1; ++x) {
      const bool edge = y == top || y == size - 3 || x == 1 || x == size - 2;
      set(x, y, edge ? 0x404040u : colour);
    }
  return px;
}

void AddIcons(CImageList* list, int size) {
  // The position of a colour is the icon number that LoadEntries and OnListAction put into an
  // entry, so a new order here recolours the entries.
  const uint32_t colours[kIconCount] = {0x3A78D8u, 0x3CA050u, 0xD04040u, 0x9050C0u, 0x20A0A0u, 0xE8C040u};
  list->Create(size, size, ILC_MASK, 2, 1);
  for (uint32_t c : colours) list->AddPixels(FolderIcon(size, c), size, size, RGB(255, 0, 255));
}

// The empty test matters for projects: a key missing from the ini file gives an empty path, which
// must not become an entry.
bool Exists(const char* folder) { return folder != nullptr && *folder != '\0' && FolderExists(folder); }

FavoriteEntry Entry(int icon, const char* name, const char* path) {
  FavoriteEntry e;
  e.icon = icon;
  std::snprintf(e.name, sizeof e.name, "%s", name);
  std::snprintf(e.path, sizeof e.path, "%s", path);
  return e;
}

}  // namespace

// ================================================================= pager

IMPLEMENT_DYNAMIC(CPagerWnd, CWnd)
BEGIN_MESSAGE_MAP(CPagerWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CPagerWnd::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CreateEx(0, nullptr, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, rect, parent, id);
}

// The whole client height counts here, without the button strips. With a child of 575 and a client
// of 400, position 0 can scroll (400 < 575) and position 175 cannot.
bool CPagerWnd::CanScrollDown() const {
  CRect client;
  GetClientRect(&client);
  return m_pos + client.Height() < m_childHeight;
}

void CPagerWnd::SetPos(int pos) {
  CRect client;
  GetClientRect(&client);
  // The outer max wins when the child is shorter than the window, so the position stays at 0 or
  // above. With 575 and 400, a step from 140 to 210 stops at 175.
  m_pos = std::max(0, std::min(pos, m_childHeight - client.Height()));
  RecalcSize();
}

void CPagerWnd::RecalcSize() {
  // The setters may call this before the windows exist, and CPathView::OnCreate sets the size
  // before the child. Their values are stored by then, so leaving early loses nothing.
  if (m_hWnd == nullptr || m_child == nullptr || m_child->m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  if (m_childHeight <= client.Height()) m_pos = 0;
  const int top = CanScrollUp() ? m_buttonSize : 0;
  const int bottom = CanScrollDown() ? m_buttonSize : 0;
  const int width = m_childWidth > 0 ? m_childWidth : client.Width();
  // Position 70, client 400, child 575 and buttons of 15: both strips show, and the child gets
  // min(505, 370) = 370 pixels. The max keeps the height from going negative in a window smaller
  // than its strips.
  const int height = std::max(0, std::min(m_childHeight - m_pos, client.Height() - top - bottom));
  ::SetWindowPos(m_child->m_hWnd, nullptr, 0, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The list box shows its items from the pager's position on.
  ::SendMessage(m_child->m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(m_pos / CListBoxEx::kItemHeight), 0);
  InvalidateRect(nullptr, TRUE);
}

void CPagerWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNSHADOW));
  auto arrow = [&](int y0, bool up) {
    const int cx = client.Width() / 2;
    for (int i = 0; i < 4; ++i) {
      const int y = up ? y0 + 3 + i : y0 + m_buttonSize - 4 - i;
      dc.FillSolidRect(cx - i, y, 2 * i + 1, 1, GetSysColor(COLOR_BTNTEXT));
    }
  };
  if (CanScrollUp()) arrow(0, true);
  if (CanScrollDown()) arrow(client.bottom - m_buttonSize, false);
}

void CPagerWnd::OnSize(UINT, int, int) { RecalcSize(); }

void CPagerWnd::OnLButtonDown(UINT, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // The tests are those of OnPaint, so a strip reacts only while its arrow is drawn. SetPos limits
  // the step at both ends.
  if (CanScrollUp() && point.y < m_buttonSize) SetPos(m_pos - CListBoxEx::kItemHeight);
  else if (CanScrollDown() && point.y >= client.bottom - m_buttonSize) SetPos(m_pos + CListBoxEx::kItemHeight);
}

// ================================================================= favourite dialog

IMPLEMENT_DYNAMIC(CFavoriteDlg, CDialog)
BEGIN_MESSAGE_MAP(CFavoriteDlg, CDialog)
  ON_BN_CLICKED(CFavoriteDlg::kIdBrowse, OnBrowse)
END_MESSAGE_MAP()

CFavoriteDlg::CFavoriteDlg(CWnd* parent, UINT templateId) : CDialog(templateId, parent) {}

CString CFavoriteDlg::NameFromPath(const char* path) {
  CString p(path != nullptr ? path : "");
  // A root keeps its name without the separator: "C:\\" is "C:", "/" is "/".
  if (p.GetLength() == 3 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) return p.Left(2);
  if (p == "/") return p;
  // Both separators may occur in one path, and the later one counts: in C:\Data/Plot they stand at
  // 2 and 7, which leaves "Plot".
  const int cut = std::max(p.ReverseFind('/'), p.ReverseFind('\\'));
  if (cut < 0 || cut + 1 >= p.GetLength()) return CString();
  return p.Mid(cut + 1);
}

BOOL CFavoriteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  MakeDialogFont(&m_font, m_pSysFont, -12);
  // A new entry starts on the working directory, named after its last component. In edit mode the
  // caller has set m_path and m_name before DoModal, and they must survive.
  if (m_mode == 0) {
    char cwd[260] = {};
    if (::getcwd(cwd, sizeof cwd) != nullptr) m_path = cwd;
    m_name = NameFromPath(m_path);
  }
  SetWindowText(AfxLoadText(m_mode == 0 ? 81800 : 81801));
  SetDlgItemText(kIdNameLabel, AfxLoadText(81802));
  SetDlgItemText(kIdPathGroup, AfxLoadText(81803));
  SetDlgItemText(kIdBrowse, AfxLoadText(20006));
  SetDlgItemText(IDOK, AfxLoadText(901));
  SetDlgItemText(IDCANCEL, AfxLoadText(902));
  SetDlgItemText(kIdPath, m_path);
  SetDlgItemText(kIdName, m_name);
  SetFontOnChildren(this, &m_font);
  return TRUE;
}

void CFavoriteDlg::OnBrowse() {
  // The title needs a variable of its own, because lpszTitle points into its buffer until
  // SHBrowseForFolder returns.
  const CString title = AfxLoadText(81804);
  BROWSEINFO browse;
  browse.hwndOwner = m_hWnd;
  browse.lpszTitle = title;
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  LPITEMIDLIST chosen = SHBrowseForFolder(&browse);
  if (chosen == nullptr) return;
  char path[260] = {};
  if (SHGetPathFromIDList(chosen, path)) {
    m_path = path;
    SetDlgItemText(kIdPath, m_path);
    SetDlgItemText(kIdName, NameFromPath(m_path));
  }
  CoTaskMemFree(chosen);
}

void CFavoriteDlg::OnOK() {
  GetDlgItemText(kIdName, m_name);
  if (m_name.IsEmpty()) {
    AfxMessageBox(AfxLoadText(81805), MB_OK);
    return;
  }
  // The record holds 259 bytes of each and its terminator.
  if (m_name.GetLength() > 259) m_name = m_name.Left(259);
  EndDialog(IDOK);
}

// ================================================================= path bar

IMPLEMENT_DYNAMIC(CPathView, CWnd)
BEGIN_MESSAGE_MAP(CPathView, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(kMsgListAction, OnListAction)
END_MESSAGE_MAP()

CPathView::CPathView() = default;
CPathView::~CPathView() = default;

BOOL CPathView::Create(CWnd* parent, const CRect& rect, UINT id) {
  return CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id);
}

int CPathView::OnCreate(LPCREATESTRUCT) {
  if (!m_pager.Create(WS_VISIBLE, CRect(0, 0, 0, 0), this, kIdPager) ||
      !m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, CRect(0, 0, 0, 0), &m_pager, kIdList))
    return -1;
  // The list's parent is the pager, so the bar has to be named as the window that gets the list's
  // actions.
  m_list.m_notifyWnd = this;
  if (!m_options.pagerFitsEntries) m_pager.SetChildSize(0, kChildHeight);
  m_pager.SetChild(&m_list);
  m_pager.SetButtonSize(15);
  LOGFONT lf{};
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Tahoma");
  lf.lfHeight = -11;  // 8.5 points on a 96-dpi screen
  m_font.CreateFontIndirect(&lf);
  m_list.SetFont(&m_font, FALSE);
  AddIcons(&m_list.m_smallImages, 16);
  AddIcons(&m_list.m_largeImages, 32);
  LoadEntries();
  Refill();
  if (m_list.m_tip.m_hWnd == nullptr) {
    if (m_options.tipFace != nullptr) m_list.m_tip.CreateWithFace(this, m_options.tipFace, m_options.tipHeight);
    else m_list.m_tip.Create(this, m_pSysFont);
  }
  return 0;
}

void CPathView::OnSize(UINT, int cx, int cy) {
  if (m_pager.m_hWnd != nullptr) m_pager.MoveWindow(0, 0, cx, cy);
  if (m_list.m_hWnd != nullptr) m_list.InvalidateRect(nullptr, TRUE);
}

void CPathView::LoadEntries() {
  m_entries.clear();
  char file[260];
  FavoriteFilePath(file);
  std::vector<FavoriteEntry> stored;
  m_loadError = CReadError();
  // An accepted file decides alone, even if none of its folders exist and the bar stays empty. The
  // built-in entries below are for a file that is missing or refused.
  if (ReadFavoriteFile(file, &stored, m_options.count, &m_loadError)) {
    for (const FavoriteEntry& e : stored)
      if (Exists(e.path)) m_entries.push_back(e);
    return;
  }
  auto add = [&](int icon, const char* name, const char* path) {
    if (Exists(path)) m_entries.push_back(Entry(icon, name, path));
  };
  add(0, m_options.programFolderName != nullptr ? CString(m_options.programFolderName) : AfxLoadText(81700),
      g_folders.Path(CDataFolders::kProgram));
  const CString ini = ProgramAttributeIni();
  const int projects = static_cast<int>(GetPrivateProfileInt("Project", "Count", 0, ini));
  for (int i = 1; i <= projects && i <= kMaxFavorites; ++i) {
    char key[32], path[260] = {};
    std::snprintf(key, sizeof key, "Data%d", i);
    GetPrivateProfileString("Project", key, "", path, sizeof path, ini);
    add(1, CFavoriteDlg::NameFromPath(path), path);
  }
  add(2, "DXF", g_folders.Path(CDataFolders::kDxf));
  add(3, "Size", g_folders.Path(CDataFolders::kSize));
  add(4, "Curve", g_folders.Path(CDataFolders::kCurve));
  add(5, "Text", g_folders.Path(CDataFolders::kText));
}

bool CPathView::WriteEntries() {
  char file[260];
  FavoriteFilePath(file);
  if (WriteFavoriteFile(file, m_entries)) return true;
  CString message = AfxLoadText(kTextFavoritesNotWritten);
  const int at = message.Find("%s");
  if (at >= 0) message = message.Left(at) + file + message.Mid(at + 2);
  AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// Has to follow every change of m_entries: push_back can move the elements and erase changes their
// number. With pagerFitsEntries, nine entries make the child 630 pixels high.
void CPathView::Refill() {
  m_list.SetItems(m_entries.data(), static_cast<int>(m_entries.size()));
  if (m_options.pagerFitsEntries) m_pager.SetChildSize(0, static_cast<int>(m_entries.size()) * CListBoxEx::kItemHeight);
}

std::unique_ptr<CFavoriteDlg> CPathView::MakeDialog() {
  if (m_options.makeDialog != nullptr) return m_options.makeDialog(this);
  return std::make_unique<CFavoriteDlg>(this);
}

LRESULT CPathView::OnListAction(WPARAM code, LPARAM lp) {
  const int index = static_cast<int>(lp);
  const bool inRange = index >= 0 && index < static_cast<int>(m_entries.size());
  switch (static_cast<int>(code)) {
    case CListBoxEx::kCodeClick:
      if (!inRange) return 0;
      // The pointer leads into m_entries and is meant for the length of this call; a receiver that
      // needs the path longer must copy it.
      GetParent()->SendMessage(kMsgPathBarOpen, 1, reinterpret_cast<LPARAM>(m_entries[static_cast<size_t>(index)].path));
      return 1;
    case CListBoxEx::kCodeAdd: {
      std::unique_ptr<CFavoriteDlg> made = MakeDialog();
      CFavoriteDlg& dlg = *made;
      dlg.m_mode = 0;
      dlg.m_pSysFont = m_pSysFont;
      if (dlg.DoModal() != IDOK) return 0;
      FavoriteEntry e = Entry(5, dlg.m_name, dlg.m_path);
      e.userFlag = 1;
      m_entries.push_back(e);
      Refill();
      WriteEntries();
      return 1;
    }
    case CListBoxEx::kCodeEdit: {
      if (!inRange) return 0;
      // This reference is held while the dialog runs, so nothing may add or remove entries before
      // the two copies below. The icon and userFlag stay as they were.
      FavoriteEntry& e = m_entries[static_cast<size_t>(index)];
      std::unique_ptr<CFavoriteDlg> made = MakeDialog();
      CFavoriteDlg& dlg = *made;
      dlg.m_mode = 1;
      dlg.m_pSysFont = m_pSysFont;
      dlg.m_name = e.name;
      dlg.m_path = e.path;
      if (dlg.DoModal() != IDOK) return 0;
      std::snprintf(e.name, sizeof e.name, "%s", dlg.m_name.GetString());
      std::snprintf(e.path, sizeof e.path, "%s", dlg.m_path.GetString());
      Refill();
      WriteEntries();
      return 1;
    }
    case CListBoxEx::kCodeDelete: {
      if (!inRange) return 0;
      CString question;
      question.Format("%s %s ?", AfxLoadText(41701).GetString(), m_entries[static_cast<size_t>(index)].name);
      if (AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return 0;
      m_entries.erase(m_entries.begin() + index);
      Refill();
      // A confirmed delete is kept: without the write the entry came back next time.
      WriteEntries();
      return 1;
    }
    case CListBoxEx::kCodeReset: {
      char file[260];
      FavoriteFilePath(file);
      // With the file gone, LoadEntries falls back to the built-in entries. Nothing is written
      // here: the next add, edit or delete makes the file again.
      DeleteFile(file);
      LoadEntries();
      Refill();
      return 1;
    }
    default:
      return 0;
  }
}

std::unique_ptr<CPathView> CreatePathBar(CWnd* dialog, const CRect& rect, CFont* font,
                                         const SPathViewOptions& options) {
  // The holder has the id the bar is about to take, and must go first so that GetDlgItem finds the
  // bar.
  if (HWND holder = ::GetDlgItem(dialog->m_hWnd, kIdPathBar)) ::DestroyWindow(holder);
  auto bar = std::make_unique<CPathView>();
  bar->m_pSysFont = font;
  // Has to precede Create, because OnCreate runs inside it and already reads the options and the
  // font.
  bar->m_options = options;
  if (!bar->Create(dialog, rect, kIdPathBar)) return nullptr;
  return bar;
}
