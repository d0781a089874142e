// What the studio's file dialogs share: the arrangement of the file dialog's own
// controls right of the path bar, the remembered folder of Main.ini [LastOpened], the
// path bar's open-path message, and the dialogs' font.
#pragma once
#include <cstddef>

#include "platform/core/Rect.h"
#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"

class CFileDialog;
class CWnd;

// Message 1626 from the path bar: open this path (lParam, zero-terminated).
inline constexpr unsigned kMsgPathBarOpen = 0x400 + 602;
// Message 1625: an action of the icon list box, or the name box's changed text.
inline constexpr unsigned kMsgListAction = 0x400 + 601;
// The path bar's place in every file dialog's child template.
inline constexpr int kIdPathBar = 1119;

// Where the arrangement put things, in the dialog's client pixels.
struct FileDialogPlaces {
  int top = 0;            // T: the file list's top
  int height = 0;         // H: the dialog's client height
  CRect pathBar;          // from x 5 to 90, T to H - 5
  CRect fileList;
  CRect ok;
};

// Moves the file dialog's controls right of the path bar's place: the look-in line at
// the top, the name and type rows at the bottom, OK right of the name box with Cancel
// under it, the list between. `nameLabelRaise` lifts the name label (the save dialog's
// is 5 pixels higher). False when the dialog has no file list.
bool ArrangeFileDialog(CFileDialog* dialog, int nameLabelRaise, FileDialogPlaces* places);
// Moves a child template's control (and `others` with it, by the same offset) so that
// its top-left lands at `to`.
void MoveControlGroup(CWnd* dialog, int id, CPoint to, const int* others, int count);
// Sizes the dialog's window to `clientWidth` x `clientHeight` without moving it.
void ResizeDialogClient(CWnd* dialog, int clientWidth, int clientHeight);
// A control's rectangle in the dialog's client pixels.
CRect ControlRect(CWnd* dialog, int id);

// The folder the open and save dialogs start in: Main.ini [LastOpened] PacFile when
// it names an existing folder (cut at its last separator first with `parent`), else
// the Data folder.
CString RememberedFolder(bool parent);
// Starts `dialog` in RememberedFolder(false), kept in `folder` (of `size` bytes),
// which must outlive the dialog.
void StartInRememberedFolder(CFileDialog* dialog, char* folder, size_t size);
// Text `number` with `path` in place of its "%s".
CString TextWithPath(int number, const char* path);
// Remembers the folder the user worked in (only an existing one).
void RememberFolder(const char* folder);
// The program folder's settings files.
CString ProgramMainIni();
CString ProgramAttributeIni();

// The dialogs' font: the studio's interface font (or the default face) at `height`.
void MakeDialogFont(CFont* font, const CFont* systemFont, int height, int weight = 0);
// Every child of the dialog takes the font.
void SetFontOnChildren(CWnd* dialog, CFont* font);

// The path bar's open-path answer shared by the dialogs: an existing path goes into
// the name box and OK is pressed, which lists a folder or confirms a file; the name
// box is emptied afterwards. A missing path does nothing.
void OpenPathFromBar(CFileDialog* dialog, const char* path);
