/*
 * Rearranges a file dialog's controls to leave room for a path bar on the left, and keeps the
 * folder in which the dialogs start. ArrangeFileDialog reads rectangles with ControlRect, shifts
 * them in memory and sets them with Place, all in the dialog's client pixels. RememberFolder and
 * RememberedFolder share one key of Main.ini.
 */
#include "shell/FileDialogLayout.h"

#include <algorithm>
#include <cstdio>

#include "base/Folders.h"
#include "platform/sys/Files.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"

// A control that does not exist gives an empty rectangle at 0, 0, which callers cannot tell from a
// real one at that place.
CRect ControlRect(CWnd* dialog, int id) {
  CRect r(0, 0, 0, 0);
  HWND h = ::GetDlgItem(dialog->m_hWnd, id);
  if (h == nullptr) return r;
  ::GetWindowRect(h, &r);
  CPoint tl(r.left, r.top), br(r.right, r.bottom);
  ::ScreenToClient(dialog->m_hWnd, &tl);
  ::ScreenToClient(dialog->m_hWnd, &br);
  return CRect(tl.x, tl.y, br.x, br.y);
}

namespace {

void Place(CWnd* dialog, int id, const CRect& r) {
  if (HWND h = ::GetDlgItem(dialog->m_hWnd, id))
    ::SetWindowPos(h, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// The places are worked out in a chain: the labels from the client height, the boxes from the name
// label's right edge, OK from the name box, and the list from OK. A change to one moves those
// after it.
bool ArrangeFileDialog(CFileDialog* dialog, int nameLabelRaise, FileDialogPlaces* places) {
  if (::GetDlgItem(dialog->m_hWnd, kIdFileList) == nullptr) return false;
  CRect client;
  dialog->GetClientRect(&client);
  const CRect list0 = ControlRect(dialog, kIdFileList);
  const int T = list0.top;
  const int H = client.Height();
  places->top = T;
  places->height = H;
  places->pathBar = CRect(5, T, 90, H - 5);
  // The look-in line.
  CRect lookLabel = ControlRect(dialog, kIdFileFolderLabel);
  lookLabel.OffsetRect(15 - lookLabel.left, 0);
  Place(dialog, kIdFileFolderLabel, lookLabel);
  CRect look = ControlRect(dialog, kIdFileFolder);
  look.OffsetRect(96 - look.left, 0);
  // The name and type rows from the bottom up.
  CRect typeLabel = ControlRect(dialog, kIdFileTypeLabel);
  typeLabel.OffsetRect(96 - typeLabel.left, (H - 25) - typeLabel.bottom);
  CRect nameLabel = ControlRect(dialog, kIdFileNameLabel);
  // With a client height of 400 and a type label 13 high, the type label ends at 375 and starts at
  // 362. The name label then ends at 352, or at 347 with a raise of 5.
  nameLabel.OffsetRect(96 - nameLabel.left, (H - 35 - typeLabel.Height() - nameLabelRaise) - nameLabel.bottom);
  CRect type = ControlRect(dialog, kIdFileType);
  type.OffsetRect((nameLabel.right + 2) - type.left, (H - 20) - type.bottom);
  CRect name = ControlRect(dialog, kIdFileName);
  name.OffsetRect((nameLabel.right + 2) - name.left, (type.top - 15) - name.bottom);
  Place(dialog, kIdFileTypeLabel, typeLabel);
  Place(dialog, kIdFileNameLabel, nameLabel);
  Place(dialog, kIdFileType, type);
  Place(dialog, kIdFileName, name);
  CRect ok = ControlRect(dialog, IDOK);
  ok.OffsetRect((name.right + 30) - ok.left, name.top - ok.top);
  CRect cancel = ControlRect(dialog, IDCANCEL);
  cancel.OffsetRect(ok.left - cancel.left, (ok.bottom + 8) - cancel.top);
  Place(dialog, IDOK, ok);
  Place(dialog, IDCANCEL, cancel);
  // The look-in box ends where OK does; the list fills the room above the name row.
  look.right = std::max(look.left + 40, static_cast<int>(ok.right));
  Place(dialog, kIdFileFolder, look);
  // The list starts 6 pixels right of the path bar, which ends at 90, and stays 8 clear of OK.
  const CRect list(96, T, ok.left - 8, ok.top - 15);
  Place(dialog, kIdFileList, list);
  places->fileList = list;
  places->ok = ok;
  return true;
}

void MoveControlGroup(CWnd* dialog, int id, CPoint to, const int* others, int count) {
  // The offset is fixed before anything moves, so the whole group shifts by the same amount.
  const CRect r = ControlRect(dialog, id);
  const int dx = to.x - r.left, dy = to.y - r.top;
  auto shift = [&](int which) {
    CRect c = ControlRect(dialog, which);
    c.OffsetRect(dx, dy);
    Place(dialog, which, c);
  };
  shift(id);
  for (int i = 0; i < count; ++i) shift(others[i]);
}

void ResizeDialogClient(CWnd* dialog, int clientWidth, int clientHeight) {
  CRect window, client;
  dialog->GetWindowRect(&window);
  dialog->GetClientRect(&client);
  // Frame and caption are the difference between window and client size: a window 416 wide with a
  // client of 400 needs 616 for a client of 600.
  const int w = clientWidth + (window.Width() - client.Width());
  const int h = clientHeight + (window.Height() - client.Height());
  ::SetWindowPos(dialog->m_hWnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CString ProgramMainIni() { return CString(g_folders.Path(CDataFolders::kProgram)) + "/Main.ini"; }
CString ProgramAttributeIni() { return CString(g_folders.Path(CDataFolders::kProgram)) + "/Attribute.ini"; }

CString RememberedFolder(bool parent) {
  char value[260] = {};
  GetPrivateProfileString("LastOpened", "PacFile", "", value, sizeof value, ProgramMainIni());
  CString folder(value);
  if (parent) {
    // Either separator counts, whichever comes last: "C:/Data/a.pac" becomes "C:/Data". With no
    // separator, or only one at the very start, the result is empty and the Data folder is taken.
    const int cut = std::max(folder.ReverseFind('/'), folder.ReverseFind('\\'));
    folder = cut > 0 ? folder.Left(cut) : CString();
  }
  if (folder.IsEmpty() || !FolderExists(folder)) folder = g_folders.Path(CDataFolders::kData);
  return folder;
}

void StartInRememberedFolder(CFileDialog* dialog, char* folder, size_t size) {
  std::snprintf(folder, size, "%s", RememberedFolder(false).GetString());
  dialog->m_ofn.lpstrInitialDir = folder;
}

CString TextWithPath(int number, const char* path) {
  CString message = AfxLoadText(number);
  // The marker is replaced by hand, not by formatting, so percent signs in the path stay as they
  // are. A text without the marker comes back unchanged.
  const int at = message.Find("%s");
  return at < 0 ? message : message.Left(at) + path + message.Mid(at + 2);
}

void RememberFolder(const char* folder) {
  if (folder == nullptr || !FolderExists(folder)) return;
  WritePrivateProfileString("LastOpened", "PacFile", folder, ProgramMainIni());
}

void MakeDialogFont(CFont* font, const CFont* systemFont, int height, int weight) {
  LOGFONT lf{};
  // Without a system font the structure stays zero apart from height and weight, which lets
  // Windows choose the face.
  if (systemFont != nullptr && systemFont->GetSafeHandle() != nullptr) systemFont->GetLogFont(&lf);
  lf.lfHeight = height;
  if (weight != 0) lf.lfWeight = weight;
  // The old font is released first, so the same object can be made again at another size.
  font->DeleteObject();
  font->CreateFontIndirect(&lf);
}

void SetFontOnChildren(CWnd* dialog, CFont* font) {
  dialog->SetFont(font, FALSE);
  // Only direct children are visited, and none is redrawn by the message.
  for (HWND c = ::GetWindow(dialog->m_hWnd, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT))
    ::SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), FALSE);
}

void OpenPathFromBar(CFileDialog* dialog, const char* path) {
  if (path == nullptr || (!FileExists(path) && !FolderExists(path))) return;
  dialog->SetDlgItemText(kIdFileName, path);
  dialog->SendMessage(WM_COMMAND, IDOK, 0);
  // OK may have closed the dialog, so the window is tested before the name box is emptied.
  if (dialog->m_hWnd != nullptr) dialog->SetDlgItemText(kIdFileName, "");
}
